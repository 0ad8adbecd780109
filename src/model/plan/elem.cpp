/*
 * Builds teaching-plan elements. Each TElem ties one course, and optionally one of its coursubs,
 * to one or more bans, its teachers and its room needs, with weekly lesson counts per lesson kind
 * split into singles and double and triple blocks. An element is made from a TSeedInfo, which
 * comes from an existing element, from a ban/course pair of the new-task model, or from a JSON
 * item whose fields are checked and refused one by one. The constructor checks the seed again and
 * raises on any fault; only then does it register the element with the task, course, coursub,
 * bans, teachers and rooms and build one TElean per week-hour. The destructor destroys leftover
 * patterns first and then undoes that registration.
 */
#include "model/plan/elem.h"

#include "core/calendar.h"
#include "core/calendar_runs.h"
#include "core/enums.h"
#include "core/numeric.h"
#include "core/text_utils.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/rules/rules.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/entity_support.h"
#include "model/entities/grade.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/ntk/ntk.h"
#include "model/registry.h"
#include "model/tables/grid.h"

namespace pk {

namespace {

// Drops the counts from room needs so that the rooms alone can be checked for repeats.
QList<TRes *> roomsOf(const QList<QPair<TRes *, qint16>> &needs)
{
    QList<TRes *> rooms;
    for (const auto &need : needs)
        rooms.append(need.first);
    return rooms;
}

// JSON key of a kind's weekly lesson count: the kind's character followed by 课节数; blockKey names
// its count of blocks of mlll lessons the same way, with 课 and mlll before 连数.
QString countKey(QType q) { return QTypeHelper::ToCHCHAR(q) + QStringLiteral("课节数"); }
QString blockKey(QType q, int mlll)
{
    return QTypeHelper::ToCHCHAR(q) + QStringLiteral("课") + QString::number(mlll) + QStringLiteral("连数");
}

const QString kCoursub = QStringLiteral("Coursub");
const QString kBans = QStringLiteral("Bans");
const QString kTeachers = QStringLiteral("Teachers");
const QString kResNeeds = QStringLiteral("ResNeeds");
const QString kRG = QStringLiteral("RG一天半天不多堂");

const TRule &ruleOfGate() { return rule<TRU课素一天半天不多堂>(); }

// True when no week's number is below zero; an empty list also passes.
bool nonNegative(const TWTASInt &t)
{
    for (int s : t.Seprs)
        if (s < 0)
            return false;
    return true;
}

// The single lessons left when the blocks are taken out of the lessons.
TWTASInt singlesOf(const TWTASInt &lessons, const TMLLLArray<TWTASInt> &blocks)
{
    // In a week of 7 lessons with one double and one triple block, this leaves 7 − 2 − 3 = 2
    // singles.
    return lessons - blocks[2] * 2 - blocks[3] * 3;
}

// A weekly count under `key` (one number, or one per week joined by "|"),
// every week's number between 0 and `most`. The bounds are checked on the
// text, before any sum or product is taken of the numbers.
TWTASInt readCount(const TJosnItem &item, const QString &key, int weeks, int most, const QString &what)
{
    const QString text = item.Text(key);
    QStringList pieces;
    try {
        // FNSToWArray gives one piece per week; a Fault from a malformed text becomes a refusal
        // under the same key.
        pieces = FNSToWArray(weeks, text);
    } catch (const Fault &) {
        item.Refuse(key, QStringLiteral("%1应为一个数，或每周一个数以\"|\"隔开").arg(what));
    }
    std::vector<int> numbers;
    for (const QString &piece : pieces) {
        // parseDecimal keeps each number within 0..most, so the cast to int below cannot overflow
        // and later sums stay bounded.
        long long n = 0;
        if (!parseDecimal(piece, 0, most, n))
            item.Refuse(key, QStringLiteral("%1应在 0 到 %2 之间").arg(what).arg(most));
        numbers.push_back(int(n));
    }
    return TWTASInt::Create(weeks, numbers);
}

} // namespace

// ---- seed

TElem::TSeedInfo TElem::TSeedInfo::CreateEmpty(TCourse *course, TCoursub *coursub, const QList<TBan *> &bans)
{
    // Every kind starts with zero lessons and zero blocks in every week of the calendar, and the
    // gate starts green; teachers and room needs are left empty.
    const int weeks = gridCalen("TElem.TSeedInfo.Create").NUM_W();
    TSeedInfo s;
    s.Course = course;
    s.Coursub = coursub;
    s.Bans = bans;
    for (QType q : AllQTypes) {
        s.课节数[q] = TWTASInt::Create(weeks, {0});
        s.课多节连数[q][2] = TWTASInt::Create(weeks, {0});
        s.课多节连数[q][3] = TWTASInt::Create(weeks, {0});
    }
    s.RG一天半天不多堂 = TRuleGate::CreateGreen();
    return s;
}

// Copies an element's own fields; the single-lesson counts in FNol[q][1] are not copied, because
// the constructor derives them again from the counts and blocks.
TElem::TSeedInfo TElem::TSeedInfo::Create(const TElem *elem)
{
    TSeedInfo s;
    s.Course = elem->FCourse;
    s.Coursub = elem->FCoursub;
    s.Bans = elem->FBans;
    s.Teachers = elem->FTeachers;
    for (TRes *r : elem->FResNeeds.keys())
        s.ResNeeds.append({r, elem->FResNeeds.value(r)});
    for (QType q : AllQTypes) {
        s.课节数[q] = elem->F课节数[q];
        s.课多节连数[q][2] = elem->FNol[q][2];
        s.课多节连数[q][3] = elem->FNol[q][3];
    }
    s.RG一天半天不多堂 = elem->FRG一天半天不多堂;
    return s;
}

TElem::TSeedInfo TElem::TSeedInfo::Create(const TNTKO &ntko, int ntkBanIndex, int ntkCourseIndex)
{
    // Raises when the new-task model has no entry for this ban/course pair.
    const TNTKBCAbout *about = ntko.BCAbout(ntkBanIndex, ntkCourseIndex);
    if (!about)
        raise("TElem.TSeedInfo.Create");
    const int weeks = gridCalen("TElem.TSeedInfo.Create").NUM_W();
    TSeedInfo s;
    s.Course = TCourse::GetItem(about->Course->Name);
    if (about->Coursub)
        s.Coursub = TCoursub::GetItem(about->Coursub->Name());
    s.Bans = {TBan::GetItem(about->Ban->Name)};
    s.Teachers = TTeacher::ToItemArray(about->Teachers);
    for (QType q : AllQTypes) {
        // A count kept for a different number of weeks than the calendar has is replaced by zeros
        // rather than refused.
        const auto sized = [&](const TWTASInt &t) { return t.WeekCount() == weeks ? t : TWTASInt::Create(weeks, {0}); };
        s.课节数[q] = sized(about->一周节数[q]);
        s.课多节连数[q][2] = sized(about->二节连课次数[q]);
        // The new-task model gives only double blocks here, so triples are always zero.
        s.课多节连数[q][3] = TWTASInt::Create(weeks, {0});
    }
    // The gate is derived from the counts set just above, so it must come after them.
    s.RG一天半天不多堂 = s.CalcRG一天半天不多堂Default();
    return s;
}

// Keeps each room once: a room already listed gets rpNum added to its count, and the sum is cast
// back to qint16.
void TElem::TSeedInfo::ResNeedsAdd(TRes *res, qint16 rpNum)
{
    for (auto &need : ResNeeds)
        if (need.first == res) {
            need.second = qint16(need.second + rpNum);
            return;
        }
    ResNeeds.append({res, rpNum});
}

// The number of sittings in week w, with each block counted once. For 5 lessons with one double
// and one triple this is 5 − 4 − 6 + 2… more exactly 5 − 2 − 3 + 1 + 1 = 2 sittings.
int TElem::TSeedInfo::Calc正补课一周次数_CV_W(QType cv, int w) const
{
    const auto at = [w](const TWTASInt &t) { return t.Seprs[std::size_t(w)]; };
    const int b2 = at(课多节连数[cv][2]), b3 = at(课多节连数[cv][3]);
    return at(课节数[cv]) - 2 * b2 - 3 * b3 + b2 + b3;
}

bool TElem::TSeedInfo::Check正补课一周合计多次_W(int w) const
{
    // True when 正 and 补 together need more than one sitting in week w.
    return Calc正补课一周次数_CV_W(QType::正, w) + Calc正补课一周次数_CV_W(QType::补, w) > 1;
}

bool TElem::TSeedInfo::Check正补课一周合计多次() const
{
    // Walks the weeks of the 正 count and reads the 补 count with the same index.
    for (int w = 0; w < 课节数[QType::正].WeekCount(); ++w)
        if (Check正补课一周合计多次_W(w))
            return true;
    return false;
}

TRuleGate TElem::TSeedInfo::CalcRG一天半天不多堂Default() const
{
    // Any course other than 自习 that has more than one sitting in some week gets an R gate on u'日';
    // all other seeds get a green gate.
    if (Course && Course->FName != u"自习" && Check正补课一周合计多次())
        return TRuleGate::Create(EType::R, u'日');
    return TRuleGate::CreateGreen();
}

// ---- lifetime

TElem::TElem(const TSeedInfo &given)
{
    TInst &inst = taskFor("TElem.Create");
    const TCalen &calen = gridCalen("TElem.Create");
    const int weeks = calen.NUM_W();
    // Blocks a seed leaves unset are none.
    TSeedInfo seed = given;
    // Treats block counts with no weeks as all zeros, so a seed that leaves them unset still
    // passes the week-count check below.
    for (QType q : AllQTypes)
        for (int mlll = 2; mlll <= 3; ++mlll)
            if (seed.课多节连数[q][mlll].WeekCount() == 0)
                seed.课多节连数[q][mlll] = TWTASInt::Create(weeks, {0});
    bool bad = !seed.Course || seed.Bans.isEmpty() || !noRepeats(seed.Bans) || !noRepeats(seed.Teachers) ||
               (seed.Coursub && seed.Coursub->FCourse != seed.Course) || !noRepeats(roomsOf(seed.ResNeeds));
    // CheckCourse being true means the ban already has a plan for this course, which makes the
    // seed bad. The null test comes first, so a null ban is never dereferenced.
    for (TBan *ban : seed.Bans)
        bad = bad || !ban || ban->CheckCourse(seed.Course);
    for (QType q : AllQTypes) {
        bad = bad || seed.课节数[q].WeekCount() != weeks;
        for (int mlll = 2; mlll <= 3; ++mlll)
            bad = bad || seed.课多节连数[q][mlll].WeekCount() != weeks || !nonNegative(seed.课多节连数[q][mlll]);
        // The singles are derived only while nothing is bad yet, so the subtraction never runs on
        // lists with mismatched week counts.
        bad = bad || !nonNegative(seed.课节数[q]) ||
              (!bad && !nonNegative(singlesOf(seed.课节数[q], seed.课多节连数[q])));
    }
    // Nothing has been registered at this point, so a raise here leaves the task unchanged.
    if (bad)
        raise("TElem.Create");

    FCourse = seed.Course;
    FCoursub = seed.Coursub;
    FBans = seed.Bans;
    // Elements shared by more than one ban are also listed in the task's F合班Elems.
    if (FBans.size() > 1)
        inst.F合班Elems.append(this);
    // Collects each grade and each FXiao of the bans once; the MNT hooks below keep these lists in
    // step later.
    for (TBan *ban : FBans) {
        if (ban->FGrade && !FGrades.contains(ban->FGrade))
            FGrades.append(ban->FGrade);
        if (ban->FXiao && !FXiaos.contains(ban->FXiao))
            FXiaos.append(ban->FXiao);
    }
    FTeachers = seed.Teachers;
    for (const auto &need : seed.ResNeeds)
        FResNeeds.insert(need.first, need.second, "TElem.Create");
    for (QType q : AllQTypes) {
        F课节数[q] = seed.课节数[q];
        FNol[q][2] = seed.课多节连数[q][2];
        FNol[q][3] = seed.课多节连数[q][3];
        FNol[q][1] = singlesOf(seed.课节数[q], seed.课多节连数[q]);
        // F课值 adds each kind's total lessons times that kind's 折算率. For example, 4 lessons at 1.0
        // plus 2 at 0.5 give 5.
        F课值 += float(F课节数[q].Total) * inst.FQECSetting[q].折算率;
    }
    FRG一天半天不多堂 = seed.RG一天半天不多堂;

    FHours = calen.NUM_H();
    // One TElean per week-hour at index w × FHours + h, so with 8 hours, week 1 hour 3 is at index
    // 11.
    FWAHArray_Elean.resize(std::size_t(weeks * FHours));
    // Each TElean gets its own run of FBans.size() bean slots, starting at i × bans. The vector is
    // never resized afterwards, since the TEleans keep pointers into its data.
    FBeanBlock.assign(FWAHArray_Elean.size() * std::size_t(FBans.size()), nullptr);
    for (int w = 0; w < weeks; ++w)
        for (int h = 0; h < FHours; ++h) {
            const std::size_t i = std::size_t(w * FHours + h);
            TElean &e = FWAHArray_Elean[i];
            e.Elem = this;
            e.WHour = calen.ArrayWHours()(w, h);
            e.W = static_cast<signed char>(w);
            e.H = static_cast<signed char>(h);
            e.GetBeans(FBeanBlock.data() + i * std::size_t(FBans.size()));
        }

    // Registration comes last, after every check and every field has been set.
    FCourse->FElems.append(this);
    if (FCoursub)
        FCoursub->FElems.append(this);
    for (TBan *ban : FBans)
        ban->AddElem(this);
    for (TTeacher *teacher : FTeachers)
        teacher->AddElem(this);
    for (TRes *res : FResNeeds.keys())
        res->AddElem(this);
    inst.FElems.append(this);
}

TElem::~TElem()
{
    // The maintenance operations and the task free the patterns first; one
    // left here would keep week-hours of a freed element.
    for (QType q : AllQTypes)
        while (TPatt *p = FPatts[q].last()) {
            while (TParket *piece = p->FParkets.last()) {
                if (piece->Settled())
                    piece->TakeOff();
                TParket::Destroy(piece);
            }
            p->Destroy();
        }
    // The task may already be gone; the links from the course, coursub, bans, teachers and rooms
    // are removed either way.
    TInst *inst = currentInst();
    if (inst)
        inst->FElems.removeOne(this);
    for (TRes *res : FResNeeds.keys())
        res->RemoveElem(this);
    for (TTeacher *teacher : FTeachers)
        teacher->RemoveElem(this);
    for (TBan *ban : FBans)
        ban->RemoveElem(this);
    if (FCoursub)
        FCoursub->FElems.removeOne(this);
    FCourse->FElems.removeOne(this);
    if (inst)
        inst->F合班Elems.removeOne(this);
}

TElean *TElem::Elean(int w, int h) const
{
    // The week is bounded through the array's size and the hour through FHours. Any index outside
    // them raises instead of reaching past the array.
    if (w < 0 || h < 0 || h >= FHours || std::size_t(w * FHours + h) >= FWAHArray_Elean.size())
        raise("TElean.GetItem");
    return const_cast<TElean *>(&FWAHArray_Elean[std::size_t(w * FHours + h)]);
}

// ---- texts

QString TElem::CalcStringOfBanNames() const { return TBan::ToNameSS(FBans, u','); }
QString TElem::CalcStringOfTeacherNames() const { return TTeacher::ToNameSS(FTeachers, u','); }

QString TElem::Title() const { return CalcStringOfBanNames() + u' ' + FCourse->FName; }

QString TElem::ToString_CourseBans(bool wordWrap) const
{
    QString r = FCourse->FName;
    if (!FBans.isEmpty())
        r += (wordWrap ? QStringLiteral("\r\n") : QString()) + u'(' + CalcStringOfBanNames() + u')';
    return r;
}

QString TElem::ToString_CourseTeachers(bool wordWrap) const
{
    QString r = FCourse->FName;
    if (!FTeachers.isEmpty())
        r += (wordWrap ? QStringLiteral("\r\n") : QString()) + u'(' + CalcStringOfTeacherNames() + u')';
    return r;
}

TMainSub<QString> TElem::GetMainSub_科师() const
{
    return TMainSub<QString>::Create(FCourse->FName, CalcStringOfTeacherNames());
}

QString TElem::ToString_Course城关(bool) const { return FCourse->FName; }

QString TElem::CalcSSOfOtherBans(const TBan *ban) const
{
    QList<TBan *> others;
    for (TBan *b : FBans)
        if (b != ban)
            others.append(b);
    return TBan::ToNameSS(others, u',');
}

QString TElem::CalcUOSOfResNeeds() const
{
    QStringList items;
    for (TRes *r : FResNeeds.keys()) {
        const qint16 n = FResNeeds.value(r);
        // A room needed once per ban is shown by name alone; any other count is shown as name×n,
        // so 2 bans needing 1 room show R×1.
        items.append(n == FBans.size() ? r->FName : r->FName + QStringLiteral("×") + QString::number(n));
    }
    return items.join(u',');
}

// Without a coursub this writes the course name with "-?", which CreateItemsFromJosn reads back as
// no coursub.
QString TElem::GetCoursubTitle() const { return FCoursub ? FCoursub->Name() : FCourse->FName + QStringLiteral("-?"); }

// Writes each need as name~count, joined by commas; StringToResNeeds reads the same form back.
QString TElem::ResNeedsToString(const QList<QPair<TRes *, qint16>> &needs)
{
    QStringList items;
    for (const auto &need : needs)
        items.append(need.first->FName + u'~' + QString::number(need.second));
    return items.join(u',');
}

QString TElem::ResNeedsToString() const
{
    QList<QPair<TRes *, qint16>> needs;
    for (TRes *r : FResNeeds.keys())
        needs.append({r, FResNeeds.value(r)});
    return ResNeedsToString(needs);
}

QList<QPair<TRes *, qint16>> TElem::StringToResNeeds(const QString &str)
{
    QList<QPair<TRes *, qint16>> needs;
    for (const QString &item : SplitByChar(str, u',')) {
        const qsizetype tilde = item.indexOf(u'~');
        // An item with no '~' is refused with a ConvertError; the count must lie within the qint16
        // range.
        if (tilde < 0)
            throw ConvertError(QStringLiteral("'%1' is not a valid integer value").arg(item));
        const qint16 n = qint16(strToInt(item.mid(tilde + 1), -32768, 32767));
        needs.append({TRes::GetItem(item.left(tilde)), n});
    }
    return needs;
}

// ---- queries

TXiao *TElem::GetXiao() const
{
    // Raises when the bans span more than one FXiao; returns null when there is none.
    if (FXiaos.size() > 1)
        raise("TElem.GetXiao");
    return FXiaos.isEmpty() ? nullptr : FXiaos.first();
}

int TElem::GetIndex() const { return taskIndexOf(&TInst::FElems, this); }

QList<TBan *> TElem::GetGradeBans(TGrade *grade) const
{
    QList<TBan *> r;
    for (TBan *ban : FBans)
        if (ban->FGrade == grade)
            r.append(ban);
    return r;
}

QList<TBan *> TElem::GetXiaoBans(TXiao *xiao) const
{
    QList<TBan *> r;
    for (TBan *ban : FBans)
        if (ban->FXiao == xiao)
            r.append(ban);
    return r;
}

int TElem::Calc课节数Total() const
{
    int total = 0;
    for (QType q : AllQTypes)
        total += F课节数[q].Total;
    return total;
}

// The longest block length that has any 正 lessons, or 0 when the element has none.
int TElem::CalcMaxLLL正() const
{
    for (int lll = 3; lll >= 1; --lll)
        if (FNol[QType::正][lll].Total != 0)
            return lll;
    return 0;
}

bool TElem::CheckHasXPatts() const
{
    for (QType q : AllQTypes)
        if (!FXPatts[q].isEmpty())
            return true;
    return false;
}

QList<TPatt *> TElem::PattsInOrder() const
{
    QList<TPatt *> r;
    for (QType q : AllQTypes)
        r.append(FPatts[q].toList());
    return r;
}

// ---- grade and campus hooks

void TElem::MNTDoAfter_BanGradeSetup(TBan *ban)
{
    // Called after a ban of this element gets a grade. The grade is added only when this ban is
    // the only one with it, so FGrades holds no repeats.
    if (ban->FGrade && GetGradeBans(ban->FGrade).size() == 1)
        FGrades.append(ban->FGrade);
}

void TElem::MNTDoBefore_BanGradeClear(TBan *ban)
{
    // Called before the grade is cleared, while the ban still has it. The grade is dropped only
    // when no other ban of this element shares it.
    if (ban->FGrade && GetGradeBans(ban->FGrade).size() == 1)
        FGrades.removeOne(ban->FGrade);
}

void TElem::MNTDoAfter_BanXiaoSetup(TBan *ban)
{
    if (ban->FXiao && GetXiaoBans(ban->FXiao).size() == 1)
        FXiaos.append(ban->FXiao);
}

void TElem::MNTDoBefore_BanXiaoClear(TBan *ban)
{
    if (ban->FXiao && GetXiaoBans(ban->FXiao).size() == 1)
        FXiaos.removeOne(ban->FXiao);
}

// ---- run-time set-up

void TElem::战阵开场()
{
    const TInst &inst = taskFor("TElem.战阵开场");
    float bans = 0;
    for (const TBan *b : FBans)
        bans += b->FImportance.Value;
    float teachers = 0;
    for (const TTeacher *t : FTeachers)
        teachers += t->FImportance.Value;
    float rooms = 0;
    for (TRes *r : FResNeeds.keys()) {
        // A capacity of 0 (or less) limits nothing and must not divide.
        const int capacity = r->FRG容量上限.NWantAsInteger();
        if (r->FRG容量上限.Enabled() && capacity > 0)
            rooms += float(FResNeeds.value(r)) / float(capacity) * r->FImportance.Value;
    }
    const float importance = FCoursub ? FCoursub->FImportance.Value : 0.0f;
    // For example, two bans of importance 1, one teacher of importance 2, a coursub of importance
    // 0.5 and all weights 1 give (2 + 2) × 0.5 = 2, plus the room term. With no coursub, only the
    // room term is left.
    FWeight = (bans * inst.F班维权重 + teachers * inst.F师维权重) * importance + rooms * inst.F资维权重;
    int pieces = 0;
    for (QType q : AllQTypes)
        for (const TPatt *p : FPatts[q])
            pieces += p->FParkets.size();
    // Balancing over the weeks is switched on only when the patterns hold more than one parket in
    // all.
    FRG课值周期影响均衡Enabled = pieces > 1;
}

// Resets the weight that 战阵开场 set.
void TElem::战阵收场() { FWeight = 0; }

// ---- JSON

void TElem::CreateItemsFromJosn(const QJsonObject &joInst)
{
    const TCalen &calen = gridCalen("TElem.CreateItemsFromJosn");
    const TInst &inst = taskFor("TElem.CreateItemsFromJosn");
    const int weeks = calen.NUM_W();
    // A kind has no more lessons a week than its working periods, and no more
    // blocks than those periods hold (files may keep blocks across a break).
    TQArray<std::array<int, 4>> most{};
    // For example, 10 working periods a week allow at most 10 lessons, 5 doubles and 3 triples.
    for (QType q : AllQTypes)
        for (int lll = 1; lll <= 3; ++lll)
            most[q][lll] = CalcWeekRuns(calen, q, 1) / lll;
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Elems"))) {
        TSeedInfo seed;
        const QString coursub = item.Text(kCoursub);
        // The text is split at its first dash into the course name and the coursub's extension.
        const qsizetype dash = coursub.indexOf(u'-');
        const QString courseName = dash < 0 ? coursub : coursub.left(dash);
        const QString ext = dash < 0 ? QString() : coursub.mid(dash + 1);
        seed.Course = item.Read(kCoursub, [&] { return TCourse::GetItem(courseName); });
        // With no extension, the course's first coursub is used. "?" leaves the coursub null,
        // matching what SaveToJosn writes for an element without one.
        if (dash < 0 || ext.isEmpty()) {
            // The course alone (or with an empty text) names its first one.
            if (seed.Course->FCoursubs.isEmpty())
                item.Refuse(kCoursub, QStringLiteral("该科目没有分型"));
            seed.Coursub = seed.Course->FCoursubs.first();
        } else if (ext != u"?") {
            seed.Coursub = seed.Course->FExts_Coursub.value(ext, nullptr);
            if (!seed.Coursub)
                item.Refuse(kCoursub, QStringLiteral("所指的科目分型不存在"));
        }
        seed.Bans = item.Read(kBans, [&] { return TBan::ToItemArray(item.Text(kBans), u','); });
        seed.Teachers = item.Read(kTeachers, [&] { return TTeacher::ToItemArray(item.Text(kTeachers), u','); });
        seed.ResNeeds = item.Read(kResNeeds, [&] { return StringToResNeeds(item.Text(kResNeeds)); });
        for (QType q : AllQTypes) {
            const QString key = countKey(q);
            // Counts are read only for kinds the calendar has checked, and blocks only for lengths
            // the task enables; everything else is zero.
            seed.课节数[q] = calen.QArray_Checked()[q]
                                 ? readCount(item, key, weeks, most[q][1], QStringLiteral("一周节数"))
                                 : TWTASInt::Create(weeks, {0});
            for (int mlll = 2; mlll <= 3; ++mlll) {
                const QString bkey = blockKey(q, mlll);
                seed.课多节连数[q][mlll] =
                    inst.FLLLEnabled[q][mlll]
                        ? readCount(item, bkey, weeks, most[q][mlll], QStringLiteral("连课次数"))
                        : TWTASInt::Create(weeks, {0});
            }
            // Named by the first length that no longer fits.
            if (!nonNegative(seed.课节数[q] - seed.课多节连数[q][2] * 2))
                item.Refuse(blockKey(q, 2), QStringLiteral("连课所需节数超出一周节数"));
            if (!nonNegative(singlesOf(seed.课节数[q], seed.课多节连数[q])))
                item.Refuse(blockKey(q, 3), QStringLiteral("连课所需节数超出一周节数"));
        }
        seed.RG一天半天不多堂 = TRuleGate::CreateGreen();
        // The gate stays green unless the item's text for kRG is read into it.
        item.Read(kRG, [&] { seed.RG一天半天不多堂.FNSTo(ruleOfGate(), item.Text(kRG)); });
        // These refusals repeat the constructor's checks so that the message names the field; the
        // constructor still raises on anything else that is wrong.
        if (seed.Bans.isEmpty() || !noRepeats(seed.Bans))
            item.Refuse(kBans, QStringLiteral("班级为空或重复"));
        if (!noRepeats(seed.Teachers))
            item.Refuse(kTeachers, QStringLiteral("教师重复"));
        if (!noRepeats(roomsOf(seed.ResNeeds)))
            item.Refuse(kResNeeds, QStringLiteral("场地重复"));
        for (TBan *ban : seed.Bans)
            if (ban->CheckCourse(seed.Course))
                item.Refuse(kBans, QStringLiteral("班级\"%1\"已有该科目的教学计划").arg(ban->FName));
        // The constructor registers the element with the task, so the pointer is not kept here.
        new TElem(seed);
    }
}

