#pragma once
#include "engine/above_model.h"

// The evaluation tree against a recount. The tree is kept up to date move by
// move; a rebuilt tree from the placement as it stands must hold the same
// counts and values, node by node. The reading below names every value by
// its tree node and its rule (or the count the rule keeps), so that a
// difference says where the incremental update went wrong.
//
// The assertion mode runs that comparison after every move the automatic
// run executes and stops the run at the first difference: switched on by
// TScheduleRequest::Assert (paike-cli schedule --assert) or by the
// environment variable PAIKE_ASSERT=1 for every run of the process.

#include "core/evaluation.h"
#include "core/fault.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace pk {

class TInst;
class THITO;
struct THITOAccums;

struct TProbeValue {
    // The node, the rule and the two together (the name two readings are
    // matched by); empty in a reading without names.
    QString name;
    double value = 0;
    QString node;
    QString rule;
    // A node's total over every rule (its name starts with Σ).
    bool total = false;
    // A root's sum over the whole school.
    bool rootSum = false;
};

// The values of one reading in a fixed order; two readings of trees of the
// same task have the same names in the same places. A reading without names
// (Named false) keeps the values only: the check after every move compares
// those and names just the values that differ.
class TTreeProbe {
public:
    void add(const QString &name, double v)
    {
        values.push_back({name, v, name, QString(), name.startsWith(u'Σ'), false});
    }
    void add(const QString &name, const TEVGeneral &g);
    void add(const QString &name, const TEVHaonao &h);
    void add(const QString &node, const QString &rule, double v);
    void add(const QString &node, const QString &rule, const TEVGeneral &g);
    void add(const QString &node, const QString &rule, const TEVHaonao &h);
    // A node's total over every rule: its name starts with Σ.
    void addTotal(const QString &node, const TEVGeneral &g);

    // A reading with names; without, the values and what each is.
    std::vector<TProbeValue> values;
    std::vector<double> Numbers;
    std::vector<bool> Totals;
    std::vector<bool> RootSums;
    bool Named = true;
    // Set while the root's sums are read.
    bool InRoot = false;

private:
    void number(double v, bool total)
    {
        Numbers.push_back(v);
        Totals.push_back(total);
        RootSums.push_back(InRoot);
    }
};

// The class-side accumulators of a root, or the change fields of a move (in
// the same layout), with the total.
void AddRootAccums(TTreeProbe &p, const THITOAccums &a, const TEVGeneral &total);

// The whole reading of one tree. teacherSide: also the teacher accumulators
// of the root and the teacher stations' counts; without it the teacher, room
// and group stations give their totals only.
TTreeProbe ProbeEvaluationTree(const THITO &o, bool teacherSide, bool named = true);

// The tolerance of one value. Counts and rule values drift only by the
// single-precision rounding of the values added: 1e-3 plus a small relative
// share. Totals (names starting with Σ) add every rule value times its
// rule's strength (up to 999999), so the rounding of each value, so
// weighted, moves a kept total away from a recount by up to a fraction of a
// unit. A root's sums take every move's change of the whole school in
// single precision (see TRootDrift); every station below keeps the tight
// tolerance, so a wrong change still shows where it is.
double ProbeTolerance(const QString &name, double x, double y);

// What the root's sums can have drifted by over a run. Each move adds its
// change of the whole school, rounded in single precision relative to the
// sizes the sums pass through, so the error carried grows with the moves and
// with the largest magnitude a sum has held, not with the value it holds
// now: a total that swings by 10^8 over a run and passes near zero at a move
// still carries the rounding of its swings. Each move's readings (in
// reading order, without names) are compared first, within RootDriftBound of
// what each sum has held before and of its recount now, and noted after: a
// kept value made wrong must not widen its own allowance.
class TRootDrift {
public:
    // After a move's comparison: its kept and rebuilt values join what the
    // root's sums have held.
    void Note(const TTreeProbe &kept, const TTreeProbe &rebuilt);
    // The drift allowed for the root's sum i of the move under check, whose
    // recount is `rebuilt`.
    double Bound(std::size_t i, double rebuilt) const;
    // The moves noted.
    int Moves() const { return m_moves; }

private:
    std::vector<double> m_largest;
    int m_moves = 0;
};

// The drift a sum can have carried after `moves` moves, none of which took it
// past `largest` in magnitude: one single-precision rounding of that size
// per move (the largest drift measured on the generated schools is some
// forty times less).
double RootDriftBound(double largest, int moves);

struct TProbeDifference {
    QString node;
    QString rule;
    double kept = 0;
    double rebuilt = 0;
    // "node rule: kept vs rebuilt"
    QString Text() const;
};

// The values of two readings that differ beyond their tolerance, in reading
// order; a reading of another shape is one difference named so. With the
// run's drift the root's sums get its bound; without, a comparison that
// knows no history, a share of their present value (0.05 plus 1e-4 of it
// for a rule sum, 2e-3 of it for the total).
std::vector<TProbeDifference> ProbeDifferences(const TTreeProbe &kept, const TTreeProbe &rebuilt,
                                               const TRootDrift *drift = nullptr);
// The same as text, the first eight and a count of the rest.
QStringList ProbeDifferenceTexts(const TTreeProbe &kept, const TTreeProbe &rebuilt);

// The task's kept tree against one rebuilt from its placement. drift, when
// given, allows the root's sums its bound for this check and notes the
// check as one more move of the run after comparing.
std::vector<TProbeDifference> KeptVersusRebuilt(TInst &inst, bool teacherSide, TRootDrift *drift = nullptr);

// A difference found in the assertion mode. An internal fault: its text
// names the move, the tree node and the rule.
class TAssertionFailure : public Fault {
public:
    TAssertionFailure(int move, const QString &moveText, const TProbeDifference &difference);
    int Move() const { return m_move; }
    const TProbeDifference &Difference() const { return m_difference; }

private:
    int m_move;
    TProbeDifference m_difference;
};

// Whether PAIKE_ASSERT asks for the assertion mode (set and not "0").
bool AssertModeFromEnvironment();

// The assertion mode for one scope: after every move the automatic run
// executes (and after any observer installed before, which runs first) the
// kept tree is compared with a rebuilt one, the root's sums within the drift
// of the moves made so far; the first difference throws TAssertionFailure,
// which ends the run. Moves() counts the moves checked.
class ScopedAssertMode {
public:
    explicit ScopedAssertMode(TInst &inst);
    ~ScopedAssertMode();
    ScopedAssertMode(const ScopedAssertMode &) = delete;
    ScopedAssertMode &operator=(const ScopedAssertMode &) = delete;

    int Moves() const { return m_moves; }

private:
    struct Installed;
    TInst &m_inst;
    int m_moves = 0;
    TRootDrift m_drift;
    Installed *m_installed;
};

} // namespace pk
