/*
 * Builds the calendar's object graph from a completed TTimaking record, and reads and writes that
 * record as JSON. TCalen::build first sizes every lookup table. It then creates one object per
 * value of each axis (weeks, days, halves, lesson kinds, stages, gaps, segments, segmentas,
 * periods), then their week, day and week × day combinations, all owned by Store deques. Each
 * constructor looks up objects built before it and registers itself in their arrays and lists, so
 * the build order is what makes those lookups valid. Class-level lookups reach the calendar
 * through the current task and raise when there is none.
 */
#include "core/calendar.h"

#include "core/fault.h"
#include "core/numeric.h"
#include "core/text_utils.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <deque>

namespace pk {

namespace {

// Axis values in the order the builders walk them; objects are appended to the shared lists (a
// half's Stages, for example) in this order.
constexpr SType kStages[] = {SType::M, SType::A, SType::P, SType::N};
constexpr QType kKinds[] = {QType::正, QType::补, QType::早, QType::晚};
constexpr KType kHalves[] = {KType::上, KType::下};

// M and A belong to the upper half, P and N to the lower, so stage A's TKob is FArrayKobs[上] and
// stage N's is FArrayKobs[下].
KType halfOf(SType s) { return (s == SType::M || s == SType::A) ? KType::上 : KType::下; }

// Raises the caller's own routine name, so a failure reports the lookup that was attempted rather
// than this helper.
TCalen &calenOrRaise(const char *where)
{
    TCalen *c = currentCalen();
    if (!c)
        raise(where);
    return *c;
}

} // namespace

// Feeds CalenShaped::CreateArray and SizeArray. The trailing return 0 is reached only by a value
// outside the enumeration.
int calenCount(CalAxis axis)
{
    const TCalen &c = calenOrRaise("TCalenArrays.Count");
    switch (axis) {
    case CalAxis::W: return c.NUM_W();
    case CalAxis::D: return c.NUM_D();
    case CalAxis::H: return c.NUM_H();
    case CalAxis::J: return c.NUM_J();
    case CalAxis::SEG: return c.NUM_SEG();
    case CalAxis::SEGA: return c.NUM_SEGA();
    }
    return 0;
}

// Every object of the calendar, one container per class; deques keep the
// addresses stable while the objects are appended.
struct TCalen::Store {
    std::deque<TWeek> weeks;
    std::deque<TDay> days;
    std::deque<TKob> kobs;
    std::deque<TQob> qobs;
    std::deque<TStage> stages;
    std::deque<TJian> jians;
    std::deque<TSegment> segments;
    std::deque<TSegmenta> segmentas;
    std::deque<THour> hours;
    std::deque<TWDay> wdays;
    std::deque<TWKob> wkobs;
    std::deque<TWQob> wqobs;
    std::deque<TWStage> wstages;
    std::deque<TWJian> wjians;
    std::deque<TWSegment> wsegments;
    std::deque<TWSegmenta> wsegmentas;
    std::deque<TWHour> whours;
    std::deque<TDKob> dkobs;
    std::deque<TDQob> dqobs;
    std::deque<TDStage> dstages;
    std::deque<TDJian> djians;
    std::deque<TDSegment> dsegments;
    std::deque<TDSegmenta> dsegmentas;
    std::deque<TDHour> dhours;
    std::deque<TWDKob> wdkobs;
    std::deque<TWDQob> wdqobs;
    std::deque<TWDStage> wdstages;
    std::deque<TWDJian> wdjians;
    std::deque<TWDSegment> wdsegments;
    std::deque<TWDSegmenta> wdsegmentas;
    std::deque<TWDHour> wdhours;
};

// ---- Base axes -------------------------------------------------------------------

TWeek::TWeek(TCalen *c, int w)
    : Calen(c), Index(std::int8_t(w)), ID(c->NUM_W() > 1 ? IndexToID(w) : QChar(u'\0')),
      ArrayWDays({c->NUM_D()}), ArrayWJians({c->NUM_J()}), ArrayWSegments({c->NUM_SEG()}),
      ArrayWSegmentas({c->NUM_SEGA()}), ArrayWHours({c->NUM_H()}), ArrayWDKobs({c->NUM_D()}),
      ArrayWDQobs({c->NUM_D()}), ArrayWDStages({c->NUM_D()}), ArrayWDJians({c->NUM_D(), c->NUM_J()}),
      ArrayWDSegments({c->NUM_D(), c->NUM_SEG()}), ArrayWDSegmentas({c->NUM_D(), c->NUM_SEGA()}),
      ArrayWDHours({c->NUM_D(), c->NUM_H()})
{
}

// Both counters are reset by build before any day is made. A day whose summary is neither all work
// nor all rest is counted in both.
TDay::TDay(TCalen *c, int d, const QString &title, QChar id)
    : Calen(c), Index(std::int8_t(d)), ID(id), Title(title), APA正补(c->DAP正补表().DArray_APA[d]),
      APX正补(c->DAP正补表().DArray_APX[d]), 作息SUM(c->DH作息表().SumOfD(d)), ArrayDSegments({c->NUM_SEG()}),
      ArrayDSegmentas({c->NUM_SEGA()}), ArrayDHours({c->NUM_H()}), ArrayDJians({c->NUM_J()}),
      ArrayWDays({c->NUM_W()}), ArrayWDKobs({c->NUM_W()}), ArrayWDQobs({c->NUM_W()}), ArrayWDStages({c->NUM_W()}),
      ArrayWDSegments({c->NUM_W(), c->NUM_SEG()}), ArrayWDSegmentas({c->NUM_W(), c->NUM_SEGA()}),
      ArrayWDHours({c->NUM_W(), c->NUM_H()}), ArrayWDJians({c->NUM_W(), c->NUM_J()})
{
    if (作息SUM.作息X != T作息X::作All)
        ++c->F一周有息天数;
    if (作息SUM.作息X != T作息X::息All)
        ++c->F一周有作天数;
}

// Index is 0 for the upper half and 1 for the lower. NOH is the length of the half's period
// section.
TKob::TKob(TCalen *c, KType k)
    : Calen(c), K(k), Index(std::int8_t(k == KType::上 ? 0 : 1)), HSection(c->KArray_HSection()[k]),
      NOH(std::uint8_t(HSection.CalcLength())), 作息SUM(c->DH作息表().SumOfHSection(HSection)),
      ArrayWKobs({c->NUM_W()}), ArrayDKobs({c->NUM_D()}), ArrayWDKobs({c->NUM_W(), c->NUM_D()})
{
}

// Needs FArrayKobs to be filled already, since the stage registers itself in its half by both
// stage key and list.
TStage::TStage(TCalen *c, SType s)
    : Calen(c), S(s), Index(std::int8_t(s)), HSection(c->SArray_HSection()[s]),
      NOH(std::uint8_t(HSection.CalcLength())), Kob(c->FArrayKobs[halfOf(s)]),
      作息SUM(c->DH作息表().SumOfHSection(HSection)), ArrayWStages({c->NUM_W()}), ArrayDStages({c->NUM_D()}),
      ArrayWDStages({c->NUM_W(), c->NUM_D()})
{
    Kob->ArrayStages[s] = this;
    Kob->Stages.push_back(this);
}

// Index follows QTypeHelper::ToOrder. 作息SUM is summed over the day × period map of the periods of
// this kind, built by GetTimapDH.
TQob::TQob(TCalen *c, QType q)
    : Calen(c), Index(std::int8_t(QTypeHelper::ToOrder(q))), Q(q), ArrayDStages({c->NUM_D()}),
      ArrayWQobs({c->NUM_W()}), ArrayDQobs({c->NUM_D()}), ArrayWDQobs({c->NUM_W(), c->NUM_D()})
{
    作息SUM = c->DH作息表().SumOfTimapDH(GetTimapDH());
}

// The character is picked by the numeric value of Q, so the table follows the enumeration's order.
QString TQob::Title() const
{
    static const char16_t ch[] = {u'正', u'补', u'早', u'晚'};
    return QString(QChar(ch[int(Q)])) + QStringLiteral("课");
}

// Marks, over NUM_D() days × NUM_H() periods, the periods of kind Q from the stage sections and
// the day regular/make-up table.
TTimapDH TQob::GetTimapDH() const
{
    return TTimapDH::CreateOfQ(Calen->NUM_D(), Calen->NUM_H(), Calen->SArray_HSection(), Q, Calen->DAP正补表());
}

// Gap j lies between periods j and j + 1; THour sets Jian前 to gap h - 1 and Jian后 to gap h.
TJian::TJian(TCalen *c, int j)
    : Calen(c), Index(std::int8_t(j)), Kind(c->JArray_JianKind()[j]), ArrayWJians({c->NUM_W()}),
      ArrayDJians({c->NUM_D()}), ArrayWDJians({c->NUM_W(), c->NUM_D()})
{
}

// Reads the calendar's week × day × gap table, so it is valid only after buildWeekDayObjects.
TWDJian *TJian::WDItem(int w, int d) const { return Calen->FArrayWDJians(w, d, Index); }

// The segment's half comes from SEGArray_K. The segment adds itself to that half's Segments in
// index order.
TSegment::TSegment(TCalen *c, int seg)
    : Calen(c), Index(std::int8_t(seg)), Kob(c->FArrayKobs[c->SEGArray_K()[seg]]),
      HSection(c->SEGArray_HSection()[seg]), NOH(std::uint8_t(HSection.CalcLength())),
      作息SUM(c->DH作息表().SumOfHSection(HSection)), ArrayWSegments({c->NUM_W()}), ArrayDSegments({c->NUM_D()}),
      ArrayWDSegments({c->NUM_W(), c->NUM_D()})
{
    Kob->Segments.push_back(this);
}

// Segment and stage must already exist; Kob is taken from the segment. A segment keeps one
// segmenta slot per stage, so a later segmenta of the same segment and stage overwrites the
// earlier slot.
TSegmenta::TSegmenta(TCalen *c, int i)
    : Calen(c), Index(std::int8_t(i)), Segment(c->FArraySegments[c->SEGAArray_SEG()[i]]),
      Stage(c->FArrayStages[c->SEGAArray_S()[i]]), Kob(Segment->Kob), HSection(c->SEGAArray_HSection()[i]),
      NOH(std::uint8_t(HSection.CalcLength())), 作息SUM(c->DH作息表().SumOfHSection(HSection)),
      ArrayWSegmentas({c->NUM_W()}), ArrayDSegmentas({c->NUM_D()}), ArrayWDSegmentas({c->NUM_W(), c->NUM_D()})
{
    Segment->ArraySegmentas[Stage->S] = this;
    Kob->Segmentas.push_back(this);
    Stage->Segmentas.push_back(this);
}

// The first period has no gap before it and the last (h == NUM_J(), since NUM_J() is NUM_H() - 1)
// none after. IndexInStage is the offset in the stage section, for example h = 5 in a stage
// starting at 3 gives 2.
THour::THour(TCalen *c, int h)
    : Calen(c), Index(std::int8_t(h)), Kob(c->FArrayKobs[c->HArray_K()[h]]), Stage(c->FArrayStages[c->HArray_S()[h]]),
      Jian前(h > 0 ? c->FArrayJians[h - 1] : nullptr), Jian后(h < c->NUM_J() ? c->FArrayJians[h] : nullptr),
      IndexInStage(std::int8_t(h - Stage->HSection.Start)), Segment(c->FArraySegments[c->HArray_SEG()[h]]),
      Segmenta(c->FArraySegmentas[c->HArray_SEGA()[h]]), 作息SUM(c->DH作息表().SumOfH(h)),
      ArrayWHours({c->NUM_W()}), ArrayDHours({c->NUM_D()}), ArrayWDHours({c->NUM_W(), c->NUM_D()})
{
    // Grade 2 needs h in both the good and the best lists. A period listed only as best gets grade
    // 0.
    const bool good = c->GH12Array_Indexs()[1].Contains(std::int8_t(h));
    const bool best = c->GH12Array_Indexs()[2].Contains(std::int8_t(h));
    GH = GHType(good ? (best ? 2 : 1) : 0);
    师同嫌 = c->HIndexs师同嫌().Contains(std::int8_t(h));
    Kob->Hours.push_back(this);
    Stage->Hours.push_back(this);
    // Each period fills the gap on either side, so after all periods are built every gap knows
    // both its neighbours.
    if (Jian前)
        Jian前->Hour后 = this;
    if (Jian后)
        Jian后->Hour前 = this;
    Segment->Hours.push_back(this);
    Segmenta->Hours.push_back(this);
    // List 1 holds grade 1 and grade 2 periods, list 2 only grade 2, each in period order.
    if (GH >= 1)
        c->FGH12Array_Hours[1].push_back(this);
    if (GH == 2)
        c->FGH12Array_Hours[2].push_back(this);
    if (师同嫌)
        c->FHours师同嫌.push_back(this);
}

// ---- Week combinations ---------------------------------------------------------------

TWDay::TWDay(TWeek *week, TDay *day)
    : Week(week), Day(day), ArrayWDSegments({week->Calen->NUM_SEG()}), ArrayWDSegmentas({week->Calen->NUM_SEGA()}),
      ArrayWDHours({week->Calen->NUM_H()}), ArrayWDJians({week->Calen->NUM_J()})
{
    // Registers in both directions so that week → day and day → week lookups return the same
    // object.
    week->ArrayWDays[day->Index] = this;
    day->ArrayWDays[week->Index] = this;
}

TWKob::TWKob(TWeek *week, TKob *kob) : Week(week), Kob(kob), ArrayWDKobs({week->Calen->NUM_D()})
{
    week->ArrayWKobs[kob->K] = this;
    kob->ArrayWKobs[week->Index] = this;
}

TWQob::TWQob(TWeek *week, TQob *qob)
    : Week(week), Qob(qob), ArrayWDStages({week->Calen->NUM_D()}), ArrayWDQobs({week->Calen->NUM_D()})
{
    week->ArrayWQobs[qob->Q] = this;
    qob->ArrayWQobs[week->Index] = this;
}

// Reads week->ArrayWKobs, so the week's halves must be built before its stages.
TWStage::TWStage(TWeek *week, TStage *stage)
    : Week(week), Stage(stage), WKob(week->ArrayWKobs[stage->Kob->K]), ArrayWDStages({week->Calen->NUM_D()})
{
    week->ArrayWStages[stage->S] = this;
    stage->ArrayWStages[week->Index] = this;
    WKob->ArrayWStages[stage->S] = this;
    WKob->WStages.push_back(this);
}

// The week keeps the noon and evening gap objects directly and collects the big gaps into a list;
// other kinds are only indexed.
TWJian::TWJian(TWeek *week, TJian *jian) : Week(week), Jian(jian), ArrayWDJians({week->Calen->NUM_D()})
{
    week->ArrayWJians[jian->Index] = this;
    jian->ArrayWJians[week->Index] = this;
    switch (jian->Kind) {
    case TJianKind::jk午间: week->WJian午间 = this; break;
    case TJianKind::jk晚间: week->WJian晚间 = this; break;
    case TJianKind::jk大间: week->WJians大间.push_back(this); break;
    default: break;
    }
}

TWSegment::TWSegment(TWeek *week, TSegment *segment)
    : Week(week), Segment(segment), WKob(week->ArrayWKobs[segment->Kob->K]),
      ArrayWDSegments({week->Calen->NUM_D()})
{
    week->ArrayWSegments[segment->Index] = this;
    segment->ArrayWSegments[week->Index] = this;
    WKob->WSegments.push_back(this);
}

// Relies on the stage's and the segment's per-week arrays already holding this week's objects, so
// TWStage and TWSegment come first.
TWSegmenta::TWSegmenta(TWeek *week, TSegmenta *sega)
    : Week(week), Segmenta(sega), WStage(sega->Stage->ArrayWStages[week->Index]), WKob(WStage->WKob),
      WSegment(sega->Segment->ArrayWSegments[week->Index]), ArrayWDSegmentas({week->Calen->NUM_D()})
{
    week->ArrayWSegmentas[sega->Index] = this;
    sega->ArrayWSegmentas[week->Index] = this;
    WSegment->ArrayWSegmentas[sega->Stage->S] = this;
    WStage->WSegmentas.push_back(this);
    WKob->WSegmentas.push_back(this);
}

// Every per-week object it links to (half, stage, gaps, segment, segmenta) must exist for this
// week before the period is built.
TWHour::TWHour(TWeek *week, THour *hour)
    : Week(week), Hour(hour), WKob(week->ArrayWKobs[hour->Kob->K]), WStage(week->ArrayWStages[hour->Stage->S]),
      WJian前(hour->Jian前 ? week->ArrayWJians[hour->Jian前->Index] : nullptr),
      WJian后(hour->Jian后 ? week->ArrayWJians[hour->Jian后->Index] : nullptr),
      WSegment(week->ArrayWSegments[hour->Segment->Index]), WSegmenta(week->ArrayWSegmentas[hour->Segmenta->Index]),
      ArrayWDHours({week->Calen->NUM_D()})
{
    week->ArrayWHours[hour->Index] = this;
    hour->ArrayWHours[week->Index] = this;
    WKob->WHours.push_back(this);
    WStage->WHours.push_back(this);
    WSegment->WHours.push_back(this);
    WSegmenta->WHours.push_back(this);
    if (WJian前)
        WJian前->WHour后 = this;
    if (WJian后)
        WJian后->WHour前 = this;
}

// No range check: Hour->Index + offset must lie in 0..NUM_H()-1, which the array only asserts.
TWHour *TWHour::GetNeighbor(int offset) const { return Week->ArrayWHours[Hour->Index + offset]; }

// ---- Day combinations ----------------------------------------------------------------

TDKob::TDKob(TDay *day, TKob *kob)
    : Day(day), Kob(kob), 作息SUM(day->Calen->DH作息表().SumOfD(day->Index, kob->HSection)),
      ArrayWDKobs({day->Calen->NUM_W()})
{
    // Registers under the half's key in the day and under the day's index in the half.
    day->ArrayDKobs[kob->K] = this;
    kob->ArrayDKobs[day->Index] = this;
}

// HSection is this kind's period range on this day, taken from the day × kind table; NOH is its
// length.
TDQob::TDQob(TDay *day, TQob *qob)
    : Day(day), Qob(qob), HSection(day->Calen->DAQArray_HSection()[day->Index][qob->Q]),
      NOH(std::int8_t(HSection.CalcLength())), 作息SUM(day->Calen->DH作息表().SumOfD(day->Index, HSection)),
      ArrayWDQobs({day->Calen->NUM_W()})
{
    day->ArrayDQobs[qob->Q] = this;
    qob->ArrayDQobs[day->Index] = this;
}

// The lesson kind of this stage on this day comes from DASArray_Q. DKob and DQob must already
// exist, since the day-stage registers itself in the kind, half and day-kind.
TDStage::TDStage(TDay *day, TStage *stage)
    : Day(day), Stage(stage), Qob(day->Calen->FArrayQobs[day->Calen->DASArray_Q()[day->Index][stage->S]]),
      DKob(day->ArrayDKobs[stage->Kob->K]), DQob(Qob->ArrayDQobs[day->Index]),
      作息SUM(day->Calen->DH作息表().SumOfD(day->Index, stage->HSection)), ArrayWDStages({day->Calen->NUM_W()})
{
    day->ArrayDStages[stage->S] = this;
    stage->ArrayDStages[day->Index] = this;
    Qob->ArrayDStages[day->Index][stage->S] = this;
    DKob->ArrayDStages[stage->S] = this;
    DQob->ArrayDStages[stage->S] = this;
    Qob->DStages.push_back(this);
    DKob->DStages.push_back(this);
    DQob->DStages.push_back(this);
}

// The day keeps the noon and evening gap objects directly and lists the big gaps, like TWJian does
// per week.
TDJian::TDJian(TDay *day, TJian *jian) : Day(day), Jian(jian), ArrayWDJians({day->Calen->NUM_W()})
{
    day->ArrayDJians[jian->Index] = this;
    jian->ArrayDJians[day->Index] = this;
    switch (jian->Kind) {
    case TJianKind::jk午间: day->DJian午间 = this; break;
    case TJianKind::jk晚间: day->DJian晚间 = this; break;
    case TJianKind::jk大间: day->DJians大间.push_back(this); break;
    default: break;
    }
}

// DHour前 and DHour后 are set by the TDHour constructors, so this is valid only after all day
// periods are built.
bool TDJian::前后课时皆Work() const { return DHour前->Work() && DHour后->Work(); }

// Needs the day's half object, so day halves are built before day segments.
TDSegment::TDSegment(TDay *day, TSegment *segment)
    : Day(day), Segment(segment), DKob(day->ArrayDKobs[segment->Kob->K]),
      作息SUM(day->Calen->DH作息表().SumOfD(day->Index, segment->HSection)), ArrayWDSegments({day->Calen->NUM_W()})
{
    day->ArrayDSegments[segment->Index] = this;
    segment->ArrayDSegments[day->Index] = this;
    DKob->DSegments.push_back(this);
}

// Kind, half and day-kind are taken through the day-stage, so the TDStage for the segmenta's stage
// must exist.
TDSegmenta::TDSegmenta(TDay *day, TSegmenta *sega)
    : Day(day), Segmenta(sega), DStage(day->ArrayDStages[sega->Stage->S]), Qob(DStage->Qob), DKob(DStage->DKob),
      DQob(DStage->DQob), DSegment(day->ArrayDSegments[sega->Segment->Index]),
      作息SUM(day->Calen->DH作息表().SumOfD(day->Index, sega->HSection)), ArrayWDSegmentas({day->Calen->NUM_W()})
{
    day->ArrayDSegmentas[sega->Index] = this;
    sega->ArrayDSegmentas[day->Index] = this;
    DSegment->ArrayDSegmenta[sega->Stage->S] = this;
    DStage->DSegmentas.push_back(this);
    Qob->DSegmentas.push_back(this);
    DKob->DSegmentas.push_back(this);
    DQob->DSegmentas.push_back(this);
}

// The lesson kind of this period on this day comes from DAHArray_Q, and its work/rest state from
// the day × period table. The period joins the calendar's work or rest list by Work().
TDHour::TDHour(TDay *day, THour *hour)
    : Day(day), Hour(hour), Qob(day->Calen->FArrayQobs[day->Calen->DAHArray_Q()(day->Index, hour->Index)]),
      DKob(day->ArrayDKobs[hour->Kob->K]), DQob(Qob->ArrayDQobs[day->Index]), DStage(day->ArrayDStages[hour->Stage->S]),
      DJian前(hour->Jian前 ? day->ArrayDJians[hour->Jian前->Index] : nullptr),
      DJian后(hour->Jian后 ? day->ArrayDJians[hour->Jian后->Index] : nullptr),
      DSegment(day->ArrayDSegments[hour->Segment->Index]), DSegmenta(day->ArrayDSegmentas[hour->Segmenta->Index]),
      Code(GetCode()), 作息(day->Calen->DH作息表().at(day->Index, hour->Index)), ArrayWDHours({day->Calen->NUM_W()})
{
    TCalen *c = day->Calen;
    day->ArrayDHours[hour->Index] = this;
    hour->ArrayDHours[day->Index] = this;
    (Work() ? c->FWorkDHours : c->FRestDHours).push_back(this);
    Qob->DHours.push_back(this);
    DKob->DHours.push_back(this);
    DQob->DHours.push_back(this);
    DStage->DHours.push_back(this);
    DSegment->DHours.push_back(this);
    DSegmenta->DHours.push_back(this);
    // Only regular and make-up periods join the per-grade and morning/afternoon lists;
    // buildTypicalTimapDH reads the grade lists.
    if (Qob->Q == QType::正 || Qob->Q == QType::补) {
        if (hour->GH >= 1)
            Qob->GH12Array_DHours[1].push_back(this);
        if (hour->GH == 2)
            Qob->GH12Array_DHours[2].push_back(this);
        if (hour->Stage->S == SType::A || hour->Stage->S == SType::P)
            Qob->APArray_DHours[hour->Stage->S].push_back(this);
    }
    if (DJian前)
        DJian前->DHour后 = this;
    if (DJian后)
        DJian后->DHour前 = this;
}

int TDHour::dayIndex() const { return Day->Index; }
int TDHour::hourIndex() const { return Hour->Index; }

// ---- Week × day combinations -----------------------------------------------------------

TWDKob::TWDKob(TWDay *wday, TKob *kob)
    : Week(wday->Week), Day(wday->Day), Kob(kob), WDay(wday), WKob(Week->ArrayWKobs[kob->K]),
      DKob(Day->ArrayDKobs[kob->K])
{
    // Reachable from six owners: week by day and half, day by week and half, half by week and day,
    // and from the week-day, week-half and day-half.
    const int w = Week->Index, d = Day->Index;
    Week->ArrayWDKobs[d][kob->K] = this;
    Day->ArrayWDKobs[w][kob->K] = this;
    kob->ArrayWDKobs(w, d) = this;
    WDay->ArrayWDKobs[kob->K] = this;
    WKob->ArrayWDKobs[d] = this;
    DKob->ArrayWDKobs[w] = this;
}

TWDQob::TWDQob(TWDay *wday, TQob *qob)
    : Week(wday->Week), Day(wday->Day), Qob(qob), WDay(wday), WQob(Week->ArrayWQobs[qob->Q]),
      DQob(Day->ArrayDQobs[qob->Q])
{
    const int w = Week->Index, d = Day->Index;
    Week->ArrayWDQobs[d][qob->Q] = this;
    Day->ArrayWDQobs[w][qob->Q] = this;
    qob->ArrayWDQobs(w, d) = this;
    WDay->ArrayWDQobs[qob->Q] = this;
    WQob->ArrayWDQobs[d] = this;
    DQob->ArrayWDQobs[w] = this;
}

// WQob and WDQob follow the day's lesson kind for this stage, read through DStage. They are null
// in the initialiser list and resolved in the body.
TWDStage::TWDStage(TWDay *wday, TStage *stage)
    : Week(wday->Week), Day(wday->Day), Stage(stage), WDay(wday), WQob(nullptr), WStage(Week->ArrayWStages[stage->S]),
      DStage(Day->ArrayDStages[stage->S]), WDKob(wday->ArrayWDKobs[stage->Kob->K]), WDQob(nullptr)
{
    const int w = Week->Index, d = Day->Index;
    const SType s = stage->S;
    WQob = Week->ArrayWQobs[DStage->Qob->Q];
    WDQob = WQob->ArrayWDQobs[d];
    Week->ArrayWDStages[d][s] = this;
    Day->ArrayWDStages[w][s] = this;
    stage->ArrayWDStages(w, d) = this;
    WDay->ArrayWDStages[s] = this;
    WStage->ArrayWDStages[d] = this;
    DStage->ArrayWDStages[w] = this;
    WQob->ArrayWDStages[d][s] = this;
    WDQob->ArrayWDStages[s] = this;
    WDKob->ArrayWDStages[s] = this;
    WQob->WDStages.push_back(this);
    WDKob->WDStages.push_back(this);
    WDQob->WDStages.push_back(this);
}

// Noon and evening gaps share the week-day's two-slot array keyed by kind; big gaps are listed.
TWDJian::TWDJian(TWDay *wday, TJian *jian)
    : Week(wday->Week), Day(wday->Day), Jian(jian), WDay(wday), WJian(Week->ArrayWJians[jian->Index]),
      DJian(Day->ArrayDJians[jian->Index])
{
    const int w = Week->Index, d = Day->Index, j = jian->Index;
    Week->ArrayWDJians(d, j) = this;
    Day->ArrayWDJians(w, j) = this;
    jian->ArrayWDJians(w, d) = this;
    WDay->ArrayWDJians[j] = this;
    WJian->ArrayWDJians[d] = this;
    DJian->ArrayWDJians[w] = this;
    switch (jian->Kind) {
    case TJianKind::jk午间:
    case TJianKind::jk晚间: WDay->WDJian午晚间Array[jian->Kind] = this; break;
    case TJianKind::jk大间: WDay->WDJians大间.push_back(this); break;
    default: break;
    }
}

TWDSegment::TWDSegment(TWDay *wday, TSegment *segment)
    : Week(wday->Week), Day(wday->Day), Segment(segment), WDay(wday), WSegment(Week->ArrayWSegments[segment->Index]),
      DSegment(Day->ArrayDSegments[segment->Index]), WDKob(wday->ArrayWDKobs[segment->Kob->K])
{
    const int w = Week->Index, d = Day->Index, i = segment->Index;
    Week->ArrayWDSegments(d, i) = this;
    Day->ArrayWDSegments(w, i) = this;
    segment->ArrayWDSegments(w, d) = this;
    WDay->ArrayWDSegments[i] = this;
    WSegment->ArrayWDSegments[d] = this;
    DSegment->ArrayWDSegments[w] = this;
    WDKob->WDSegments.push_back(this);
}

TWDSegmenta::TWDSegmenta(TWDay *wday, TSegmenta *sega)
    : Week(wday->Week), Day(wday->Day), Segmenta(sega), WDay(wday), WSegmenta(Week->ArrayWSegmentas[sega->Index]),
      DSegmenta(Day->ArrayDSegmentas[sega->Index]), WQob(Week->ArrayWQobs[DSegmenta->Qob->Q]),
      WDQob(wday->ArrayWDQobs[DSegmenta->Qob->Q]), WDKob(wday->ArrayWDKobs[sega->Kob->K]),
      WDStage(wday->ArrayWDStages[sega->Stage->S]), WDSegment(wday->ArrayWDSegments[sega->Segment->Index])
{
    const int w = Week->Index, d = Day->Index, i = sega->Index;
    Week->ArrayWDSegmentas(d, i) = this;
    Day->ArrayWDSegmentas(w, i) = this;
    sega->ArrayWDSegmentas(w, d) = this;
    WDay->ArrayWDSegmentas[i] = this;
    WSegmenta->ArrayWDSegmentas[d] = this;
    DSegmenta->ArrayWDSegmentas[w] = this;
    WDSegment->ArrayWDSegmenta[sega->Stage->S] = this;
    WQob->WDSegmentas.push_back(this);
    WDKob->WDSegmentas.push_back(this);
    WDQob->WDSegmentas.push_back(this);
    WDStage->WDSegmentas.push_back(this);
}

// Needs every week-day object of this week and day (half, kind, stage, gaps, segment, segmenta) to
// be built already.
TWDHour::TWDHour(TWDay *wday, THour *hour)
    : Week(wday->Week), Day(wday->Day), Hour(hour), WDay(wday), WHour(Week->ArrayWHours[hour->Index]),
      DHour(Day->ArrayDHours[hour->Index]), WQob(Week->ArrayWQobs[DHour->Qob->Q]),
      WDQob(wday->ArrayWDQobs[DHour->Qob->Q]), WDKob(wday->ArrayWDKobs[hour->Kob->K]),
      WDStage(wday->ArrayWDStages[hour->Stage->S]),
      WDJian前(hour->Jian前 ? wday->ArrayWDJians[hour->Jian前->Index] : nullptr),
      WDJian后(hour->Jian后 ? wday->ArrayWDJians[hour->Jian后->Index] : nullptr),
      WDSegment(wday->ArrayWDSegments[hour->Segment->Index]), WDSegmenta(wday->ArrayWDSegmentas[hour->Segmenta->Index])
{
    const int w = Week->Index, d = Day->Index, h = hour->Index;
    Week->ArrayWDHours(d, h) = this;
    Day->ArrayWDHours(w, h) = this;
    hour->ArrayWDHours(w, d) = this;
    WDay->ArrayWDHours[h] = this;
    WHour->ArrayWDHours[d] = this;
    DHour->ArrayWDHours[w] = this;
    WQob->WDHours.push_back(this);
    WDKob->WDHours.push_back(this);
    WDQob->WDHours.push_back(this);
    WDStage->WDHours.push_back(this);
    WDSegment->WDHours.push_back(this);
    WDSegmenta->WDHours.push_back(this);
    if (WDJian前)
        WDJian前->WDHour后 = this;
    if (WDJian后)
        WDJian后->WDHour前 = this;
}

// ---- Class-level lookups ------------------------------------------------------------------

TWeek *TWeek::GetItem(int w) { return calenOrRaise("TWeek.GetItem").FArrayWeeks[w]; }
// Each lookup raises with its own name when no calendar is current and does not check the indexes.
THour *THour::GetItem(int h) { return calenOrRaise("THour.GetItem").FArrayHours[h]; }
TDHour *TDHour::GetItem(int d, int h) { return calenOrRaise("TDHour.GetItem").FArrayDHours(d, h); }
TWDay *TWDay::Get(int w, int d) { return calenOrRaise("TWDay.Get").FArrayWDays(w, d); }
TWDKob *TWDKob::Get(int w, int d, KType k) { return calenOrRaise("TWDKob.Get").FArrayWDKobs(w, d)[k]; }

// GetNext returns null at the last period and GetPrior at the first, so a walk stops at the day's
// edges.
bool THour::IsLast() const { return Index == Calen->NUM_H() - 1; }
THour *THour::GetNext() const { return IsLast() ? nullptr : Calen->FArrayHours[Index + 1]; }
THour *THour::GetPrior() const { return IsFirst() ? nullptr : Calen->FArrayHours[Index - 1]; }

// No range check: Hour->Index + offset must stay inside the day's periods.
TDHour *TDHour::GetAnother_AddHourDiff(int offset) const { return Day->ArrayDHours[Hour->Index + offset]; }

// Inverse of GetDiff_SubtractAnother. From (day 3, period 5) a diff of (1, 2) reaches (2, 3), and
// (3, 5) minus (2, 3) gives back (1, 2).
TDHour *TDHour::GetAnother_SubtractDiff(TDH diff) const
{
    return Day->Calen->FArrayDHours(Day->Index - diff.d, Hour->Index - diff.h);
}

TDH TDHour::GetDiff_SubtractAnother(const TDHour *other) const
{
    return TDH::Create(Day->Index - other->Day->Index, Hour->Index - other->Hour->Index);
}

// ---- The calendar ---------------------------------------------------------------------------

namespace {

// The record must have been through every Decide… step: the build indexes
// its tables by period, gap, segment and day without further checks.
bool recordIsComplete(const TTimaking &t)
{
    using namespace calen_limits;
    // D days, H periods, J gaps, SEG segments and SEGA segmentas as the record states them; every
    // later check compares table sizes with these.
    const int D = t.Fddnum, H = t.F一天节数Total, SEG = t.FNUM_SEG, SEGA = t.FNUM_SEGA;
    // One or two weeks, day and period counts inside the limits, exactly H - 1 gaps, at least one
    // segment, and between SEG and H segmentas.
    if ((t.F周数 != 1 && t.F周数 != 2) || D < 1 || D > MaxDays || H < MinMorningHours + MinAfternoonHours
        || H > MaxDayHours || t.FNUM_J != H - 1 || SEG < 1 || SEGA < SEG || SEGA > H)
        return false;
    // Per-day tables need D entries, and the day × period tables exactly D × H.
    if (t.FDayIDArray.Length() != D || t.FDayTitleArray.Length() != D || t.FDAP正补表.DArray_APA.Length() != D
        || t.FDASArray_Q.Length() != D || t.FDAQArray_HSection.Length() != D || t.FDAQArray_Checked.Length() != D
        || t.FDAHArray_Q.dims() != std::array<int, 2>{D, H} || t.FDH作息表.DAHArray.dims() != std::array<int, 2>{D, H})
        return false;
    // Per-period tables need H entries, gap kinds H - 1, per-segment tables SEG, and per-segmenta
    // tables SEGA.
    if (t.FHArray_K.Length() != H || t.FHArray_S.Length() != H || t.FHArray_SEG.Length() != H
        || t.FHArray_SEGA.Length() != H || t.FJArray_JianKind.Length() != H - 1 || t.FSEGArray_K.Length() != SEG
        || t.FSEGArray_HSection.Length() != SEG || t.FSEGAArray_K.Length() != SEGA || t.FSEGAArray_SEG.Length() != SEGA
        || t.FSEGAArray_S.Length() != SEGA || t.FSEGAArray_HSection.Length() != SEGA)
        return false;
    // Each period's segment and segmenta index must name an existing object, since THour
    // dereferences them directly.
    for (int h = 0; h < H; ++h)
        if (t.FHArray_SEG[h] < 0 || t.FHArray_SEG[h] >= SEG || t.FHArray_SEGA[h] < 0 || t.FHArray_SEGA[h] >= SEGA)
            return false;
    // Each segmenta must point to an existing segment and an enabled stage, since TSegmenta
    // dereferences both.
    for (int i = 0; i < SEGA; ++i)
        if (t.FSEGAArray_SEG[i] < 0 || t.FSEGAArray_SEG[i] >= SEG || !t.FSArray_Checked[t.FSEGAArray_S[i]])
            return false;
    // Every period's stage and lesson kind must have objects to link to.
    for (int d = 0; d < D; ++d) {
        // A period needs its stage enabled, its lesson kind enabled, and that kind checked for the
        // day; otherwise TDHour would follow null pointers.
        for (int h = 0; h < H; ++h) {
            const QType q = t.FDAHArray_Q(d, h);
            if (!t.FSArray_Checked[t.FHArray_S[h]] || !t.FQArray_Checked[q] || !t.FDAQArray_Checked[d][q])
                return false;
        }
        // Each enabled stage's lesson kind on each day must be enabled, because TDStage looks up
        // that kind object.
        for (SType s : kStages)
            if (t.FSArray_Checked[s] && !t.FQArray_Checked[t.FDASArray_Q[d][s]])
                return false;
    }
    // Good, best and 师同嫌 period lists may only name periods 0..H-1.
    for (int gh = 1; gh <= 2; ++gh)
        for (std::int8_t h : t.FGH12Array_Indexs[gh])
            if (h < 0 || h >= H)
                return false;
    for (std::int8_t h : t.FHIndexs师同嫌)
        if (h < 0 || h >= H)
            return false;
    return true;
}

} // namespace

// Raises "TCalen.Create" when there is no current task or the record is incomplete. The calendar
// is registered before building and unregistered if building throws, so the task never keeps a
// half-built calendar.
TCalen::TCalen(const TTimaking &record) : m(record)
{
    TInstBase *task = currentTask();
    if (!task || !recordIsComplete(m))
        raise("TCalen.Create");
    task->FCalen = this;
    try {
        build();
    } catch (...) {
        if (task->FCalen == this)
            task->FCalen = nullptr;
        throw;
    }
}

// Clears the task's pointer only if it still points here, so destroying a replaced calendar leaves
// the newer one registered.
TCalen::~TCalen()
{
    // Everything is owned by the store and freed with it; the objects only
    // point at each other, so no unlinking is needed first.
    TInstBase *task = currentTask();
    if (task && task->FCalen == this)
        task->FCalen = nullptr;
}

// The work-day and rest-day counters are zeroed before buildAxisObjects, because the TDay
// constructors increment them.
void TCalen::build()
{
    F作息SUM = m.FDH作息表.SumOfAll();
    F一周有作天数 = 0;
    F一周有息天数 = 0;
    sizeTables();
    FStore = std::make_unique<Store>();
    // Each class links to classes built before it, so the order is fixed.
    buildAxisObjects();
    buildWeekObjects();
    buildDayObjects();
    buildWeekDayObjects();
    buildTypicalTimapDHs();
    measureSegmentas();
}

// Every lookup table gets the record's counts. Their slots start null, and kind and stage slots
// stay null for kinds and stages that are not enabled.
void TCalen::sizeTables()
{
    const int W = NUM_W(), D = NUM_D(), H = NUM_H(), J = NUM_J(), SEG = NUM_SEG(), SEGA = NUM_SEGA();
    FArrayWeeks = TWArray<TWeek *>({W});
    FArrayDays = TDArray<TDay *>({D});
    FArraySegments = TSEGArray<TSegment *>({SEG});
    FArraySegmentas = TSEGAArray<TSegmenta *>({SEGA});
    FArrayHours = THArray<THour *>({H});
    FArrayJians = TJArray<TJian *>({J});
    FArrayWDays = TWArray<TDArray<TWDay *>>({W, D});
    FArrayWKobs = TWArray<TKArray<TWKob *>>({W});
    FArrayWQobs = TWArray<TQArray<TWQob *>>({W});
    FArrayWStages = TWArray<TSArray<TWStage *>>({W});
    FArrayWSegments = TWArray<TSEGArray<TWSegment *>>({W, SEG});
    FArrayWSegmentas = TWArray<TSEGAArray<TWSegmenta *>>({W, SEGA});
    FArrayWHours = TWArray<THArray<TWHour *>>({W, H});
    FArrayWJians = TWArray<TJArray<TWJian *>>({W, J});
    FArrayDKobs = TDArray<TKArray<TDKob *>>({D});
    FArrayDQobs = TDArray<TQArray<TDQob *>>({D});
    FArrayDStages = TDArray<TSArray<TDStage *>>({D});
    FArrayDSegments = TDArray<TSEGArray<TDSegment *>>({D, SEG});
    FArrayDSegmentas = TDArray<TSEGAArray<TDSegmenta *>>({D, SEGA});
    FArrayDHours = TDArray<THArray<TDHour *>>({D, H});
    FArrayDJians = TDArray<TJArray<TDJian *>>({D, J});
    FArrayWDKobs = TWArray<TDArray<TKArray<TWDKob *>>>({W, D});
    FArrayWDQobs = TWArray<TDArray<TQArray<TWDQob *>>>({W, D});
    FArrayWDStages = TWArray<TDArray<TSArray<TWDStage *>>>({W, D});
    FArrayWDSegments = TWArray<TDArray<TSEGArray<TWDSegment *>>>({W, D, SEG});
    FArrayWDSegmentas = TWArray<TDArray<TSEGAArray<TWDSegmenta *>>>({W, D, SEGA});
    FArrayWDHours = TWArray<TDArray<THArray<TWDHour *>>>({W, D, H});
    FArrayWDJians = TWArray<TDArray<TJArray<TWDJian *>>>({W, D, J});
}

// Weeks, days, halves, lesson kinds, stages, gaps, segments and periods.
void TCalen::buildAxisObjects()
{
    // The order matters: halves before stages, segments and stages before segmentas, and gaps,
    // segments and segmentas before periods, since each constructor links to the ones before it.
    const int W = NUM_W(), D = NUM_D(), H = NUM_H(), J = NUM_J(), SEG = NUM_SEG(), SEGA = NUM_SEGA();
    Store &s = *FStore;
    for (int w = 0; w < W; ++w)
        FArrayWeeks[w] = &s.weeks.emplace_back(this, w);
    for (int d = 0; d < D; ++d)
        FArrayDays[d] = &s.days.emplace_back(this, d, m.FDayTitleArray[d], m.FDayIDArray[d]);
    for (KType k : kHalves)
        FArrayKobs[k] = &s.kobs.emplace_back(this, k);
    // Only enabled lesson kinds and stages get objects; the other FArrayQobs and FArrayStages
    // slots stay null, and later builders test them.
    for (QType q : kKinds)
        if (m.FQArray_Checked[q])
            FArrayQobs[q] = &s.qobs.emplace_back(this, q);
    for (SType st : kStages)
        if (m.FSArray_Checked[st])
            FArrayStages[st] = &s.stages.emplace_back(this, st);
    for (int j = 0; j < J; ++j) {
        TJian *jian = &s.jians.emplace_back(this, j);
        FArrayJians[j] = jian;
        switch (jian->Kind) {
        case TJianKind::jk午间: FJian午间 = jian; break;
        case TJianKind::jk晚间: FJian晚间 = jian; break;
        case TJianKind::jk大间: FJians大间.push_back(jian); break;
        default: break;
        }
    }
    for (int i = 0; i < SEG; ++i)
        FArraySegments[i] = &s.segments.emplace_back(this, i);
    for (int i = 0; i < SEGA; ++i)
        FArraySegmentas[i] = &s.segmentas.emplace_back(this, i);
    for (int h = 0; h < H; ++h)
        FArrayHours[h] = &s.hours.emplace_back(this, h);
}

// Each week's days, halves, lesson kinds, stages, gaps, segments and periods.
void TCalen::buildWeekObjects()
{
    // Week halves come before week stages, stages and segments before segmentas, and everything
    // before week periods, matching each constructor's lookups.
    const int W = NUM_W(), D = NUM_D(), H = NUM_H(), J = NUM_J(), SEG = NUM_SEG(), SEGA = NUM_SEGA();
    Store &s = *FStore;
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            FArrayWDays(w, d) = &s.wdays.emplace_back(FArrayWeeks[w], FArrayDays[d]);
    for (int w = 0; w < W; ++w)
        for (KType k : kHalves)
            FArrayWKobs[w][k] = &s.wkobs.emplace_back(FArrayWeeks[w], FArrayKobs[k]);
    for (int w = 0; w < W; ++w)
        for (QType q : kKinds)
            if (FArrayQobs[q])
                FArrayWQobs[w][q] = &s.wqobs.emplace_back(FArrayWeeks[w], FArrayQobs[q]);
    for (int w = 0; w < W; ++w)
        for (SType st : kStages)
            if (FArrayStages[st])
                FArrayWStages[w][st] = &s.wstages.emplace_back(FArrayWeeks[w], FArrayStages[st]);
    for (int w = 0; w < W; ++w)
        for (int j = 0; j < J; ++j)
            FArrayWJians(w, j) = &s.wjians.emplace_back(FArrayWeeks[w], FArrayJians[j]);
    for (int w = 0; w < W; ++w)
        for (int i = 0; i < SEG; ++i)
            FArrayWSegments(w, i) = &s.wsegments.emplace_back(FArrayWeeks[w], FArraySegments[i]);
    for (int w = 0; w < W; ++w)
        for (int i = 0; i < SEGA; ++i)
            FArrayWSegmentas(w, i) = &s.wsegmentas.emplace_back(FArrayWeeks[w], FArraySegmentas[i]);
    for (int w = 0; w < W; ++w)
        for (int h = 0; h < H; ++h)
            FArrayWHours(w, h) = &s.whours.emplace_back(FArrayWeeks[w], FArrayHours[h]);
}

// Each day's halves, lesson kinds, stages, gaps, segments and periods.
void TCalen::buildDayObjects()
{
    // Day halves and day kinds come before day stages, and gaps, segments and segmentas before
    // periods. A day-kind exists only when the kind is enabled and checked for that day.
    const int D = NUM_D(), H = NUM_H(), J = NUM_J(), SEG = NUM_SEG(), SEGA = NUM_SEGA();
    Store &s = *FStore;
    for (int d = 0; d < D; ++d)
        for (KType k : kHalves)
            FArrayDKobs[d][k] = &s.dkobs.emplace_back(FArrayDays[d], FArrayKobs[k]);
    for (int d = 0; d < D; ++d)
        for (QType q : kKinds)
            if (FArrayQobs[q] && m.FDAQArray_Checked[d][q])
                FArrayDQobs[d][q] = &s.dqobs.emplace_back(FArrayDays[d], FArrayQobs[q]);
    for (int d = 0; d < D; ++d)
        for (SType st : kStages)
            if (FArrayStages[st])
                FArrayDStages[d][st] = &s.dstages.emplace_back(FArrayDays[d], FArrayStages[st]);
    for (int d = 0; d < D; ++d)
        for (int j = 0; j < J; ++j)
            FArrayDJians(d, j) = &s.djians.emplace_back(FArrayDays[d], FArrayJians[j]);
    for (int d = 0; d < D; ++d)
        for (int i = 0; i < SEG; ++i)
            FArrayDSegments(d, i) = &s.dsegments.emplace_back(FArrayDays[d], FArraySegments[i]);
    for (int d = 0; d < D; ++d)
        for (int i = 0; i < SEGA; ++i)
            FArrayDSegmentas(d, i) = &s.dsegmentas.emplace_back(FArrayDays[d], FArraySegmentas[i]);
    for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h)
            FArrayDHours(d, h) = &s.dhours.emplace_back(FArrayDays[d], FArrayHours[h]);
}

