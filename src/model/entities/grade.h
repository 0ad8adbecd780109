#pragma once

#include "model/object.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

class TBan;
class TTeacher;
class TBanGroup;
class TTeacherGroup;

// A grade (年级) of the current task: a named set of classes.
class TGrade : public TObject {
public:
    // Appends the grade to the current task's list and name dictionary;
    // raises "TGrade.Create" when the name is already there.
    explicit TGrade(const QString &name);
    ~TGrade() override;

    const QString &Name() const { return FName; }
    // Position in the task's list, -1 when absent.
    int Index() const;

    // The workbook's grade names: letters, digits or CJK, weighted length <= 20.
    static bool UISCheck_Name(const QString &name);
    // One grade per name of the task object's "Grades" text, in order.
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static void CreateItems(const QStringList &names);
    static QString GetNamesString();
    static bool FindItem(const QString &vName, TGrade *&aItem);
    // Raises "TGrade.GetItem" for an unknown name unless create is set.
    static TGrade *GetItem(const QString &vName, bool create = false);

    QString FName;
    QList<TBan *> FBans;
    QList<TTeacher *> FTeachers;
    TBanGroup *FBanGroup = nullptr;
    TTeacherGroup *FTeacherGroup = nullptr;
};

// A campus (校区) of the current task; a campus has no teacher group.
class TXiao : public TObject {
public:
    // Raises "TXiao.Create" when the name is already there.
    explicit TXiao(const QString &name);
    ~TXiao() override;

    const QString &Name() const { return FName; }
    int Index() const;

    // As for grades, and the first character must not be a digit.
    static bool UISCheck_Name(const QString &name);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static void CreateItems(const QStringList &names);
    static QString GetNamesString();
    static bool FindItem(const QString &vName, TXiao *&aItem);
    // Raises "TXiao.GetItem" for an unknown name unless create is set.
    static TXiao *GetItem(const QString &vName, bool create = false);

    QString FName;
    QList<TBan *> FBans;
    TBanGroup *FBanGroup = nullptr;
    QList<TTeacher *> FTeachers;
};

} // namespace pk
