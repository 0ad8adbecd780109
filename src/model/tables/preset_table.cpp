/*
 * Stores a class's or teacher's pre-set entries (an optional course plus a list of objects) for
 * each week, day and period of the current calendar. A second table, TRG预排例外表, stores the members
 * excepted from a group's entries, and both tables are read from and written to text. Each table
 * is a flat array sized from the calendar when it is built. FCheckedWDHItems maps the calendar's
 * TWDHour of every non-empty cell to that cell, and the install/uninstall and add/remove methods
 * keep that map in step. The Set methods compare first, then clear, then install, and each
 * ReadFromFNS parses its whole text before it changes any cell.
 */
#include "model/tables/preset_table.h"

#include "core/array_routines.h"
#include "core/calendar.h"
#include "core/fault.h"
#include "core/text_utils.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/tables/grid.h"
#include "model/entities/teacher.h"

namespace pk {

namespace {

// Codes use the stored zero-based indices: dhCode(0, 3) gives "D0H3".
QString dhCode(int d, int h) { return QStringLiteral("D%1H%2").arg(d).arg(h); }

// In a class table (TDim::班) the objects are teachers, otherwise classes; this matches how
// GetCourseObjFromFNS looks names up.
QString objName(TBT bt, TObject *obj)
{
    return bt == TDim::班 ? static_cast<TTeacher *>(obj)->FName : static_cast<TBan *>(obj)->FName;
}

// Per week texts of a value "a|b"; one text serves both weeks.
QStringList weekTexts(int weeks, const QString &fns, const char *where)
{
    // A one-week cycle takes the whole text as its single week, bars included.
    if (weeks == 1)
        return {fns};
    if (fns.isEmpty())
        return {QString(), QString()};
    // "Math|Art" gives one text per week, while "Math" gives "Math" for both weeks; three or more
    // parts raise.
    const QStringList parts = fns.split(u'|');
    if (parts.size() == 1)
        return {fns, fns};
    if (parts.size() == 2)
        return parts;
    raise(where);
}

// Items of older files lack the ":" after the period number.
QString withColon(const QString &item)
{
    if (item.contains(u':'))
        return item;
    // The period number is one digit after H plus a second one if present: "D1H2Math" becomes
    // "D1H2:Math" and "D1H12Math" becomes "D1H12:Math".
    const qsizetype h = item.indexOf(u'H');
    if (h < 0 || h + 1 >= item.size())
        return item;
    qsizetype end = h + 2;
    if (end < item.size() && item.at(end).isDigit())
        ++end;
    return item.left(end) + u':' + item.mid(end);
}

} // namespace

// ---- TRG预排表::TWDHValue

bool TRG预排表::TWDHValue::CheckSameTo(TCourse *course, const QList<TObject *> &obj) const
{
    return Course == course && CheckSameObjArrays(Obj, obj);
}

QString TRG预排表::TWDHValue::ObjToFNS(TBT bt) const
{
    QStringList names;
    for (TObject *o : Obj)
        names.append(objName(bt, o));
    return names.join(u'_');
}

// An empty value gives "", a course alone gives "Math", and a course with objects gives
// "Math&T1_T2"; objects without a course give "&T1_T2".
QString TRG预排表::TWDHValue::ToFNS(TBT bt) const
{
    if (!Having())
        return QString();
    const QString course = Course ? Course->FName : QString();
    if (Obj.isEmpty())
        return course;
    return course + u'&' + ObjToFNS(bt);
}

// ---- TRG预排表

TRG预排表::TRG预排表(TBT bt, const QString &fns) : FBT(bt)
{
    const TCalen &calen = gridCalen("TRG预排表.Create");
    FW = calen.NUM_W();
    FD = calen.NUM_D();
    FH = calen.NUM_H();
    // Cell (w, d, h) sits at (w*FD + d)*FH + h, so with FD 5 and FH 8, cell (1, 2, 3) is element
    // (5+2)*8+3 = 59. The array is sized only here, and index() keeps pointers into it, so it must
    // not be resized afterwards.
    FWADAHArray.resize(size_t(FW * FD * FH));
    if (!fns.isEmpty())
        ReadFromFNS(fns);
}

TRG预排表::TWDHValue &TRG预排表::cell(int w, int d, int h, const char *where)
{
    // Each index is checked against the table's own sizes; out of range raises instead of reaching
    // past the array.
    if (w < 0 || w >= FW || d < 0 || d >= FD || h < 0 || h >= FH)
        raise(where);
    return FWADAHArray[size_t((w * FD + d) * FH + h)];
}

const TRG预排表::TWDHValue &TRG预排表::cell(int w, int d, int h, const char *where) const
{
    return const_cast<TRG预排表 *>(this)->cell(w, d, h, where);
}

// Callers pass in=true only when a cell goes from empty to holding something, and false when it
// goes back to empty, so the map holds exactly the non-empty cells.
void TRG预排表::index(int w, int d, int h, bool in)
{
    TWDHour *wdHour = gridCalen("TRG预排表").ArrayWDHours()[w][d][h];
    if (in)
        FCheckedWDHItems.insert(wdHour, &FWADAHArray[size_t((w * FD + d) * FH + h)]);
    else
        FCheckedWDHItems.remove(wdHour);
}

void TRG预排表::WDHInstall(int w, int d, int h, TCourse *course, const QList<TObject *> &obj)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHInstall");
    // Install needs an empty cell and a value with a course or objects; WDHSet is the form that
    // replaces an existing value.
    if (v.Having() || !TWDHValue::CheckHavingCourseOrObj(course, obj))
        raise("TRG预排表.WDHInstall");
    v.SetCourseObj(course, obj);
    index(w, d, h, true);
}