// The same for each day of each week.
void TCalen::buildWeekDayObjects()
{
    // The week-day halves and kinds come before the week-day stages, segments before segmentas,
    // and everything before the week-day periods.
    const int W = NUM_W(), D = NUM_D(), H = NUM_H(), J = NUM_J(), SEG = NUM_SEG(), SEGA = NUM_SEGA();
    Store &s = *FStore;
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (KType k : kHalves)
                FArrayWDKobs(w, d)[k] = &s.wdkobs.emplace_back(FArrayWDays(w, d), FArrayKobs[k]);
    // A week-day kind is made exactly where the day-kind for the same day exists.
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (QType q : kKinds)
                if (FArrayDQobs[d][q])
                    FArrayWDQobs(w, d)[q] = &s.wdqobs.emplace_back(FArrayWDays(w, d), FArrayQobs[q]);
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (SType st : kStages)
                if (FArrayStages[st])
                    FArrayWDStages(w, d)[st] = &s.wdstages.emplace_back(FArrayWDays(w, d), FArrayStages[st]);
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (int j = 0; j < J; ++j)
                FArrayWDJians(w, d, j) = &s.wdjians.emplace_back(FArrayWDays(w, d), FArrayJians[j]);
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (int i = 0; i < SEG; ++i)
                FArrayWDSegments(w, d, i) = &s.wdsegments.emplace_back(FArrayWDays(w, d), FArraySegments[i]);
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (int i = 0; i < SEGA; ++i)
                FArrayWDSegmentas(w, d, i) = &s.wdsegmentas.emplace_back(FArrayWDays(w, d), FArraySegmentas[i]);
    for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
            for (int h = 0; h < H; ++h)
                FArrayWDHours(w, d, h) = &s.wdhours.emplace_back(FArrayWDays(w, d), FArrayHours[h]);
}

