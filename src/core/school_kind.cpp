/*
 * Maps school kinds and regular double-period modes to and from their fixed texts through two
 * tables indexed by enum value, and reads one school kind's defaults from a JSON object. Because
 * each enum value is used as the index of its text, the tables must list their texts in the enums'
 * order. An unknown text or an out-of-range value raises with the routine's name.
 */
#include "core/school_kind.h"

#include "core/fault.h"
#include "core/payload_json.h"

namespace pk {

namespace {
const char16_t *const kKindNames[kSchoolKindCount] = {u"学前", u"小学", u"初中", u"高中", u"院校"};
const char16_t *const kModeIds[3] = {u"11", u"12", u"22"};
} // namespace

// A linear search with exact, case-sensitive comparison against the five names; if no name
// matches, the loop falls through to raise.
TSchoolKind TSchoolKindHelper::NameTo(const QString &name)
{
    for (int i = 0; i < kSchoolKindCount; ++i)
        if (name == QStringView(kKindNames[i]))
            return TSchoolKind(i);
    raise("TSchoolKindHelper.NameTo");
}

QString TSchoolKindHelper::ToName(TSchoolKind kind)
{
    const int i = int(kind);
    // A value cast from outside the enum would index past the table, so the range is checked
    // before the lookup.
    if (i < 0 || i >= kSchoolKindCount)
        raise("TSchoolKindHelper.ToName");
    return QString::fromUtf16(kKindNames[i]);
}

std::array<TSchoolKind, kSchoolKindCount> TSchoolKindHelper::All()
{
    return {TSchoolKind::学前, TSchoolKind::小学, TSchoolKind::初中, TSchoolKind::高中, TSchoolKind::院校};
}

T常规节连模式 TT常规节连模式Helper::IDTo(const QString &id)
{
    T常规节连模式 mode;
    if (!TryIDTo(id, mode))
        raise("TT常规节连模式Helper.IDTo");
    return mode;
}

// When no id matches, mode is left as it was and false is returned; CreateFromJosn uses this to
// refuse the text by its key instead of raising.
bool TT常规节连模式Helper::TryIDTo(const QString &id, T常规节连模式 &mode)
{
    for (int i = 0; i < 3; ++i)
        if (id == QStringView(kModeIds[i])) {
            mode = T常规节连模式(i);
            return true;
        }
    return false;
}

QString TT常规节连模式Helper::ToID(T常规节连模式 mode)
{
    const int i = int(mode);
    if (i < 0 || i >= 3)
        raise("TT常规节连模式Helper.ToID");
    return QString::fromUtf16(kModeIds[i]);
}

void TQECSetting::SetValue(float rate, bool classFlag, bool teacherFlag)
{
    折算率 = rate;
    Enabled_班级课量当作 = classFlag;
    Enabled_教师课量当作 = teacherFlag;
}

TSchoolKindAbout TSchoolKindAbout::CreateFromJosn(const QJsonObject &o, const QString &where)
{
    using namespace payload;
    TSchoolKindAbout r;
    const QString modeKey = QStringLiteral("常规节连模式");
    // The mode is read as text first, so an unknown id can be refused by quoting that text
    // together with the range message declared beside the enum.
    const QString mode = text(o, modeKey, where);
    if (!TT常规节连模式Helper::TryIDTo(mode, r.常规节连模式))
        refuseValue(where, modeKey, mode, QString::fromUtf16(k常规节连模式Range));
    r.班维权重 = weightNumber(o, QStringLiteral("班维权重"), where);
    r.师维权重 = weightNumber(o, QStringLiteral("师维权重"), where);
    r.资维权重 = weightNumber(o, QStringLiteral("资维权重"), where);
    const struct {
        const char16_t *prefix;
        TQECSetting *setting;
    } kinds[] = {{u"补课", &r.补QECSetting}, {u"早课", &r.早QECSetting}, {u"晚课", &r.晚QECSetting}};
    for (const auto &k : kinds) {
        // One key after the other, so a payload lacking several is reported
        // at the first of them.
        const QString p = QString::fromUtf16(k.prefix);
        const float rate = weightNumber(o, p + QStringLiteral("折算系数"), where);
        const bool classFlag = boolean(o, p + QStringLiteral("折算计入班级课量"), where);
        const bool teacherFlag = boolean(o, p + QStringLiteral("折算计入教师课量"), where);
        k.setting->SetValue(rate, classFlag, teacherFlag);
    }
    r.UcBook = text(o, QStringLiteral("UcBook"), where);
    return r;
}

} // namespace pk