void TRG预排表::WDHUninstall(int w, int d, int h)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHUninstall");
    if (!v.Having())
        raise("TRG预排表.WDHUninstall");
    v.SetCourseObj(nullptr, {});
    index(w, d, h, false);
}

void TRG预排表::WDHInstallCourse(int w, int d, int h, TCourse *course)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHInstallCourse");
    if (v.HavingCourse() || !course)
        raise("TRG预排表.WDHInstallCourse");
    // The cell joins the index only if it was empty before, that is, it held no objects.
    if (!v.HavingObj())
        index(w, d, h, true);
    v.Course = course;
}

void TRG预排表::WDHUninstallCourse(int w, int d, int h)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHUninstallCourse");
    if (!v.HavingCourse())
        raise("TRG预排表.WDHUninstallCourse");
    // While objects remain the cell is still non-empty and stays indexed.
    if (!v.HavingObj())
        index(w, d, h, false);
    v.Course = nullptr;
}

void TRG预排表::WDHInstallObj(int w, int d, int h, const QList<TObject *> &obj)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHInstallObj");
    if (v.HavingObj() || obj.isEmpty())
        raise("TRG预排表.WDHInstallObj");
    if (!v.HavingCourse())
        index(w, d, h, true);
    v.SetObj(obj);
}

void TRG预排表::WDHUninstallObj(int w, int d, int h)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHUninstallObj");
    if (!v.HavingObj())
        raise("TRG预排表.WDHUninstallObj");
    if (!v.HavingCourse())
        index(w, d, h, false);
    v.SetObj({});
}

void TRG预排表::WDHSet(int w, int d, int h, TCourse *course, const QList<TObject *> &obj)
{
    TWDHValue &v = cell(w, d, h, "TRG预排表.WDHSet");
    // Setting the value already there does nothing, and setting an empty value just clears the
    // cell.
    if (v.CheckSameTo(course, obj))
        return;
    if (v.Having())
        WDHUninstall(w, d, h);
    if (TWDHValue::CheckHavingCourseOrObj(course, obj))
        WDHInstall(w, d, h, course, obj);
}

void TRG预排表::WDHSetCourse(int w, int d, int h, TCourse *course)
{
    const TWDHValue &v = cell(w, d, h, "TRG预排表.WDHSetCourse");
    if (v.Course == course)
        return;
    if (v.HavingCourse())
        WDHUninstallCourse(w, d, h);
    if (course)
        WDHInstallCourse(w, d, h, course);
}

void TRG预排表::WDHSetObj(int w, int d, int h, const QList<TObject *> &obj)
{
    const TWDHValue &v = cell(w, d, h, "TRG预排表.WDHSetObj");
    if (CheckSameObjArrays(v.Obj, obj))
        return;
    if (v.HavingObj())
        WDHUninstallObj(w, d, h);
    if (!obj.isEmpty())
        WDHInstallObj(w, d, h, obj);
}

