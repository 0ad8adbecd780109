#pragma once

#include <QJsonObject>
#include <QString>

#include <array>

namespace pk {

enum class TSchoolKind : quint8 { 学前, 小学, 初中, 高中, 院校 };
inline constexpr int kSchoolKindCount = 5;

struct TSchoolKindHelper {
    // Exact comparison; any other text raises "TSchoolKindHelper.NameTo".
    static TSchoolKind NameTo(const QString &name);
    static QString ToName(TSchoolKind kind);
    // All five kinds in their order.
    static std::array<TSchoolKind, kSchoolKindCount> All();
};

// Regular double-period mode of a new task's plan.
enum class T常规节连模式 : quint8 { jlnm11, jlnm12, jlnm22 };

struct TT常规节连模式Helper {
    // "11", "12", "22"; any other text raises "TT常规节连模式Helper.IDTo".
    // k常规节连模式Range says to the user what it may be.
    static T常规节连模式 IDTo(const QString &id);
    static bool TryIDTo(const QString &id, T常规节连模式 &mode);
    static QString ToID(T常规节连模式 mode);
};
inline constexpr char16_t k常规节连模式Range[] = u"应为 11、12 或 22";

// How lessons of one non-regular kind are counted as regular lessons.
struct TQECSetting {
    float 折算率 = 0;
    bool Enabled_班级课量当作 = false;
    bool Enabled_教师课量当作 = false;

    void SetValue(float rate, bool classFlag, bool teacherFlag);
    bool operator==(const TQECSetting &) const = default;
};

// The defaults of one school kind, from the signed-in account.
struct TSchoolKindAbout {
    T常规节连模式 常规节连模式 = T常规节连模式::jlnm11;
    float 班维权重 = 0;
    float 师维权重 = 0;
    float 资维权重 = 0;
    TQECSetting 补QECSetting;
    TQECSetting 早QECSetting;
    TQECSetting 晚QECSetting;
    QString UcBook;

    // Reads the fourteen keys; a missing or mistyped key, an unknown mode id
    // or a weight out of range raises PayloadError naming it (`where`
    // prefixes the name).
    static TSchoolKindAbout CreateFromJosn(const QJsonObject &o, const QString &where = QString());
    bool operator==(const TSchoolKindAbout &) const = default;
};

} // namespace pk