QJsonObject TElem::SaveToJosn() const
{
    QJsonObject o;
    o.insert(kCoursub, GetCoursubTitle());
    o.insert(kBans, CalcStringOfBanNames());
    o.insert(kTeachers, CalcStringOfTeacherNames());
    o.insert(kResNeeds, ResNeedsToString());
    for (QType q : AllQTypes)
        o.insert(countKey(q), WArrayIntegersToFNS(F课节数[q]));
    for (QType q : AllQTypes)
        for (int mlll = 2; mlll <= 3; ++mlll)
            o.insert(blockKey(q, mlll), WArrayIntegersToFNS(FNol[q][mlll]));
    o.insert(kRG, FRG一天半天不多堂.ToFNS(ruleOfGate()));
    return o;
}

QJsonArray TElem::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (const TElem *e : taskFor("TElem.WriteItemsToJosnArray").FElems)
        a.append(e->SaveToJosn());
    return a;
}

void TElem::CreateItemsNTK(const TNTKO &ntko)
{
    for (int i = 0; i < ntko.Bans.Count(); ++i)
        for (int j = 0; j < ntko.Courses.Count(); ++j) {
            // Every ban/course pair of the new-task model whose entry has lessons gets one
            // element.
            const TNTKBCAbout *about = ntko.BCAbout(i, j);
            if (about && about->Check有课())
                new TElem(TSeedInfo::Create(ntko, i, j));
        }
}

} // namespace pk
