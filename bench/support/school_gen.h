#pragma once

// Generated schools for the engine's benchmarks and invariant tests: grades
// of classes on one or more campuses, the usual courses with their weekly
// hours (some in double periods, some differing between odd and even weeks,
// physical education taught to two classes at once), teachers who each take
// a few classes of one course, rooms some courses need, and teacher
// exclusion groups. Every lesson starts in the pool; PlaceAtRandom puts
// lessons on free positions.

#include "core/signin.h"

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
    // Labs, the computer room and the sports ground.
    bool Rooms = true;
    // Physical education of two classes taught together.
    bool Joint = true;
    int TmxGroups = 4;
    unsigned Seed = 1;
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

} // namespace pkgen
