#pragma once

#include "core/calen_arrays.h"
#include "core/weekly.h"
#include "model/object.h"

namespace pk {

// A teaching-plan element (教学计划项): a class (or combined classes) taught
// a course. Holds the task registration and the weekly lesson counts the
// tallies read; teachers, rooms, slots and JSON come with the elements' own
// work.
class TElem : public TObject {
public:
    TElem();
    ~TElem() override;

    // Per lesson kind the lessons a week, split by week of the cycle.
    TQArray<TWTASInt> F课节数{};
};

} // namespace pk
