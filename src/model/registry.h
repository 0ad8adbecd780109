#pragma once

#include "core/fault.h"
#include "model/inst.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace pk {

// The current task, or the fault `where` when there is none: class-level
// operations of the entities have no meaning without a task.
inline TInst &taskFor(const char *where)
{
    TInst *inst = currentInst();
    if (!inst)
        raise(where);
    return *inst;
}

// The item of that name in one of the current task's name dictionaries, or
// nullptr; the fault `where` when there is no current task.
template <typename T>
T *namedIn(QHash<QString, T *> TInst::*names, const QString &name, const char *where)
{
    return (taskFor(where).*names).value(name, nullptr);
}

// The same, where a name without an item raises `where`.
template <typename T>
T *namedOrRaise(QHash<QString, T *> TInst::*names, const QString &name, const char *where)
{
    T *item = namedIn(names, name, where);
    if (!item)
        raise(where);
    return item;
}

// Position of the item in one of the current task's lists, -1 when absent.
template <typename T>
int taskIndexOf(QList<T *> TInst::*list, const T *item)
{
    const TInst *inst = currentInst();
    return inst ? int((inst->*list).indexOf(const_cast<T *>(item))) : -1;
}

// Appends an entity to its task list and name dictionary; a name already
// there raises `where` before anything is changed.
template <typename T>
void registerNamed(QList<T *> &list, QHash<QString, T *> &names, T *item, const QString &name,
                   const char *where)
{
    if (names.contains(name))
        raise(where);
    list.append(item);
    names.insert(name, item);
}

template <typename T>
void unregisterNamed(QList<T *> &list, QHash<QString, T *> &names, T *item, const QString &name)
{
    if (names.value(name) == item)
        names.remove(name);
    list.removeOne(item);
}

// The items' names, in order.
template <typename T>
QStringList namesOf(const QList<T *> &items)
{
    QStringList names;
    for (const T *item : items)
        names.append(item->FName);
    return names;
}

// The item of each name, in order; a name without one raises T::GetItem's
// fault.
template <typename T>
QList<T *> itemsNamed(const QStringList &names)
{
    QList<T *> items;
    for (const QString &name : names)
        items.append(T::GetItem(name));
    return items;
}

// Frees every item from a snapshot of the list: each destructor removes its
// item from the live list itself.
template <typename T>
void freeEach(QList<T *> &list)
{
    const QList<T *> snapshot = list;
    for (T *item : snapshot)
        delete item;
    list.clear();
}

} // namespace pk
