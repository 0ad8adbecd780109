// The task's entities read from the new-task model: the counterparts of the
// JSON readers for a task built by the wizard. They run in TInst::CreateNTK's
// order, each after the entities it refers to.

#include "core/fault.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/registry.h"
#include "model/ntk/ntk.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// A sheet block's marks as the table loader takes them.
QList<QList<TGYR>> marksOf(const TNTK不排Subiao &block)
{
    // Day-major copy: dimension 0 of the block is the day and dimension 1 the period, so
    // marks[d][h] is day d, period h.
    const auto &a = block.DAHArray_GYR;
    QList<QList<TGYR>> marks;
    for (int d = 0; d < a.dim(0); ++d) {
        QList<TGYR> day;
        for (int h = 0; h < a.dim(1); ++h)
            day.append(a(d, h));
        marks.append(day);
    }
    return marks;
}

// Loads the table from the block headed with the name, when the sheet has
// one; heads that name no entity are never looked up.
template <typename Table>
void loadNamed(const Table &sheet, const QString &name, TRG日节警戒表 &table)
{
    // value gives nullptr for a head the sheet lacks, so an object without a block keeps the table
    // it already has.
    if (const auto *block = sheet.Heads_Subiao().value(name))
        table.LoadFromDAHArrayGYR(marksOf(*block));
}

// Each reader passes its own name, which taskFor receives as the place to report.
TInst &task(const char *where) { return taskFor(where); }

} // namespace

// ---- courses and subdivisions

void TCourse::CreateItemsNTK(const TNTKO &ntko)
{
    // The returned task is not used here; only the call with this reader's name is made.
    task("TCourse.CreateItemsNTK");
    for (const TNTKCourse *c : ntko.Courses.Items()) {
        TSeedInfo seed = TSeedInfo::CreateDefault(c->Name);
        seed.SimplestName = c->SimplestName;
        // Every Kex setting is taken from the course's character in the course-name book.
        for (TKex k : AllTKexes)
            seed.Kexs_DG[k] = c->UcCHAR.Kex(k);
        // The per-period class-count limit is set to green for every course read from the model.
        seed.RG单时班数上限 = TRuleGate::CreateGreen();
        new TCourse(seed);
    }
}

void TCourse::Loads统设不排表NTK(const TNTKO &ntko)
{
    for (TCourse *course : task("TCourse.Loads统设不排表NTK").FCourses)
        loadNamed(ntko.科目指定时间不排课, course->FName, *course->FRG统设不排表);
}

void TCoursub::CreateItemsNTK(const TNTKO &ntko)
{
    task("TCoursub.CreateItemsNTK");
    for (const TNTKCoursub *s : ntko.Coursubs.Items()) {
        TSeedInfo seed;
        // The course is found by name, so TCourse::CreateItemsNTK must have run before this.
        seed.Course = TCourse::GetItem(s->Course->Name);
        seed.Ext = s->Ext;
        seed.Importance = s->Importance();
        // The model's pair maps to slots 1 and 2: index 0 goes to slot 1 and index 1 to slot 2,
        // and slot 0 stays as the seed has it.
        seed.GH12有权[1] = s->GH12许可()[0];
        seed.GH12有权[2] = s->GH12许可()[1];
        seed.LPE = s->LPE();
        new TCoursub(seed);
    }
}

void TCoursub::Loads分设不排表NTK(const TNTKO &ntko)
{
    // A void subdivision stands for its course, whose table the same sheet
    // fills; only solid ones have tables of their own.
    for (TCoursub *coursub : task("TCoursub.Loads分设不排表NTK").FCoursubs)
        if (!coursub->IsVoid())
            loadNamed(ntko.科目指定时间不排课, coursub->Name(), *coursub->FRG分设不排表);
}

// ---- teachers

void TTeacher::CreateItemsNTK(const TNTKO &ntko)
{
    task("TTeacher.CreateItemsNTK");
    for (const TNTKTeacher *t : ntko.Teachers.Items()) {
        // The settings the model does not carry stay G.
        TSeedInfo seed = TSeedInfo::CreateDefault(t->Name);
        seed.Importance = t->Priority;
        seed.KJMSpecified = t->KJMSpecified;
        seed.RG有课口数多少 = t->RG有课口数多少;
        seed.RG有课日数多少 = t->RG有课日数多少;
        seed.RG有课日课数尽量均衡 = t->RG有课日课数尽量均衡;
        seed.RG有课日聚散 = t->RG有课日聚散;
        seed.RG单日课数上限 = t->RG单日课数上限;
        // The upper and lower halves of each K-indexed gate go into separate seed fields.
        seed.RG单口课数上限_上 = t->RG单口课数上限[KType::上];
        seed.RG单口课数上限_下 = t->RG单口课数上限[KType::下];
        seed.RG单趟课数上限_上 = t->RG单趟课数上限[KType::上];
        seed.RG单趟课数上限_下 = t->RG单趟课数上限[KType::下];
        seed.RG同嫌课量上限 = t->RG同嫌课量上限;
        seed.RG一天不多口 = t->RG一天之内不多口;
        seed.RG一天不多强备课组 = t->RG一天之内不多强备课组;
        seed.RG一天半天不多校 = t->RG半天一天之内不多校;
        seed.RG饭从容[TJianKind::jk午间] = t->RG午饭从容;
        seed.RG饭从容[TJianKind::jk晚间] = t->RG晚饭从容;
        new TTeacher(seed);
    }
}