// The most periods a segment holds: in the whole day, the morning and the afternoon.
void TCalen::measureSegmentas()
{
    FSEGANOHMax = 0;
    for (TSegmenta *sa : FArraySegmentas)
        FSEGANOHMax = std::max<int>(FSEGANOHMax, sa->NOH);
    // Only the morning and afternoon stages are measured; a stage that is not enabled records 0.
    for (SType st : {SType::A, SType::P}) {
        int mx = 0;
        if (FArrayStages[st])
            for (TSegmenta *sa : FArrayStages[st]->Segmentas)
                mx = std::max<int>(mx, sa->NOH);
        FSEGANOHMaxAP[st] = mx;
    }
}

// Marks the work periods of kind q at grade gh. gh = 1 also covers grade 2 periods, since those
// are in list 1 too. Needs FArrayQobs[q] to exist.
TTimapDH TCalen::buildTypicalTimapDH(QType q, int gh) const
{
    TTimapDH map = TTimapDH::CreateNoAll(NUM_D(), NUM_H());
    for (TDHour *dh : FArrayQobs[q]->GH12Array_DHours[gh])
        if (dh->Work())
            map.CheckDH(dh->GetDH());
    return map;
}

// Regular is tested by its object and make-up by the record flag; both agree because lesson-kind
// objects are made exactly for enabled kinds. Only enabled kind and grade pairs get a map.
void TCalen::buildTypicalTimapDHs()
{
    FTypicalTimapDHs.clear();
    const bool has正 = FArrayQobs[QType::正] != nullptr;
    const bool has补 = m.FQArray_Checked[QType::补];
    if (has正 && m.FGH12Array_Checked[1])
        FTypicalTimapDHs[TTimapDHTYP::timapdhtyp正GH1] = buildTypicalTimapDH(QType::正, 1);
    if (has正 && m.FGH12Array_Checked[2])
        FTypicalTimapDHs[TTimapDHTYP::timapdhtyp正GH2] = buildTypicalTimapDH(QType::正, 2);
    if (has补 && m.FGH12Array_Checked[1])
        FTypicalTimapDHs[TTimapDHTYP::timapdhtyp补GH1] = buildTypicalTimapDH(QType::补, 1);
    if (has补 && m.FGH12Array_Checked[2])
        FTypicalTimapDHs[TTimapDHTYP::timapdhtyp补GH2] = buildTypicalTimapDH(QType::补, 2);
}

