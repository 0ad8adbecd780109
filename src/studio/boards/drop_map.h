#pragma once

// The drop-target map: for every target of a held lesson its colour, its
// hint lines and whether a drop is taken there. What a move to a target would
// do comes from the manual-move port; the boards only read it.

#include <QColor>
#include <QList>
#include <QStringList>

namespace pk {

class TInst;
class TParket;
class TPosite;

namespace boards {

// One target as the map shows it.
struct TDropVerdict {
    QColor Colour;
    QStringList Hint;
    bool Acceptable = false;
};

// What the manual move knows of the move to one position: whether one is
// stored for it, whether it can be made, the hints of the rules strict for
// manual moves that it would worsen, and its total change (错 hard, 矬 soft;
// below zero is more violation).
struct TMoveFacts {
    bool HasMove = false;
    bool Passable = false;
    QStringList StrictHints;
    double 错 = 0;
    double 矬 = 0;
};

// The colour and hint ladder; the first row that applies wins. No position
// at all is "时间越界".
TDropVerdict DropLadder(bool hasPosition, const TMoveFacts &facts);

// The manual single move behind a drag. Every Begin is followed by exactly
// one Complete or Cancel on the same lesson; Facts is asked only in between.
// A target of nullptr is the move that takes the lesson off the timetable.
class TManualMovePort {
public:
    virtual ~TManualMovePort() = default;
    // inst: the task of the tab the drag belongs to.
    virtual void Begin(TInst &inst, TParket *parket) = 0;
    virtual TMoveFacts Facts(TParket *parket, TPosite *target) = 0;
    // Executes the stored move; answers the other lessons it sent to the pool.
    virtual QList<TParket *> Complete(TParket *parket, TPosite *target) = 0;
    virtual void Cancel(TParket *parket) = 0;
};

// Moves by the model's own put-on and take-off, without evaluating rules:
// a move exists for every position of the lesson's figure but its own whose
// covered cells hold no locked lesson; the lessons there go to the pool.
// Every move changes nothing in the rules' eyes (错 = 矬 = 0).
class TPlainMovePort final : public TManualMovePort {
public:
    void Begin(TInst &, TParket *) override {}
    TMoveFacts Facts(TParket *parket, TPosite *target) override;
    QList<TParket *> Complete(TParket *parket, TPosite *target) override;
    void Cancel(TParket *) override {}
};

// The port the studio uses; the plain one until another is set. Setting
// nullptr goes back to the plain one.
TManualMovePort &manualMovePort();
void setManualMovePort(TManualMovePort *port);

} // namespace boards
} // namespace pk