void TRG预排表::SetDH(int d, int h, const TDHValues &values)
{
    // values must hold exactly one entry per week of the cycle.
    if (values.size() != FW)
        raise("TRG预排表.SetDH");
    for (int w = 0; w < FW; ++w) {
        const TWDHValue &v = cell(w, d, h, "TRG预排表.SetDH");
        if (v.CheckSameTo(values[w]))
            continue;
        if (v.Having())
            WDHUninstall(w, d, h);
        if (values[w].Having())
            WDHInstall(w, d, h, values[w].Course, values[w].Obj);
    }
}

TRG预排表::TDHValues TRG预排表::GetDH(int d, int h) const
{
    TDHValues r;
    for (int w = 0; w < FW; ++w)
        r.append(cell(w, d, h, "TRG预排表.GetDH"));
    return r;
}

bool TRG预排表::CheckDH(int d, int h, TDHValues &values) const
{
    // values is filled even when the result is false.
    values = GetDH(d, h);
    for (const TWDHValue &v : values)
        if (v.Having())
            return true;
    return false;
}

bool TRG预排表::CheckWDH(int w, int d, int h, TCourse *&course, QList<TObject *> &obj) const
{
    const TWDHValue &v = cell(w, d, h, "TRG预排表.CheckWDH");
    course = v.Course;
    obj = v.Obj;
    return v.Having();
}

bool TRG预排表::CheckWDH(const TWDHour *wdHour, TCourse *&course, QList<TObject *> &obj) const
{
    return CheckWDH(wdHour->Week->Index, wdHour->Day->Index, wdHour->Hour->Index, course, obj);
}

bool TRG预排表::CheckWDH(int w, int d, int h, TWDHValue *&aWDHValue)
{
    // The pointer reaches the cell directly; a change made through it does not update
    // FCheckedWDHItems, which only the install and uninstall methods maintain.
    aWDHValue = &cell(w, d, h, "TRG预排表.CheckWDH");
    return aWDHValue->Having();
}

void TRG预排表::MNTDoBefore_CourseDel(TCourse *course)
{
    // Objects at those cells stay; a cell leaves the index only if it held no objects.
    for (int w = 0; w < FW; ++w)
        for (int d = 0; d < FD; ++d)
            for (int h = 0; h < FH; ++h)
                if (cell(w, d, h, "TRG预排表.MNTDoBefore_CourseDel").Course == course)
                    WDHUninstallCourse(w, d, h);
}

void TRG预排表::MNTDoBefore_ObjDel(TObject *obj)
{
    for (int w = 0; w < FW; ++w)
        for (int d = 0; d < FD; ++d)
            for (int h = 0; h < FH; ++h) {
                // The cell's list is copied because WDHSetObj replaces it; the remainder is set
                // back, and an empty remainder clears the objects.
                QList<TObject *> objs = cell(w, d, h, "TRG预排表.MNTDoBefore_ObjDel").Obj;
                if (objs.removeAll(obj) > 0)
                    WDHSetObj(w, d, h, objs);
            }
}

void TRG预排表::GetCourseObjFromFNS(const QString &fns, TCourse *&course, QList<TObject *> &obj) const
{
    // "Math&T1_T2" gives Math with T1 and T2; "&T1" gives no course; "Math&" and "Math" give no
    // objects; "" gives neither.
    const qsizetype amp = fns.indexOf(u'&');
    const QString courseName = amp < 0 ? fns : fns.left(amp);
    course = courseName.isEmpty() ? nullptr : TCourse::GetItem(courseName);
    obj.clear();
    if (amp < 0)
        return;
    const QString objs = fns.mid(amp + 1);
    if (objs.isEmpty())
        return;
    for (const QString &name : objs.split(u'_'))
        obj.append(FBT == TDim::班 ? static_cast<TObject *>(TTeacher::GetItem(name))
                                    : static_cast<TObject *>(TBan::GetItem(name)));
}

TRG预排表::TDHValues TRG预排表::FNSToDHValue(const QString &fns) const
{
    TDHValues r;
    for (const QString &text : weekTexts(FW, fns, "TRG预排表.FNSToDHValue.iToWAStr")) {
        TWDHValue v;
        GetCourseObjFromFNS(text, v.Course, v.Obj);
        r.append(v);
    }
    return r;
}

QString TRG预排表::DHValueToFNS(const TDHValues &values) const
{
    // One value per week of the cycle; anything else would read past the list.
    if (values.size() != FW || FW < 1 || FW > 2)
        raise("TRG预排表.DHValueToFNS");
    // Two equal weeks collapse into one text, which weekTexts reads back for both weeks.
    if (values.size() == 1 || (values.size() == 2 && values[0].CheckSameTo(values[1])))
        return values[0].ToFNS(FBT);
    return values[0].ToFNS(FBT) + u'|' + values[1].ToFNS(FBT);
}