// Returns the first typical map equal to the given one, or timapdhtypNon when none matches or none
// was built.
TTimapDHTYP TCalen::CheckTimapDH_TYP(const TTimapDH &map) const
{
    // std::map walks the keys in declaration order: 正GH1, 正GH2, 补GH1, 补GH2.
    for (const auto &[key, typical] : FTypicalTimapDHs)
        if (typical.CheckSameTo(map))
            return key;
    return TTimapDHTYP::timapdhtypNon;
}

// Keeps the record copy and the day object in step, so SaveToJosn writes the new ID.
void TCalen::SetDayID(int d, QChar id)
{
    if (d < 0 || d >= NUM_D())
        raise("TCalen.SetDayID");
    m.FDayIDArray[d] = id;
    FArrayDays[d]->ID = id;
}

// A title that fails TTimaking::IsStorableDayTitle is refused before anything changes.
void TCalen::SetDayTitle(int d, const QString &title)
{
    if (d < 0 || d >= NUM_D() || !TTimaking::IsStorableDayTitle(title))
        raise("TCalen.SetDayTitle");
    m.FDayTitleArray[d] = title;
    FArrayDays[d]->Title = title;
}

bool TCalen::CheckWork_DH(int d, int h) const { return FArrayDHours(d, h)->Work(); }

