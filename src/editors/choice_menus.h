#pragma once

#include "editors/list_editor.h"

#include <functional>

namespace pk {

class TObject;

// How a list editor reads and changes one object-valued property of an
// entity (a class's grade, campus or head teacher) through the model.
struct TObjectProperty {
    std::function<TObject *(TObject *item)> current;
    std::function<void(TObject *item, TObject *value)> change;
};

// A separator, then one entry per choice, captioned with its name; an entry
// sets its own object (never one found again by the caption) unless it is
// the entity's already.
TListMenu ObjectChoiceMenu(const QString &name, const QList<TObject *> &choices,
                           const std::function<QString(TObject *)> &nameOf, const TObjectProperty &property);

// "清除", "-", "设置..": clears the head teacher, or picks one of the task's
// teachers with the single-choice picker; a teacher already heading the
// class changes nothing.
TListMenu HeadTeacherMenu(const QString &name, const TObjectProperty &property);

// A set of objects that an entity holds (the courses barred from the period
// just before a course).
struct TObjectSet {
    std::function<QList<TObject *>(TObject *item)> members;
    std::function<QString(TObject *member)> nameOf;
    std::function<void(TObject *item, TObject *member)> add;
    std::function<void(TObject *item, TObject *member)> remove;
};

// addCaption picks one more member with the single-choice picker (topic, dim
// and kind as given; the members already held are left out), then "-", then,
// built each time the menu opens, one entry per member, "移除" and the
// member's name in double quotes, that removes that member.
TListMenu ObjectSetMenu(const QString &name, const QString &addCaption, const QString &topic, TDim dim,
                        TFormKind kind, const TObjectSet &set);

} // namespace pk
