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

} // namespace pk
