#pragma once

#include "model/object.h"

#include <QString>

namespace pk {

// A room or other resource (场地) of the current task. Holds the name, the
// task registration and the cells; capacity, tables and JSON come with the
// rooms' own work.
class TRes : public TObject {
public:
    // Raises "TRes.Create" when the name is taken.
    explicit TRes(const QString &name);
    ~TRes() override;

    const QString &Name() const { return FName; }
    // The room's cells (nullptr: the cells of lessons without a room), sized
    // from the current calendar.
    static void ConstructRellEleans(TRes *res);
    static void DestructRellEleans(TRes *res);

    QString FName;
};

} // namespace pk