// Counts the days for which TDay::Check全息 holds.
int TCalen::Get全息日数() const
{
    int n = 0;
    for (TDay *day : FArrayDays)
        if (day->Check全息())
            ++n;
    return n;
}

// Indexes of the days with at least one work period, in day order.
QList<std::int8_t> TCalen::GetWorkDayArray() const
{
    QList<std::int8_t> r;
    for (TDay *day : FArrayDays)
        if (day->CheckWork())
            r.append(day->Index);
    return r;
}

QList<std::int8_t> TCalen::GetAllDayArray() const
{
    QList<std::int8_t> r;
    for (int d = 0; d < NUM_D(); ++d)
        r.append(std::int8_t(d));
    return r;
}

// Comma-joined IDs of the grade's periods; gh = 1 also lists grade 2 periods.
QString TCalen::GetSSOfGH12Hours(int gh) const
{
    QStringList ids;
    for (THour *h : FGH12Array_Hours[gh])
        ids.append(h->ID());
    return ids.join(u',');
}

QString TCalen::GetSSOfJIndexs大间() const
{
    QStringList ids;
    for (TJian *j : FJians大间)
        ids.append(j->ID());
    return ids.join(u',');
}

QString TCalen::GetSSOf师同嫌Hours() const
{
    QStringList ids;
    for (THour *h : FHours师同嫌)
        ids.append(h->ID());
    return ids.join(u',');
}