void TRG预排表::ReadFromFNS(const QString &fns)
{
    const char *where = "TRG预排表.ReadFromFNS";
    const TCalen &calen = gridCalen(where);
    struct Item {
        int d;
        int h;
        TDHValues values;
    };
    // All items are parsed before any SetDH, so a malformed item or one off the working
    // day-periods raises with the table untouched. A day-period listed twice ends up with its last
    // value.
    QList<Item> items;
    for (const QString &raw : SplitByChar(fns, u',')) {
        const QString item = withColon(raw);
        const qsizetype colon = item.indexOf(u':');
        Item it{};
        // A code that does not name a working day-period of this calendar
        // is refused: it would address a cell outside the table.
        if (colon < 0 || !TDHour::CheckCodeSyntax(item.left(colon), it.d, it.h) || it.d < 0 ||
            it.d >= FD || it.h < 0 || it.h >= FH || !calen.CheckWork_DH(it.d, it.h))
            raise(where);
        it.values = FNSToDHValue(item.mid(colon + 1));
        items.append(it);
    }
    for (const Item &it : items)
        SetDH(it.d, it.h, it.values);
}

QString TRG预排表::SaveToFNS() const
{
    const TCalen &calen = gridCalen("TRG预排表.SaveToFNS");
    QStringList items;
    TDHValues values;
    // Days are the outer loop and periods the inner one; only working day-periods with a value in
    // some week are written, as "D<d>H<h>:text".
    for (int d = 0; d < FD; ++d)
        for (int h = 0; h < FH; ++h)
            if (calen.CheckWork_DH(d, h) && CheckDH(d, h, values))
                items.append(dhCode(d, h) + u':' + DHValueToFNS(values));
    return items.join(u',');
}

// ---- TRG预排例外表

TRG预排例外表::TRG预排例外表(TBT bt, const QString &fns) : FBT(bt)
{
    const TCalen &calen = gridCalen("TRG预排例外表.Create");
    FW = calen.NUM_W();
    FD = calen.NUM_D();
    FH = calen.NUM_H();
    FWADAHArray.resize(size_t(FW * FD * FH));
    if (!fns.isEmpty())
        ReadFromFNS(fns);
}

QList<TObject *> &TRG预排例外表::cell(int w, int d, int h, const char *where)
{
    // Lists exist at working day-periods only.
    if (w < 0 || w >= FW || d < 0 || d >= FD || h < 0 || h >= FH || !gridCalen(where).CheckWork_DH(d, h))
        raise(where);
    return FWADAHArray[size_t((w * FD + d) * FH + h)];
}

const QList<TObject *> &TRG预排例外表::cell(int w, int d, int h, const char *where) const
{
    return const_cast<TRG预排例外表 *>(this)->cell(w, d, h, where);
}

bool TRG预排例外表::CheckWDHObj(int w, int d, int h, const TObject *obj) const
{
    return cell(w, d, h, "TRG预排例外表.CheckWDHObj").contains(const_cast<TObject *>(obj));
}

void TRG预排例外表::WDHAddObj(int w, int d, int h, TObject *obj)
{
    QList<TObject *> &list = cell(w, d, h, "TRG预排例外表.WDHAddObj");
    // Appending does not check for duplicates; SetDH checks before adding.
    list.append(obj);
    // The cell joins the index when its list goes from empty to one member.
    if (list.size() == 1)
        FCheckedWDHItems.insert(gridCalen("TRG预排例外表.WDHAddObj").ArrayWDHours()[w][d][h], &list);
}

void TRG预排例外表::WDHRemoveObj(int w, int d, int h, TObject *obj)
{
    QList<TObject *> &list = cell(w, d, h, "TRG预排例外表.WDHRemoveObj");
    if (!list.contains(obj))
        return;
    // Removing the last member takes the cell out of the index; removeOne drops only one
    // occurrence.
    if (list.size() == 1)
        FCheckedWDHItems.remove(gridCalen("TRG预排例外表.WDHRemoveObj").ArrayWDHours()[w][d][h]);
    list.removeOne(obj);
}

