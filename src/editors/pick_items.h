#pragma once

#include "core/enums.h"
#include "editors/installed.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

class TObject;

// What the pickers list, read from a task: its courses, subdivisions, class
// groups, classes, teacher groups, teachers and rooms in the task's order,
// and each object's display name and quick code. The model's own source
// reads the current task; tests install a double with ScopedPickSource.
class TPickSource {
public:
    virtual ~TPickSource() = default;

    virtual QList<TObject *> Courses() const = 0;
    virtual bool Subdivided(TObject *course) const = 0;
    // The course's subdivisions in the course's order.
    virtual QList<TObject *> Coursubs(TObject *course) const = 0;
    virtual QList<TObject *> BanGroups() const = 0;
    virtual QList<TObject *> BanGroupMembers(TObject *group) const = 0;
    virtual QList<TObject *> Bans() const = 0;
    virtual QList<TObject *> TeacherGroups() const = 0;
    virtual QList<TObject *> TeacherGroupMembers(TObject *group) const = 0;
    virtual QList<TObject *> Teachers() const = 0;
    virtual QList<TObject *> Reses() const = 0;

    virtual QString NameOf(TObject *item) const = 0;
    // Empty for groups: they carry no quick code.
    virtual QString KJMOf(TObject *item) const = 0;
};

// The installed source; the fault "pickSource" when none is.
inline const TPickSource &pickSource() { return TInstalled<TPickSource>::Get("pickSource"); }
inline const TPickSource *setPickSource(const TPickSource *s) { return TInstalled<TPickSource>::Set(s); }
using ScopedPickSource = TScopedInstall<TPickSource>;

// The listed objects of both pickers, in listing order, each with its display
// name, quick code and whether it passes the current filter.
class TPickItems {
public:
    virtual ~TPickItems() = default;

    virtual void AddItem(TObject *item, const QString &name, const QString &kjm);
    int Count() const { return static_cast<int>(list.size()); }
    int IndexOf(TObject *item) const { return static_cast<int>(list.indexOf(item)); }
    // Marks the items that pass the filter (spaces already removed).
    void DoFilter(const QString &str);

    QList<TObject *> list;
    QStringList names;
    QStringList KJMs;
    QList<bool> Visibles;
};

// The multi-choice store: a flag per item and their count.
class TMultiPickItems : public TPickItems {
public:
    void AddItem(TObject *item, const QString &name, const QString &kjm) override;
    // An object that is not listed, or is chosen already, changes nothing.
    void SelectItem(TObject *item);
    void unSelectItem(TObject *item);
    bool Selected(int i) const { return Selecteds[i]; }
    // The chosen objects in listing order, hidden ones included.
    QList<TObject *> SelectedItems() const;

    QList<bool> Selecteds;
    int SelectedCount = 0;
};

// The single-choice store: at most one chosen object.
class TSinglePickItems : public TPickItems {
public:
    // nullptr chooses nothing; an object that is not listed likewise.
    void Choose(TObject *item);
    TObject *SelectedObj() const { return FSelected; }
    QString SelectedName() const;

private:
    TObject *FSelected = nullptr;
};

// What a picker lists: the kind, the one narrowing object it registered and
// the loading of the items. Shared by both pickers.
class TPickListing {
public:
    TPickListing(TFormKind kind, TObject *统组);

    TFormKind Kind() const { return FFormKind; }
    // The course of fk科分; the fault "TFMCBTRSelector.GetTheCourse" for another
    // kind or when none was given.
    TObject *TheCourse() const;
    // The group of fk班个 (nullptr: every class); "TFMCBTRSelector.GetTheBanGroup"
    // for another kind.
    TObject *TheBanGroup() const;
    // The group of fk师个 (nullptr: every teacher);
    // "TFMCBTRSelector.GetTheTeacherGroup" for another kind.
    TObject *TheTeacherGroup() const;

    // Adds the objects of the kind, each not in excluded, from the source.
    void Load(const TPickSource &source, const QList<TObject *> &excluded, TPickItems &items) const;

private:
    TFormKind FFormKind;
    QList<TObject *> F统组s;
};

} // namespace pk
