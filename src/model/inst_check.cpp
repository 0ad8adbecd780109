/*
 * Validates a task before its run-time state is built, through ten checks chained with && so that
 * the first failing one stops the rest. Each check runs checkEach over one entity list, with a
 * predicate that picks offending items and a formatter for their detail lines. All checks share
 * one error record, which stays empty while checks pass. The overload without a record runs the
 * same checks and shows a failure in a dialog under the fixed caption.
 */
#include "model/inst.h"

#include "core/errors.h"
#include "model/entities/ban.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/plan/elem.h"

namespace pk {

namespace {

// One check: every item of the list that offends adds its detail; the keynote
// is set only when something was found, so an empty record means it passed.
template <typename Item, typename Offends, typename Detail>
bool checkEach(const QList<Item *> &items, Offends offends, Detail detail, const char16_t *keynote, TError2 &err)
{
    // Every offending item of the list is reported, not only the first, so one failing check can
    // add many details.
    for (Item *item : items)
        if (offends(item))
            err.AddDetail(detail(item));
    if (!err.IsEmpty())
        err.SetKeynote(QString::fromUtf16(keynote));
    // Because the record is shared, a check that starts on a non-empty record fails even when none
    // of its own items offend.
    return err.IsEmpty();
}

QString banName(const TBan *b) { return b->FName; }
QString elemText(const TElem *e) { return e->ToString_CourseBans(false); }

} // namespace

QString TInst::CheckBefore战阵开场Caption() { return QStringLiteral("请检查修正有关设置："); }

bool TInst::CheckBefore战阵开场(TError2 &err) const
{
    // Clears whatever the caller passed in; leftover details would otherwise make the first check
    // fail.
    err = TError2();
    // The order matters: the last check reads each main subject's first
    // element, which the first check has made sure exists.
    return checkEach(
               FCoursubs, [](const TCoursub *s) { return s->FElems.isEmpty(); },
               [](const TCoursub *s) { return s->Name(); }, u"以下科目尚未正确设置教学计划!请检查修正！", err) &&
           (!Graded() || checkEach(
                             FBans, [](const TBan *b) { return b->FGrade == nullptr; }, banName,
                             u"以下班级尚未正确设置所属年级!请检查修正！", err)) &&
           (!Xiaoed() || checkEach(
                             FBans, [](const TBan *b) { return b->FXiao == nullptr; }, banName,
                             u"以下班级尚未正确设置所属校区!请检查修正！", err)) &&
           checkEach(
               FBans, [](const TBan *b) { return b->FCourses_About.isEmpty(); }, banName,
               u"以下班级尚未正确设置教学计划!请检查修正！", err) &&
           checkEach(
               FTeachers, [](const TTeacher *t) { return t->FCourses_About.isEmpty(); },
               [](const TTeacher *t) { return t->FName; }, u"以下教师尚未正确设置教学计划!请检查修正！", err) &&
           checkEach(
               FReses, [](const TRes *r) { return r->FElems.isEmpty(); }, [](const TRes *r) { return r->FName; },
               u"以下场地从未被使用!请检查修正！", err) &&
           checkEach(
               FElems, [](const TElem *e) { return e->FCoursub == nullptr; }, elemText,
               u"以下班级教学计划尚未明确指定科目分型!", err) &&
           checkEach(
               FElems, [](const TElem *e) { return e->Calc课节数Total() == 0; }, elemText,
               u"以下班级教学计划一周节数尚未正确设定!", err) &&
           checkEach(
               FElems, [](const TElem *e) { return e->FXiaos.size() > 1; }, elemText,
               u"以下合班课各成员班级的校区设置不一致，请检查修正！", err) &&
           checkEach(
               FCoursubs, [](const TCoursub *s) { return s->FLPE && !s->Check成员课项正课节数非零一致(); },
               [](const TCoursub *s) { return s->Name(); },
               u"以下主科科目各班正课节数必须一致且不得为零，请检查修正!", err);
}

bool TInst::CheckBefore战阵开场() const
{
    TError2 err;
    if (CheckBefore战阵开场(err))
        return true;
    err.Dialog(CheckBefore战阵开场Caption());
    return false;
}

} // namespace pk