void TRG预排例外表::SetDH(int d, int h, const TDHWAArray &arrays)
{
    if (arrays.size() != FW)
        raise("TRG预排例外表.SetDH");
    for (int w = 0; w < FW; ++w) {
        // The old list is copied because WDHRemoveObj changes the live list during the loop.
        const QList<TObject *> old = cell(w, d, h, "TRG预排例外表.SetDH");
        for (TObject *o : old)
            if (!arrays[w].contains(o))
                WDHRemoveObj(w, d, h, o);
        // The live cell is checked again each time, so a member listed twice in arrays[w] is added
        // once.
        for (TObject *o : arrays[w])
            if (!cell(w, d, h, "TRG预排例外表.SetDH").contains(o))
                WDHAddObj(w, d, h, o);
    }
}

TRG预排例外表::TDHWAArray TRG预排例外表::GetDHWAArray(int d, int h) const
{
    TDHWAArray r;
    for (int w = 0; w < FW; ++w)
        r.append(cell(w, d, h, "TRG预排例外表.GetDHWAArray"));
    return r;
}

bool TRG预排例外表::CheckDH(int d, int h, TDHWAArray &arrays) const
{
    arrays = GetDHWAArray(d, h);
    for (const QList<TObject *> &a : arrays)
        if (!a.isEmpty())
            return true;
    return false;
}

void TRG预排例外表::Remove例外对象(TObject *obj)
{
    const TCalen &calen = gridCalen("TRG预排例外表.Remove例外对象");
    for (int w = 0; w < FW; ++w)
        for (int d = 0; d < FD; ++d)
            for (int h = 0; h < FH; ++h)
                if (calen.CheckWork_DH(d, h) && cell(w, d, h, "TRG预排例外表.Remove例外对象").contains(obj))
                    WDHRemoveObj(w, d, h, obj);
}

TRG预排例外表::TDHWAArray TRG预排例外表::FNSToDHWAArray(const QString &fns) const
{
    TDHWAArray r;
    for (const QString &text : weekTexts(FW, fns, "TRG预排例外表.FNSToDHWAArray.iToresult")) {
        // Names within a week are split at commas. readExceptionItems splits items only at commas
        // outside parentheses, so "D0H1(B1,B2|B3)" is a single item: B1 and B2 for week 0 and B3
        // for week 1.
        const QStringList names = SplitByChar(text, u',');
        QList<TObject *> objs;
        // Here a class table's members are classes, and teachers otherwise, the reverse of the
        // objects in TRG预排表.
        if (FBT == TDim::班) {
            for (TBan *b : TBan::ToItemArray(names))
                objs.append(b);
        } else {
            for (TTeacher *t : TTeacher::ToItemArray(names))
                objs.append(t);
        }
        r.append(objs);
    }
    return r;
}

QString TRG预排例外表::DHWAArrayToFNS(const TDHWAArray &arrays) const
{
    if (arrays.size() != FW || FW < 1 || FW > 2)
        raise("TRG预排例外表.DHWAArrayToFNS");
    auto names = [this](const QList<TObject *> &objs) {
        QStringList r;
        for (TObject *o : objs)
            r.append(FBT == TDim::班 ? static_cast<TBan *>(o)->FName : static_cast<TTeacher *>(o)->FName);
        return r.join(u',');
    };
    if (arrays.size() == 1 || (arrays.size() == 2 && CheckSameObjArrays(arrays[0], arrays[1])))
        return names(arrays[0]);
    return names(arrays[0]) + u'|' + names(arrays[1]);
}

void TRG预排例外表::ReadFromFNS(const QString &fns)
{
    // Every item is read before any SetDH, and takeExceptionItem raises on a rest day-period, so
    // bad text leaves the table unchanged.
    const auto items = readExceptionItems<TDHWAArray>(fns, "TRG预排例外表.ReadFromFNS",
                                                      [this](const QString &rest) { return FNSToDHWAArray(rest); });
    for (const auto &it : items)
        SetDH(it.d, it.h, it.members);
}

QString TRG预排例外表::SaveToFNS() const
{
    const TCalen &calen = gridCalen("TRG预排例外表.SaveToFNS");
    QStringList items;
    TDHWAArray arrays;
    for (int d = 0; d < FD; ++d)
        for (int h = 0; h < FH; ++h)
            if (calen.CheckWork_DH(d, h) && CheckDH(d, h, arrays))
                items.append(dhCode(d, h) + u'(' + DHWAArrayToFNS(arrays) + u')');
    return items.join(u',');
}

} // namespace pk
