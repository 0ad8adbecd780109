#pragma once

// Generated schools for the engine's benchmarks and invariant tests: grades
// of classes on one or more campuses, the usual courses with their weekly
// hours (some in double periods, some differing between odd and even weeks,
// physical education taught to two classes at once), teachers who each take
// a few classes of one course, rooms some courses need, and teacher
// exclusion groups. Every lesson starts in the pool; PlaceAtRandom puts
// lessons on free positions. The options below the core sizes add what the
// run-time state digests: good and best periods, main subjects, group
// tables and automatic daily caps.

#include "core/signin.h"

#include <QString>

#include <functional>
#include <memory>
#include <random>

namespace pk {
class TInst;
}

namespace pkgen {

struct TSchoolSpec {
    int Bans = 60;
    int Grades = 3;
    // Campuses; 0 for none. Classes are dealt to them in turn.
    int Xiaos = 1;
    // 2: an odd/even cycle in which some courses differ between the weeks.
    int Weeks = 1;
    int Days = 5;
    int Morning = 4;
    int Afternoon = 4;
    int Evening = 0;
    // Labs, the computer room and the sports ground.
    bool Rooms = true;
    // Physical education of two classes taught together.
    bool Joint = true;
    int TmxGroups = 4;
    // This many more exclusion groups, all of the first two teachers and all
    // alike (the first period of the first day barred, the second of the
    // second discouraged): each move of their lessons touches every one.
    int SameTmxGroups = 0;
    unsigned Seed = 1;
    // Good and best periods of the day as the calendar writes them ("1,2"),
    // empty for none.
    QString GoodPeriods;
    QString BestPeriods;
    // 语文, 数学 and 英语 the only main subjects (else the course-name
    // book's choice).
    bool MainSubjects = false;
    // Each grade's group bars the last day's late periods, and the grade's
    // first class pre-sets 语文 first on the first day.
    bool GroupTables = false;
    // Every teacher's daily cap is worked out by the run-time state.
    bool AutoDailyCaps = false;
    // The first this many courses of the usual ones (13 in all).
    int Courses = 13;
    // 2 or 3: one more course, 活动, taught to every class at once in one
    // lesson a week that runs for that many periods; 0 for none.
    int WideRun = 0;
};

// The account that ships with the project (its course-name books).
const pk::TSignInPayload &samplePayload();

// Builds the school as the current task. The caller is signed in (with
// samplePayload or an account with the same books) and owns the task.
std::unique_ptr<pk::TInst> makeSchool(const TSchoolSpec &spec);

// Puts waiting lessons, in random order, on random positions of their figure
// whose class cells are free; a lesson goes on with probability `share`.
// Answers how many went on.
int placeAtRandom(std::mt19937 &rng, double share = 1.0);

// A school a benchmark program keeps until it ends, made on the first call
// for its key (signed in on its own, `placedShare` of its lessons placed with
// seed 1, then `prepare`), and made the current task on every call.
pk::TInst &keptSchool(int key, const TSchoolSpec &spec, double placedShare,
                      const std::function<void(pk::TInst &)> &prepare = {});

// The process's peak resident memory in KiB.
double peakRssKiB();

} // namespace pkgen