// True as soon as one of the day's periods is a work period.
bool TDay::CheckWork() const
{
    for (TDHour *dh : ArrayDHours)
        if (dh->Work())
            return true;
    return false;
}

// cell is left untouched when the kind is not checked for this day.
bool TDay::CheckQ(QType q, TDQob *&cell) const
{
    if (!QChecked(q))
        return false;
    cell = ArrayDQobs[q];
    return true;
}

// ---- JSON ------------------------------------------------------------------------------------

namespace {

// The key is appended to the routine name, so the error names the offending field.
[[noreturn]] void refuseKey(const QString &key) { raise(QStringLiteral("TCalen.CreateFromJosn.") + key); }

// An integer under the key, or the default when the key is absent; anything
// but a whole number inside [lo, hi] is refused.
int readInt(const QJsonObject &o, const QString &key, int absent, int lo, int hi)
{
    // An absent key returns the default without a range check, so callers that require a key test
    // contains themselves.
    if (!o.contains(key))
        return absent;
    const QJsonValue v = o.value(key);
    // Decimal text is accepted and range-checked by parseDecimal against the same limits.
    if (v.isString()) {
        // A count kept as decimal text reads the same.
        long long x = 0;
        if (!parseDecimal(v.toString(), lo, hi, x))
            refuseKey(key);
        return int(x);
    }
    if (!v.isDouble())
        refuseKey(key);
    const double x = v.toDouble();
    // Fractions, NaN and out-of-range values are refused, so 2.5 fails while 3.0 reads as 3.
    if (!(x == std::floor(x)) || x < lo || x > hi)
        refuseKey(key);
    return int(x);
}

// Absent reads as empty text, and a value of any other JSON type is refused.
QString readText(const QJsonObject &o, const QString &key)
{
    if (!o.contains(key))
        return QString();
    const QJsonValue v = o.value(key);
    if (!v.isString())
        refuseKey(key);
    return v.toString();
}

// An index list stored as comma text; every item must lie in [0, limit).
TArrayEx<std::int8_t> readIndexes(const QJsonObject &o, const QString &key, int limit)
{
    // Conversion errors become a refusal naming the key, and every index must lie in [0, limit).
    TArrayEx<std::int8_t> r;
    try {
        CommaTextToShortInts(readText(o, key), r);
    } catch (const ConvertError &) {
        refuseKey(key);
    }
    for (std::int8_t i : r)
        if (i < 0 || i >= limit)
            refuseKey(key);
    return r;
}

} // namespace

