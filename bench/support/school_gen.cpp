/*
 * Generates schools for the benchmarks. makeSchool turns a TSchoolSpec into a task object holding
 * the calendar, grades, campuses and their groups, creates the task, then adds classes, courses,
 * rooms, teachers, lessons, group tables and exclusion groups through the model, with every lesson
 * waiting. placeAtRandom then puts a share of the current task's waiting lessons on free
 * positions. keptSchool keeps one signed-in school per key and makes it the current task on every
 * call, and peakRssKiB reads the process's peak resident memory.
 */
#include "school_gen.h"

#include "core/calen_arrays.h"
#include "core/weekly.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/lessons/pigure.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/res.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/tables/preset_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <algorithm>
#include <map>
#include <vector>

#include <sys/resource.h>

namespace pkgen {

namespace {

// One row per course, giving the counts and needs of that course's lessons in each class.
struct TCourseRow {
    const char *Name;
    // Regular lessons per week in the odd and the even week.
    int Odd;
    int Even;
    // Written as the count of two-period runs of the regular lessons.
    int Doubles;
    // Classes one teacher takes.
    int ClassesPerTeacher;
    // The room the lessons need, if any.
    const char *Room;
    // A main subject when the school asks for main subjects.
    bool Main = false;
};

// About 36 lessons a week, as in a middle school.
const TCourseRow kCourses[] = {
    {"语文", 6, 6, 1, 2, nullptr, true}, {"数学", 6, 6, 1, 2, nullptr, true}, {"英语", 5, 5, 0, 2, nullptr, true},
    {"物理", 3, 3, 0, 3, nullptr},  {"化学", 3, 3, 0, 3, "化学室"}, {"生物", 2, 1, 0, 4, "生物室"},
    {"政治", 2, 2, 0, 5, nullptr},  {"历史", 2, 2, 0, 5, nullptr}, {"地理", 1, 2, 0, 5, nullptr},
    {"体育", 2, 2, 0, 4, "操场"},   {"音乐", 1, 1, 0, 10, nullptr}, {"美术", 1, 1, 0, 10, nullptr},
    {"信息", 1, 1, 0, 10, "机房"},
};

// makeSchool clamps spec.Grades to 1..6, so it only indexes these six names.
const char *const kGradeNames[] = {"初一", "初二", "初三", "高一", "高二", "高三"};

QString text(const char *s) { return QString::fromUtf8(s); }

// Every day gets one row of ones, one per period; for example, 5 + 5 + 3 periods gives
// 13-character rows.
QJsonObject calendar(const TSchoolSpec &spec)
{
    const int hours = spec.Morning + spec.Afternoon + spec.Evening;
    QStringList rows;
    for (int d = 0; d < spec.Days; ++d)
        rows.append(QString(hours, u'1'));
    QJsonObject calen{
        {QStringLiteral("NXH"), spec.Weeks},
        {QStringLiteral("天数"), spec.Days},
        {QStringLiteral("早节数"), 0},
        {QStringLiteral("上午节数"), spec.Morning},
        {QStringLiteral("下午节数"), spec.Afternoon},
        {QStringLiteral("晚节数"), spec.Evening},
        {QStringLiteral("上午补课日次"), QString(spec.Days, u'0')},
        {QStringLiteral("下午补课日次"), QString(spec.Days, u'0')},
        {QStringLiteral("作息时间"), rows.join(u',')},
    };
    // Good and best periods are inserted only when set, so an empty spec string leaves the key
    // out.
    if (!spec.GoodPeriods.isEmpty())
        calen.insert(QStringLiteral("好节次"), spec.GoodPeriods);
    if (!spec.BestPeriods.isEmpty())
        calen.insert(QStringLiteral("最好节次"), spec.BestPeriods);
    return calen;
}

// The task object with the grades, campuses and the groups they stand for;
// courses, classes and the rest are made through the model afterwards.
QJsonObject taskObject(const TSchoolSpec &spec, const QStringList &grades, const QStringList &xiaos)
{
    // A null parm omits GKPARM, so ALL and ZHUREN groups carry no parameter, while XIAO and GRADE
    // groups carry the campus or grade name.
    const auto group = [](const char *kind, const QString &parm) {
        QJsonObject g{{QStringLiteral("NameSpecified"), QString()}, {QStringLiteral("GroupKind"), text(kind)}};
        if (!parm.isNull())
            g.insert(QStringLiteral("GKPARM"), parm);
        return g;
    };
    QJsonArray bans{group("ALL", QString())};
    QJsonArray teachers{group("ALL", QString()), group("ZHUREN", QString())};
    for (const QString &x : xiaos)
        bans.append(group("XIAO", x));
    for (const QString &g : grades) {
        bans.append(group("GRADE", g));
        teachers.append(group("GRADE", g));
    }
    QJsonObject jo{
        {QStringLiteral("SchoolKind"), QStringLiteral("高中")},
        {QStringLiteral("Calen"), calendar(spec)},
        {QStringLiteral("常规节连模式"), QStringLiteral("12")},
        {QStringLiteral("多节连课Enabled"), pk::TInst::LLLEnabledToText()},
        {QStringLiteral("Grades"), grades.join(u',')},
        {QStringLiteral("BanGroups"), bans},
        {QStringLiteral("TeacherGroups"), teachers},
    };
    if (!xiaos.isEmpty())
        jo.insert(QStringLiteral("Xiaos"), xiaos.join(u','));
    return jo;
}

// Every QType first gets a zero count across the cycle, and then 正 is overwritten. A two-week
// cycle takes Odd and Even, and any other value takes Odd for one week. The course's first
// subdivision is always used.
pk::TElem *makeElem(pk::TCourse *course, const QList<pk::TBan *> &bans, pk::TTeacher *teacher, pk::TRes *room,
                    const TCourseRow &row, int weeks)
{
    pk::TElem::TSeedInfo seed;
    seed.Course = course;
    seed.Coursub = course->FCoursubs.first();
    seed.Bans = bans;
    seed.Teachers = {teacher};
    // The room need equals the unit's class count; for example, a joint 体育 pair asks for 2.
    if (room)
        seed.ResNeeds.append({room, qint16(bans.size())});
    for (pk::QType q : pk::AllQTypes)
        seed.课节数[q] = pk::TWTASInt::Create(weeks, {0});
    seed.课节数[pk::QType::正] = weeks == 2 ? pk::TWTASInt::Create(2, {row.Odd, row.Even})
                                            : pk::TWTASInt::Create(1, {row.Odd});
    seed.课多节连数[pk::QType::正][2] = pk::TWTASInt::Create(weeks, {row.Doubles});
    auto *e = new pk::TElem(seed);
    e->ApplyCountsAsLessons();
    return e;
}

} // namespace

const pk::TSignInPayload &samplePayload()
{
    static const pk::TSignInPayload payload =
        pk::readSignInPayloadFile(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"));
    return payload;
}

std::unique_ptr<pk::TInst> makeSchool(const TSchoolSpec &spec)
{
    // The generator is seeded from the spec, so an identical spec draws the same exclusion groups.
    std::mt19937 rng(spec.Seed);
    QStringList gradeNames, xiaoNames;
    for (int g = 0; g < std::clamp(spec.Grades, 1, 6); ++g)
        gradeNames.append(text(kGradeNames[g]));
    for (int x = 0; x < spec.Xiaos; ++x)
        xiaoNames.append(QStringLiteral("校区%1").arg(x + 1));
    std::unique_ptr<pk::TInst> inst = pk::TInst::CreateFromJosn(taskObject(spec, gradeNames, xiaoNames));

    // Classes, grade by grade.
    QList<QList<pk::TBan *>> bansOfGrade(gradeNames.size());
    for (int i = 0; i < spec.Bans; ++i) {
        // Spreads classes evenly across grades. For example, with 60 classes and 3 grades, i 0–19
        // gives 0, 20–39 gives 1, and 40–59 gives 2.
        const int g = i * int(gradeNames.size()) / spec.Bans;
        pk::TBan *ban = pk::TBan::MNT_New(gradeNames[g] + QStringLiteral("%1班").arg(bansOfGrade[g].size() + 1));
        ban->MNT_年级Change(pk::TGrade::GetItem(gradeNames[g]));
        // Campuses are assigned round-robin by class number, regardless of grade.
        if (!xiaoNames.isEmpty())
            ban->MNT_校区Change(pk::TXiao::GetItem(xiaoNames[i % xiaoNames.size()]));
        bansOfGrade[g].append(ban);
    }

    QHash<QString, pk::TRes *> rooms;
    QList<pk::TTeacher *> teachers;
    int teacherNo = 0;
    for (const TCourseRow &row : kCourses) {
        // spec.Courses keeps only that many rows from the head of kCourses.
        if (&row - kCourses >= spec.Courses)
            break;
        pk::TCourse *course = pk::TCourse::MNT_New(text(row.Name));
        for (pk::TCoursub *s : course->FCoursubs)
            if (spec.MainSubjects && s->FLPE != row.Main)
                course->MNT_LPEChange(s, row.Main);
        pk::TRes *room = nullptr;
        // A room is only created when spec.Rooms is set, and courses naming the same room share
        // one TRes.
        if (spec.Rooms && row.Room) {
            room = rooms.value(text(row.Room));
            if (!room) {
                room = pk::TRes::MNT_New(text(row.Room));
                rooms.insert(text(row.Room), room);
            }
        }
        const bool joint = spec.Joint && QByteArray(row.Name) == "体育";
        for (const QList<pk::TBan *> &bans : bansOfGrade) {
            // Units taught together: pairs for a joint course, else classes.
            QList<QList<pk::TBan *>> units;
            // For a joint course, 5 classes form the units {1,2}, {3,4} and {5}; otherwise each
            // class is its own unit.
            for (int i = 0; i < bans.size(); i += joint ? 2 : 1)
                units.append(bans.mid(i, joint && i + 1 < bans.size() ? 2 : 1));
            pk::TTeacher *teacher = nullptr;
            int taken = 0;
            for (const QList<pk::TBan *> &unit : units) {
                // The teacher resets in each grade, so no teacher spans grades. For example, 语文
                // with 2 gives classes 1–2 one teacher and classes 3–4 the next.
                if (!teacher || taken + unit.size() > row.ClassesPerTeacher) {
                    teacher = pk::TTeacher::MNT_New(text(row.Name) + QStringLiteral("教师%1").arg(++teacherNo));
                    teachers.append(teacher);
                    taken = 0;
                }
                taken += int(unit.size());
                makeElem(course, unit, teacher, room, row, spec.Weeks);
            }
        }
    }

    // Adds one lesson taken by every class at once with its own teacher: WideRun periods a week,
    // set as one run of length WideRun.
    if (spec.WideRun > 0) {
        QList<pk::TBan *> all;
        for (const QList<pk::TBan *> &bans : bansOfGrade)
            all += bans;
        pk::TTeacher *teacher = pk::TTeacher::MNT_New(QStringLiteral("活动教师"));
        teachers.append(teacher);
        pk::TElem::TSeedInfo seed;
        seed.Course = pk::TCourse::MNT_New(QStringLiteral("活动"));
        seed.Coursub = seed.Course->FCoursubs.first();
        seed.Bans = all;
        seed.Teachers = {teacher};
        for (pk::QType q : pk::AllQTypes)
            seed.课节数[q] = pk::TWTASInt::Create(spec.Weeks, {0});
        seed.课节数[pk::QType::正] = pk::TWTASInt::Create(spec.Weeks, {spec.WideRun});
        seed.课多节连数[pk::QType::正][spec.WideRun] = pk::TWTASInt::Create(spec.Weeks, {1});
        auto *e = new pk::TElem(seed);
        e->ApplyCountsAsLessons();
    }

    // Each grade group bars the last day from mid-afternoon onward; for example, with 4 + 4 + 2
    // periods, h runs from 6 to 9. The grade's first class pre-sets week 0, day 0, period 0 to the
    // first course.
    if (spec.GroupTables) {
        const int hours = spec.Morning + spec.Afternoon + spec.Evening;
        pk::TCourse *first = pk::TCourse::GetItem(text(kCourses[0].Name));
        for (int g = 0; g < gradeNames.size(); ++g) {
            pk::TBanGroup *group = pk::TGrade::GetItem(gradeNames[g])->FBanGroup;
            for (int h = spec.Morning + spec.Afternoon / 2; h < hours; ++h)
                group->MNT_组设不排DHSet(spec.Days - 1, h, pk::EType::R);
            if (!bansOfGrade[g].isEmpty())
                bansOfGrade[g].first()->FRG个设预排表->WDHSet(0, 0, 0, first, {});
        }
    }
    // Only teachers made here get automatic daily caps, including the activity teacher.
    if (spec.AutoDailyCaps)
        for (pk::TTeacher *t : teachers)
            t->FRG单日课数上限.SetZidong();

    // Exclusion groups of two or three teachers drawn at random.
    for (int i = 0; i < spec.TmxGroups && teachers.size() >= 3; ++i) {
        // Each group reshuffles the whole teacher list and takes the first 2 or 3, so a teacher
        // can sit in several groups.
        std::vector<pk::TTeacher *> pool(teachers.begin(), teachers.end());
        std::shuffle(pool.begin(), pool.end(), rng);
        const int n = 2 + int(rng() % 2);
        pk::TTmx::MNT_New(QList<pk::TTeacher *>(pool.begin(), pool.begin() + n));
    }
    // Every group holds the same two teachers and sets the same two cells, so the groups are
    // identical.
    for (int i = 0; i < spec.SameTmxGroups && teachers.size() >= 2; ++i) {
        pk::TTmx *tmx = pk::TTmx::MNT_New({teachers[0], teachers[1]});
        tmx->MNT_DHSet(0, 0, pk::EType::R);
        tmx->MNT_DHSet(1, 1, pk::EType::Y);
    }
    return inst;
}

// Acts on pk::currentInst() rather than a given task, and only takes waiting lessons whose pattern
// has a figure, in shuffled order. Lessons whose figure has no position without lodgers stay
// waiting. It returns how many lessons were placed.
int placeAtRandom(std::mt19937 &rng, double share)
{
    pk::TInst *inst = pk::currentInst();
    std::vector<pk::TParket *> waiting;
    for (pk::TParket *p : inst->FWaitingParkets)
        if (p->Patt()->FPigure)
            waiting.push_back(p);
    std::shuffle(waiting.begin(), waiting.end(), rng);
    std::uniform_real_distribution<double> coin(0.0, 1.0);
    int placed = 0;
    std::vector<pk::TPosite *> free;
    for (pk::TParket *p : waiting) {
        // coin lies in [0, 1), so a share of 1.0 tries every lesson and a share of 0.5 tries about
        // half of them.
        if (coin(rng) >= share)
            continue;
        free.clear();
        for (pk::TPosite *pos : p->Patt()->FPigure->Posites())
            if (pos->Lodgers().isEmpty())
                free.push_back(pos);
        if (free.empty())
            continue;
        p->PutOn(free[rng() % free.size()]);
        ++placed;
    }
    return placed;
}

// The first call for a key signs in, builds the school, places lessons with seed 1 and runs
// prepare. Later calls with that key ignore spec, placedShare and prepare, and return the same
// task after making it current.
pk::TInst &keptSchool(int key, const TSchoolSpec &spec, double placedShare,
                      const std::function<void(pk::TInst &)> &prepare)
{
    struct Kept {
        std::unique_ptr<pk::ScopedSignIn> signIn;
        // Declared after signIn, so the task is destroyed while its sign-in still exists.
        std::unique_ptr<pk::TInst> inst;
    };
    static std::map<int, Kept> kept;
    Kept &k = kept[key];
    if (!k.inst) {
        k.signIn = std::make_unique<pk::ScopedSignIn>(QStringLiteral("bench"), samplePayload());
        k.inst = makeSchool(spec);
        std::mt19937 rng(1);
        // placeAtRandom reads the current task, not k.inst.
        placeAtRandom(rng, placedShare);
        if (prepare)
            prepare(*k.inst);
    }
    pk::setCurrentTask(k.inst.get());
    return *k.inst;
}

double peakRssKiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // ru_maxrss is the peak so far, which Linux reports in kilobytes, so it never falls between
    // benchmark cases.
    return double(u.ru_maxrss);
}

} // namespace pkgen
