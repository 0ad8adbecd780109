/*
 * Holds three kinds of table over the calendar's day-period grid, each sized from `gridCalen` when
 * made and stored as flat `d * FH + h` arrays. The first keeps one level per cell (G by default)
 * and a hash of the non-G cells, which `DHSet` updates on every change. The second keeps, per
 * working day-period, a list of classes, teachers or course subdivisions, with a hash pointing at
 * the non-empty lists. The third layers per-course levels over a general array and keeps counts
 * that say when anything is set. All three read and write comma-separated "D<d>H<h>…" text through
 * the shared helpers below.
 */
#include "model/tables/warning_table.h"

#include "core/calendar.h"
#include "core/fault.h"
#include "core/text_utils.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/tables/grid.h"
#include "model/entities/teacher.h"

#include <QJsonArray>

namespace pk {

namespace {

// For example, d = 2 and h = 3 give "D2H3", the prefix of every item in these texts.
QString dhCode(int d, int h) { return QStringLiteral("D%1H%2").arg(d).arg(h); }

// The level text of a day-period array: one item for each working
// day-period whose level is not `unsaved`.
QString levelText(const TCalen &calen, int fd, int fh, const std::vector<EType> &levels, EType unsaved)
{
    // Non-working day-periods are never written, so an all-G table, or any table at `unsaved`,
    // saves as an empty string.
    QStringList items;
    for (int d = 0; d < fd; ++d)
        for (int h = 0; h < fh; ++h) {
            // Row-major index: with fh = 8, cell (1, 0) is slot 8.
            const EType e = levels[size_t(d * fh + h)];
            if (calen.CheckWork_DH(d, h) && e != unsaved)
                items.append(dhCode(d, h) + ETypeHelper::ToNotationChar(e, TEQNotation::en勾圈叉));
        }
    return items.join(u',');
}

// One item "D<d>H<h><level>" of a level text. The level must be one of √○×,
// or Y/R where G is not allowed; the day-period must be a working one, since
// no writer produces another.
struct LevelItem {
    int d;
    int h;
    EType e;
};

// Strips the day prefix and then the hour prefix from the item; what remains must be exactly one
// character that parses as a level.
LevelItem readLevelItem(const QString &item, const char *where, bool gAllowed)
{
    const TCalen &calen = gridCalen(where);
    QString rest = item;
    LevelItem r{};
    r.d = TDay::LeftPickupDIndex(rest, calen.NUM_D());
    r.h = THour::LeftPickupHIndex(rest, calen.NUM_H());
    // For example, "D1H2" followed by two characters leaves rest.size() == 2 and raises.
    if (rest.size() != 1)
        raise(where);
    // This raises under its own name rather than `where`.
    if (!ETypeHelper::TryParseChar勾圈叉(rest.at(0), r.e))
        raise("ETypeHelper.ParseChar√○×");
    // Callers below always pass gAllowed = true, so a G item is accepted and sets its cell back to
    // G.
    if (r.e == EType::eNull || (!gAllowed && r.e == EType::G) || !calen.CheckWork_DH(r.d, r.h))
        raise(where);
    return r;
}

// Every item is checked before the caller changes its table.
QList<LevelItem> readLevelItems(const QString &fns, const char *where)
{
    QList<LevelItem> items;
    // The whole list is built before any caller loops over it, so one bad item raises before any
    // cell changes.
    for (const QString &item : SplitByChar(fns, u','))
        items.append(readLevelItem(item, where, true));
    return items;
}

} // namespace

// ---- TRG日节警戒表

TRG日节警戒表::TRG日节警戒表(const QString &fns)
{
    // Every cell starts at G and the index starts empty; `ReadFromFNS` goes through `DHSet`, so
    // the index fills with it.
    const TCalen &calen = gridCalen("TRG日节警戒表.Create");
    FD = calen.NUM_D();
    FH = calen.NUM_H();
    FDAHArray.assign(size_t(FD * FH), EType::G);
    if (!fns.isEmpty())
        ReadFromFNS(fns);
}

// Delegates first, so the array is sized and set to G before the pairs are applied.
TRG日节警戒表::TRG日节警戒表(const QList<TDHYR> &arrayDHYRs) : TRG日节警戒表(QString())
{
    LoadFromArrayDHYRs(arrayDHYRs);
}

EType TRG日节警戒表::GetDH(int d, int h) const
{
    if (d < 0 || d >= FD || h < 0 || h >= FH)
        raise("TRG日节警戒表.GetDH");
    return FDAHArray[size_t(d * FH + h)];
}

EType TRG日节警戒表::GetDH(const TDHour *dHour) const { return GetDH(dHour->Day->Index, dHour->Hour->Index); }

// True for any level other than G.
bool TRG日节警戒表::CheckDH(int d, int h) const { return GetDH(d, h) != EType::G; }

bool TRG日节警戒表::CheckDH(int d, int h, TYR &yr) const
{
    const EType e = GetDH(d, h);
    if (e == EType::G)
        return false;
    yr = e;
    return true;
}

bool TRG日节警戒表::CheckDH(const TDHour *dHour) const { return GetDH(dHour) != EType::G; }

bool TRG日节警戒表::CheckDH(const TDHour *dHour, TYR &yr) const
{
    return CheckDH(dHour->Day->Index, dHour->Hour->Index, yr);
}

// The bounds and eNull check runs before the `ArrayDHours` lookup, so [d][h] is never read out of
// range of this table.
void TRG日节警戒表::DHSet(int d, int h, EType rl)
{
    if (d < 0 || d >= FD || h < 0 || h >= FH || rl == EType::eNull)
        raise("TRG日节警戒表.DHSet");
    EType &cell = FDAHArray[size_t(d * FH + h)];
    // Unchanged level: the index is not touched.
    if (cell == rl)
        return;
    TDHour *dHour = gridCalen("TRG日节警戒表.DHSet").ArrayDHours()[d][h];
    // Example: Y to R first removes the Y entry and resets to G, then inserts R; R to G does only
    // the removal.
    if (cell != EType::G) {
        FCheckedDHItems.remove(dHour);
        cell = EType::G;
    }
    if (rl != EType::G) {
        cell = rl;
        FCheckedDHItems.insert(dHour, rl);
    }
}

void TRG日节警戒表::LoadFromDAHArrayGYR(const QList<QList<TGYR>> &dahArrayGYR)
{
    const TCalen &calen = gridCalen("TRG日节警戒表.LoadFromDAHArrayGYR");
    // Copies only the rows and columns present in both; cells outside the input keep their level.
    // An eNull in the input makes `DHSet` raise.
    for (int d = 0; d < FD && d < dahArrayGYR.size(); ++d)
        for (int h = 0; h < FH && h < dahArrayGYR[d].size(); ++h)
            if (calen.CheckWork_DH(d, h))
                DHSet(d, h, dahArrayGYR[d][h]);
}

void TRG日节警戒表::LoadFromArrayDHYRs(const QList<TDHYR> &arrayDHYRs)
{
    // No working-period check here; a later pair for the same cell overwrites an earlier one.
    for (const TDHYR &p : arrayDHYRs)
        DHSet(p.first.d, p.first.h, p.second);
}

QList<TDHYR> TRG日节警戒表::FNSToArrayDHYRs(const QString &fns)
{
    QList<TDHYR> r;
    // Validates the same way as `ReadFromFNS` but changes no table.
    for (const LevelItem &li : readLevelItems(fns, "TRG日节警戒表.FNSToArrayDHYRs"))
        r.append({TDH::Create(li.d, li.h), li.e});
    return r;
}

void TRG日节警戒表::ReadFromFNS(const QString &fns)
{
    // Applied on top of the current levels; cells the text does not mention are not reset to G.
    for (const LevelItem &li : readLevelItems(fns, "TRG日节警戒表.ReadFromFNS"))
        DHSet(li.d, li.h, li.e);
}

QString TRG日节警戒表::SaveToFNS() const
{
    return levelText(gridCalen("TRG日节警戒表.SaveToFNS"), FD, FH, FDAHArray, EType::G);
}

int TRG日节警戒表::Calc正课可用天数() const
{
    const TCalen &calen = gridCalen("TRG日节警戒表.Calc正课可用天数");
    int days = 0;
    for (int d = 0; d < FD; ++d) {
        // The break stops at the first usable period, so each day counts at most once. Example: a
        // day whose regular working periods are R and Y counts 1.
        for (int h = 0; h < FH; ++h) {
            if (calen.CheckWork_DH(d, h) && calen.DAHArray_Q()[d][h] == QType::正 &&
                FDAHArray[size_t(d * FH + h)] != EType::R) {
                ++days;
                break;
            }
        }
    }
    return days;
}

// ---- TRG日节警戒例外表

TRG日节警戒例外表::TRG日节警戒例外表(TDim dim, TObject *master, const QString &fns)
    : FDIM(dim), FMaster(master)
{
    const TCalen &calen = gridCalen("TRG日节警戒例外表.Create");
    FD = calen.NUM_D();
    FH = calen.NUM_H();
    // Every list starts empty. The vector is never resized after this, so the list pointers kept
    // in FCheckedDHItems stay valid.
    FDAHArray.resize(size_t(FD * FH));
    if (!fns.isEmpty())
        ReadFromFNS(fns);
}

QList<TObject *> &TRG日节警戒例外表::cell(int d, int h, const char *where)
{
    // Rejects non-working day-periods too, so only lists at working periods can ever gain members.
    if (d < 0 || d >= FD || h < 0 || h >= FH || !gridCalen(where).CheckWork_DH(d, h))
        raise(where);
    return FDAHArray[size_t(d * FH + h)];
}

const QList<TObject *> &TRG日节警戒例外表::cell(int d, int h, const char *where) const
{
    // Reuses the non-const check; the result is only read.
    return const_cast<TRG日节警戒例外表 *>(this)->cell(d, h, where);
}

// The index gets an entry when the list gets its first member.
void TRG日节警戒例外表::DHAddObj(int d, int h, TObject *obj)
{
    QList<TObject *> &list = cell(d, h, "TRG日节警戒例外表.DHAddObj");
    list.append(obj);
    if (list.size() == 1)
        FCheckedDHItems.insert(gridCalen("TRG日节警戒例外表.DHAddObj").ArrayDHours()[d][h], &list);
}

void TRG日节警戒例外表::DHRemoveObj(int d, int h, TObject *obj)
{
    QList<TObject *> &list = cell(d, h, "TRG日节警戒例外表.DHRemoveObj");
    // A member that is not present: nothing changes.
    if (!list.contains(obj))
        return;
    // When the last member leaves, the index entry is dropped before the list empties; `removeOne`
    // removes one occurrence.
    if (list.size() == 1)
        FCheckedDHItems.remove(gridCalen("TRG日节警戒例外表.DHRemoveObj").ArrayDHours()[d][h]);
    list.removeOne(obj);
}

void TRG日节警戒例外表::SetDH(int d, int h, const QList<TObject *> &members)
{
    // Copied by value because `DHRemoveObj` edits the cell during the loop.
    const QList<TObject *> old = cell(d, h, "TRG日节警戒例外表.SetDH");
    for (TObject *o : old)
        if (!members.contains(o))
            DHRemoveObj(d, h, o);
    // The cell is fetched again after the removals. Example: old [A, B] and members [B, C] remove
    // A, then add C, giving [B, C].
    for (TObject *o : members)
        if (!cell(d, h, "TRG日节警戒例外表.SetDH").contains(o))
            DHAddObj(d, h, o);
}

QList<TObject *> TRG日节警戒例外表::GetDHVAsArray(int d, int h) const
{
    return cell(d, h, "TRG日节警戒例外表.GetDHVAsArray");
}

bool TRG日节警戒例外表::CheckDH(int d, int h, QList<TObject *> &members) const
{
    // Returns a copy, and raises for a non-working day-period.
    members = GetDHVAsArray(d, h);
    return !members.isEmpty();
}

QString TRG日节警戒例外表::ObjToFNS(TObject *obj) const
{
    // The casts rely on FDIM matching the object's real type: names for classes and teachers, the
    // `FExt` suffix for subdivisions.
    switch (FDIM) {
    case TDim::班:
        return static_cast<TBan *>(obj)->FName;
    case TDim::师:
        return static_cast<TTeacher *>(obj)->FName;
    case TDim::科:
        return static_cast<TCoursub *>(obj)->FExt;
    default:
        raise("TRG日节警戒例外表.ObjToFNS");
    }
}

TObject *TRG日节警戒例外表::FNSToObj(const QString &text) const
{
    switch (FDIM) {
    case TDim::班:
        return TBan::GetItem(text);
    case TDim::师:
        return TTeacher::GetItem(text);
    // A null master or an unknown suffix raises.
    case TDim::科: {
        // A suffix among the master course's subdivisions.
        const auto *course = static_cast<const TCourse *>(FMaster);
        TCoursub *coursub = course ? course->FExts_Coursub.value(text, nullptr) : nullptr;
        if (!coursub)
            raise("TRG日节警戒例外表.FNSToObj");
        return coursub;
    }
    default:
        raise("TRG日节警戒例外表.FNSToObj");
    }
}

void TRG日节警戒例外表::ReadFromFNS(const QString &fns)
{
    const auto items =
        readExceptionItems<QList<TObject *>>(fns, "TRG日节警戒例外表.ReadFromFNS", [this](const QString &rest) {
            QList<TObject *> members;
            for (const QString &piece : SplitByChar(rest, u','))
                members.append(FNSToObj(piece));
            return members;
        });
    for (const auto &it : items)
        SetDH(it.d, it.h, it.members);
}

QString TRG日节警戒例外表::SaveToFNS() const
{
    QStringList items;
    for (int d = 0; d < FD; ++d)
        for (int h = 0; h < FH; ++h) {
            const QList<TObject *> &list = FDAHArray[size_t(d * FH + h)];
            if (list.isEmpty())
                continue;
            QStringList names;
            for (TObject *o : list)
                names.append(ObjToFNS(o));
            // For example, "D0H1(A,B)", with members in list order.
            items.append(dhCode(d, h) + u'(' + names.join(u',') + u')');
        }
    return items.join(u',');
}

void TRG日节警戒例外表::Remove例外对象(TObject *obj)
{
    for (int d = 0; d < FD; ++d)
        for (int h = 0; h < FH; ++h)
            if (FDAHArray[size_t(d * FH + h)].contains(obj))
                DHRemoveObj(d, h, obj);
}

// ---- TRG日节警戒表Ext

TRG日节警戒表Ext::TRG日节警戒表Ext()
{
    const TCalen &calen = gridCalen("TRG日节警戒表Ext.Create");
    FD = calen.NUM_D();
    FH = calen.NUM_H();
    // The general levels start at G with a count of 0, and no course has levels of its own.
    FGeneralDAHArray.assign(size_t(FD * FH), EType::G);
}

TRG日节警戒表Ext::TRG日节警戒表Ext(const TRG日节警戒表Ext &templ) : TRG日节警戒表Ext()
{
    for (int d = 0; d < FD && d < templ.FD; ++d)
        for (int h = 0; h < FH && h < templ.FH; ++h)
            GeneralDHSet(d, h, templ.GeneralDH(d, h));
    FSpecifiedCourses = templ.FSpecifiedCourses;
    FCourseOrder = templ.FCourseOrder;
}

int TRG日节警戒表Ext::index(int d, int h, const char *where) const
{
    if (d < 0 || d >= FD || h < 0 || h >= FH)
        raise(where);
    // All access goes through this bounds-checked flat index.
    return d * FH + h;
}

TGYR TRG日节警戒表Ext::GeneralDH(int d, int h) const
{
    return FGeneralDAHArray[size_t(index(d, h, "TRG日节警戒表Ext.GeneralDH"))];
}

void TRG日节警戒表Ext::GeneralDHSet(int d, int h, TGYR gyr)
{
    if (gyr == EType::eNull)
        raise("TRG日节警戒表Ext.GeneralDHSet");
    EType &cell = FGeneralDAHArray[size_t(index(d, h, "TRG日节警戒表Ext.GeneralDHSet"))];
    // Keeps FGeneralYRDHCount equal to the number of non-G cells: G to Y adds 1, Y to R leaves it,
    // R to G subtracts 1.
    if (cell == EType::G && gyr != EType::G)
        ++FGeneralYRDHCount;
    else if (cell != EType::G && gyr == EType::G)
        --FGeneralYRDHCount;
    cell = gyr;
}

EType TRG日节警戒表Ext::CourseDHGet(TCourse *course, int d, int h) const
{
    const int i = index(d, h, "TRG日节警戒表Ext.CourseDHGet");
    auto it = FSpecifiedCourses.constFind(course);
    // eNull means the course has no level of its own here. The bounds are checked even for a
    // course with no levels.
    return it == FSpecifiedCourses.constEnd() ? EType::eNull : it->DAHArray[size_t(i)];
}

// SpecificDHCount counts a course's non-eNull cells. A course is added to the hash and to the
// order list at its first own level, and removed from both when the count reaches 0.
void TRG日节警戒表Ext::CourseDHSet(TCourse *course, int d, int h, EType aE)
{
    const int i = index(d, h, "TRG日节警戒表Ext.CourseDHSet");
    const EType old = CourseDHGet(course, d, h);
    // This early return also means that clearing a cell of an absent course never reaches the
    // `operator[]` below, which would insert an empty entry.
    if (old == aE)
        return;
    if (aE == EType::eNull) {
        TSpecifiedCourseAbout &about = FSpecifiedCourses[course];
        about.DAHArray[size_t(i)] = EType::eNull;
        // Example: a course whose only own level is Y at (0, 1) is dropped when that cell is set
        // to eNull.
        if (--about.SpecificDHCount == 0) {
            FSpecifiedCourses.remove(course);
            FCourseOrder.removeOne(course);
        }
        return;
    }
    // Y to R keeps the count; only eNull to a level adds to it.
    if (old == EType::eNull) {
        if (!FSpecifiedCourses.contains(course)) {
            TSpecifiedCourseAbout about;
            about.DAHArray.assign(size_t(FD * FH), EType::eNull);
            FSpecifiedCourses.insert(course, about);
            FCourseOrder.append(course);
        }
        ++FSpecifiedCourses[course].SpecificDHCount;
    }
    FSpecifiedCourses[course].DAHArray[size_t(i)] = aE;
}

TGYR TRG日节警戒表Ext::DHGetGYR(int d, int h, TCourse *course) const
{
    const EType own = CourseDHGet(course, d, h);
    // The course's own level wins, even a G over a general R.
    return own != EType::eNull ? own : GeneralDH(d, h);
}

bool TRG日节警戒表Ext::DHCheckYR(const TDHour *dHour, TCourse *course, TYR &yr) const
{
    return DHCheckYR(dHour->Day->Index, dHour->Hour->Index, course, yr);
}

bool TRG日节警戒表Ext::DHCheckYR(int d, int h, TCourse *course, TYR &yr) const
{
    const EType e = DHGetGYR(d, h, course);
    if (e == EType::G)
        return false;
    yr = e;
    return true;
}

bool TRG日节警戒表Ext::CheckNotEmpty() const { return FGeneralYRDHCount > 0 || !FSpecifiedCourses.isEmpty(); }

QString TRG日节警戒表Ext::SaveToFNS_GeneralDHYRs() const
{
    if (FGeneralYRDHCount == 0)
        return QString();
    // Same item format as `TRG日节警戒表::SaveToFNS`.
    return levelText(gridCalen("TRG日节警戒表Ext.SaveToFNS_GeneralDHYRs"), FD, FH, FGeneralDAHArray, EType::G);
}

void TRG日节警戒表Ext::ReadFromFNS_GeneralDAHAYRs(const QString &fns)
{
    // Applied on top of the current general levels.
    for (const LevelItem &li : readLevelItems(fns, "TRG日节警戒表.ReadFromFNS"))
        GeneralDHSet(li.d, li.h, li.e);
}

QString TRG日节警戒表Ext::SaveToFNS_CourseSpecifiedDHs(TCourse *course) const
{
    auto it = FSpecifiedCourses.constFind(course);
    if (it == FSpecifiedCourses.constEnd())
        return QString();
    // eNull marks unsaved cells, so only the course's own levels are written, including G
    // overrides.
    return levelText(gridCalen("TRG日节警戒表Ext.SaveToFNS_CourseSpecifiedDHs"), FD, FH, it->DAHArray,
                     EType::eNull);
}

void TRG日节警戒表Ext::ReadFromFNS_CourseSpecifiedDHs(TCourse *course, const QString &fns)
{
    for (const LevelItem &li : readLevelItems(fns, "TRG日节警戒表.ReadFromFNS_CourseSpecifiedDHs"))
        CourseDHSet(course, li.d, li.h, li.e);
}

QJsonObject TRG日节警戒表Ext::SaveToJosn() const
{
    QJsonObject jo;
    // Keys are left out when there is nothing to store for them.
    if (FGeneralYRDHCount > 0)
        jo.insert(QStringLiteral("GeneralDAHArray"), SaveToFNS_GeneralDHYRs());
    if (!FSpecifiedCourses.isEmpty()) {
        QJsonArray courses;
        // Written in FCourseOrder, so reading the text back appends the courses in the same order;
        // each course is stored by `FName`.
        for (TCourse *course : FCourseOrder)
            courses.append(QJsonObject{{QStringLiteral("Course"), course->FName},
                                       {QStringLiteral("DAHArray"), SaveToFNS_CourseSpecifiedDHs(course)}});
        jo.insert(QStringLiteral("SpecifiedCourses"), courses);
    }
    return jo;
}

void TRG日节警戒表Ext::ReadFromJosn(const QJsonObject &jo)
{
    const QString general = jo.value(QStringLiteral("GeneralDAHArray")).toString();
    // An absent or empty general string is skipped.
    if (!general.isEmpty())
        ReadFromFNS_GeneralDAHAYRs(general);
    const QJsonValue specified = jo.value(QStringLiteral("SpecifiedCourses"));
    if (!specified.isArray())
        return;
    for (const QJsonValue &v : specified.toArray()) {
        const QJsonObject o = v.toObject();
        // Each course is looked up by name and its levels are added on top of any it already has.
        TCourse *course = TCourse::GetItem(o.value(QStringLiteral("Course")).toString());
        ReadFromFNS_CourseSpecifiedDHs(course, o.value(QStringLiteral("DAHArray")).toString());
    }
}

void TRG日节警戒表Ext::MNTDoBefore_CourseDel(TCourse *course)
{
    // Removes all of the course's own levels in one step; the general levels and their count stay
    // as they are.
    FSpecifiedCourses.remove(course);
    FCourseOrder.removeOne(course);
}

} // namespace pk