// Reads the record field by field, refusing bad values by key name, then runs the Decide steps.
// The record's full consistency is checked later by recordIsComplete in the TCalen constructor.
TTimaking TCalen::TimakingFromJosn(const QJsonObject &o)
{
    using namespace calen_limits;
    const QString k周数 = QStringLiteral("周数");
    // "周数" is preferred over "NXH"; when both are missing the value is 0. The day count defaults
    // to 7.
    const int nxh = o.contains(k周数) ? readInt(o, k周数, 0, 0, 2) : readInt(o, QStringLiteral("NXH"), 0, 0, 2);
    const int days = readInt(o, QStringLiteral("天数"), 7, 1, MaxDays);

    const QString idText = readText(o, QStringLiteral("DayIDs"));
    // Day IDs are either absent or exactly one character per day.
    if (!idText.isEmpty() && idText.size() != days)
        refuseKey(QStringLiteral("DayIDs"));
    const QString titleText = readText(o, QStringLiteral("DayTitles"));
    if (!titleText.isEmpty() && SplitByChar(titleText, u',').size() != days)
        refuseKey(QStringLiteral("DayTitles"));
    // The titles are rebuilt from the week count, day count and text, so their count and
    // storability are checked again on the result.
    TDArray<QString> titles = TDay::FNS_TO_TitleArray(nxh, days, titleText);
    if (titles.Length() != days)
        refuseKey(QStringLiteral("DayTitles"));
    for (const QString &title : titles)
        if (!TTimaking::IsStorableDayTitle(title))
            refuseKey(QStringLiteral("DayTitles"));
    TTimaking t = TTimaking::Create(nxh, days, TDay::FNS_TO_IDArray(nxh, days, idText), titles);

    const int M = readInt(o, QStringLiteral("早节数"), 0, 0, MaxStageHours);
    const int A = readInt(o, QStringLiteral("上午节数"), 0, MinMorningHours, MaxStageHours);
    const int P = readInt(o, QStringLiteral("下午节数"), 0, MinAfternoonHours, MaxStageHours);
    // Missing stage counts read as 0. The morning and afternoon counts must be present and at
    // least their minimums.
    const int N = readInt(o, QStringLiteral("晚节数"), 0, 0, MaxStageHours);
    // A missing morning or afternoon count reads as 0, below the minimum.
    if (!o.contains(QStringLiteral("上午节数")))
        refuseKey(QStringLiteral("上午节数"));
    if (!o.contains(QStringLiteral("下午节数")))
        refuseKey(QStringLiteral("下午节数"));
    const int total = M + A + P + N;
    // A day may hold at most MaxDayHours periods and a week at most MaxWeekHours; for example 5
    // days × 9 periods is 45.
    if (total > MaxDayHours || days * total > MaxWeekHours)
        refuseKey(QStringLiteral("节数"));
    // The period counts are decided first, and the next steps use the result, as the big-gap list
    // reads its limit from t.FNUM_J.
    t.Decide一天节数MAPN(M, A, P, N);
    t.DecideDAP正补表By补课日次(readText(o, QStringLiteral("上午补课日次")), readText(o, QStringLiteral("下午补课日次")));
    t.Decide大间(readIndexes(o, QStringLiteral("大间"), t.FNUM_J));
    t.DecideDH作息表ByFNS(readText(o, QStringLiteral("作息时间")));
    // Good, best and 师同嫌 periods are limited to the day's total period count.
    t.Decide好节次(readIndexes(o, QStringLiteral("好节次"), total));
    t.Decide最好节次(readIndexes(o, QStringLiteral("最好节次"), total));
    t.FHIndexs师同嫌 = readIndexes(o, QStringLiteral("师同嫌节次"), total);
    return t;
}

