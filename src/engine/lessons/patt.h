#pragma once

#include <QList>

namespace pk {

class TParket;

// A pattern: lessons of one element (or combination) placed together, with
// its pieces. The model creates and frees patterns; the engine fills them.
class TPatt {
public:
    // Registers the pattern in the current task's pattern lists.
    TPatt();
    TPatt(const TPatt &) = delete;
    TPatt &operator=(const TPatt &) = delete;

    // One more piece of the pattern, unplaced.
    TParket *AddParketAnyOne();
    // Frees the last waiting piece or, when none waits, the last placed one
    // (a placed piece is taken off the timetable first); the caller makes
    // sure the pattern has a piece. Shows "RPAO" and answers false when
    // there is none.
    bool RemoveParketAnyOne();

    // Frees the pattern; raises "TPatt.Destroy" while it still has pieces.
    void Destroy();

    // Frees every pattern of the current task, last first.
    static void UnLoads();

    QList<TParket *> FParkets;
    QList<TParket *> FSettledParkets;

private:
    ~TPatt();
};

} // namespace pk