void TTeacher::Loads个设不排表NTK(const TNTKO &ntko)
{
    for (TTeacher *teacher : task("TTeacher.Loads个设不排表NTK").FTeachers)
        loadNamed(ntko.教师指定时间不排课, teacher->FName, *teacher->FRG个设不排表);
}

void TTeacherGroup::CreateItemsNTK(const TNTKO &ntko)
{
    TInst &inst = task("TTeacherGroup.CreateItemsNTK");
    // Built-in groups come first: all teachers, the head teachers, then one per grade in the
    // task's grade order, then one per course.
    CreateOfGKAll(QString());
    CreateOfGKZhuren(QString());
    for (TGrade *grade : inst.FGrades)
        CreateOfGKGrade(QString(), grade);
    for (const TNTKCourse *c : ntko.Courses.Items()) {
        TCourse *course = TCourse::GetItem(c->Name);
        CreateOfGKCourse(QString(), course);
        // Only subdivided courses get a group for each subdivision, taken from the task course's
        // FCoursubs.
        if (c->Subdivided())
            for (TCoursub *coursub : course->FCoursubs)
                CreateOfGKCoursub(QString(), coursub);
    }
    // Custom groups come last and resolve their members by name, so the teachers must already
    // exist.
    for (const TNTKTeacherGroupCustom *g : ntko.TeacherGroupsCustom.Items())
        CreateOfGKCustom(g->Name, TTeacher::ToItemArray(g->CustomMembers));
}

void TTeacherGroup::Loads组设不排表NTK(const TNTKO &ntko)
{
    // Built-in and custom groups alike are looked up by name in the teacher time sheet.
    for (TTeacherGroup *group : task("TTeacherGroup.Loads组设不排表NTK").FTeacherGroups)
        loadNamed(ntko.教师指定时间不排课, group->Name(), *group->FRG组设不排表);
}

// ---- classes

void TBan::CreateItemsNTK(const TNTKO &ntko)
{
    task("TBan.CreateItemsNTK");
    for (const TNTKBan *b : ntko.Bans.Items()) {
        TSeedInfo seed = TSeedInfo::CreateDefault(b->Name);
        seed.Importance = b->Priority;
        // An empty grade, campus or head teacher leaves the seed's value. A named one is looked up
        // in the task, so grades, campuses and teachers must exist before classes are made.
        if (!b->Grade.isEmpty())
            seed.Grade = TGrade::GetItem(b->Grade);
        if (!b->Xiao.isEmpty())
            seed.Xiao = TXiao::GetItem(b->Xiao);
        if (!b->Zhuren.isEmpty())
            seed.Zhuren = TTeacher::GetItem(b->Zhuren);
        new TBan(seed);
    }
}

void TBan::Loads个设不排表NTK(const TNTKO &ntko)
{
    for (TBan *ban : task("TBan.Loads个设不排表NTK").FBans)
        loadNamed(ntko.班级指定时间不排课, ban->FName, *ban->FRG个设不排表);
}

void TBanGroup::CreateItemsNTK(const TNTKO &ntko)
{
    TInst &inst = task("TBanGroup.CreateItemsNTK");
    // Same order as the teacher groups: all classes, one per grade, one per campus, then the
    // custom groups.
    CreateOfGKAll(QString());
    for (TGrade *grade : inst.FGrades)
        CreateOfGKGrade(QString(), grade);
    for (TXiao *xiao : inst.FXiaos)
        CreateOfGKXiao(QString(), xiao);
    for (const TNTKBanGroupCustom *g : ntko.BanGroupsCustom.Items())
        CreateOfGKCustom(g->Name, TBan::ToItemArray(g->CustomMembers));
}

void TBanGroup::Loads组设不排表NTK(const TNTKO &ntko)
{
    for (TBanGroup *group : task("TBanGroup.Loads组设不排表NTK").FBanGroups)
        loadNamed(ntko.班级指定时间不排课, group->Name(), *group->FRG组设不排表);
}

} // namespace pk