// The constructor then validates the record and registers the calendar with the current task,
// raising "TCalen.Create" when it can't.
std::unique_ptr<TCalen> TCalen::CreateFromJosn(const QJsonObject &o)
{
    return std::make_unique<TCalen>(TimakingFromJosn(o));
}

// Writes the week count under "NXH" rather than "周数", counts as numbers and index lists as comma
// text; TimakingFromJosn accepts every key written here.
QJsonObject TCalen::SaveToJosn() const
{
    QJsonObject o;
    o.insert(QStringLiteral("NXH"), int(m.FNXH));
    o.insert(QStringLiteral("天数"), NUM_D());
    QString ids;
    // IDs are joined with no separator, one character per day, matching the length check on
    // reading.
    for (QChar c : m.FDayIDArray)
        ids += c;
    o.insert(QStringLiteral("DayIDs"), ids);
    QStringList titles;
    for (const QString &t : m.FDayTitleArray)
        titles.append(t);
    o.insert(QStringLiteral("DayTitles"), JoinWithChar(titles, u','));
    o.insert(QStringLiteral("早节数"), int(m.F一天节数SArray[SType::M]));
    o.insert(QStringLiteral("上午节数"), int(m.F一天节数SArray[SType::A]));
    o.insert(QStringLiteral("下午节数"), int(m.F一天节数SArray[SType::P]));
    o.insert(QStringLiteral("晚节数"), int(m.F一天节数SArray[SType::N]));
    o.insert(QStringLiteral("上午补课日次"), m.FDAP正补表.SaveTo补课日次FNS(SType::A));
    o.insert(QStringLiteral("下午补课日次"), m.FDAP正补表.SaveTo补课日次FNS(SType::P));
    o.insert(QStringLiteral("大间"), ShortIntsToCommaText(m.FJIndexs大间));
    o.insert(QStringLiteral("作息时间"), m.FDH作息表.ToFNS());
    o.insert(QStringLiteral("好节次"), ShortIntsToCommaText(m.FGH12Array_Indexs[1]));
    o.insert(QStringLiteral("最好节次"), ShortIntsToCommaText(m.FGH12Array_Indexs[2]));
    o.insert(QStringLiteral("师同嫌节次"), ShortIntsToCommaText(m.FHIndexs师同嫌));
    return o;
}

} // namespace pk
