#pragma once

#include <QList>

namespace pk {

class TPatt;
class TPosite;

// A lesson piece of the timetable: one lesson of a pattern, placed or waiting.
// The model only creates, counts and frees pieces; the scheduling engine
// places them.
class TParket {
public:
    // Use TPatt::AddParketAnyOne; the piece registers with its pattern and the
    // current task.
    explicit TParket(TPatt *patt);
    ~TParket();
    TParket(const TParket &) = delete;
    TParket &operator=(const TParket &) = delete;

    TPatt *Patt() const { return FPatt; }
    TPosite *Posite() const { return FPosite; }
    // True when the piece has a position on the timetable.
    bool Settled() const { return FPosite != nullptr; }

    // Removes and frees every piece of every pattern of the current task.
    static void UnLoads();

    TPatt *FPatt;
    TPosite *FPosite = nullptr;
};

} // namespace pk
