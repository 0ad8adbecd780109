/*
 * Keeps a timetable input model, with only one instance current at a time. Its courses, classes,
 * teachers, subdivisions and custom groups register themselves on construction and unregister on
 * destruction. BCAbouts is a grid of class × course entries, with rows in class index order and
 * columns in course index order; creating, deleting or reordering a class or a course edits the
 * grid so that the alignment holds. An entry's weekly lesson counts decide its double-lesson
 * counts under the model's mode, and they link class and course once any lessons exist. Courses
 * split their classes into subdivisions by grade and by regular-lesson total.
 */
#include "model/ntk/ntk.h"

#include "core/ascii.h"
#include "core/signin.h"

namespace pk {

namespace {

// Set by the TNTKO constructor and cleared by its destructor; a second model built while one is
// current raises.
TNTKO *g_current = nullptr;

// Course name that gets no double lessons in modes jlnm12 and jlnm22.
const QString k自习 = QStringLiteral("自习");

// Classes grouped by their regular-lesson total of the course, groups in
// order of first appearance, classes in the given order.
QList<QList<TNTKBan *>> groupByRegularTotal(const TNTKCourse &course, const QList<TNTKBan *> &bans)
{
    // For example, classes A, B, C with totals 4, 5, 4 give the groups [A, C] and [B].
    QList<int> totals;
    QList<QList<TNTKBan *>> groups;
    for (TNTKBan *ban : bans) {
        const int total = ban->BcAbout(&course)->一周节数[QType::正].Total;
        const qsizetype i = totals.indexOf(total);
        if (i < 0) {
            totals.append(total);
            groups.append({ban});
        } else {
            groups[i].append(ban);
        }
    }
    return groups;
}

// A class or teacher joins the custom group of that name, made when new.
template <typename TGroups>
void joinGroup(TGroups &groups, const QString &member, QStringList &memberGroups, const QString &groupName)
{
    // Nothing checks for an existing membership, so a repeated join adds a second entry to both
    // lists; each leave removes one.
    auto *group = groups.Find(groupName);
    if (!group)
        group = groups.Add(groupName);
    group->CustomMembers.append(member);
    memberGroups.append(groupName);
}

// Leaves it; a group left without members goes.
template <typename TGroups>
void leaveGroup(TGroups &groups, const QString &member, QStringList &memberGroups, const QString &groupName)
{
    // The member's own list is edited even when the group is no longer found.
    memberGroups.removeOne(groupName);
    if (auto *group = groups.Find(groupName)) {
        group->CustomMembers.removeOne(member);
        if (group->CustomMembers.isEmpty())
            groups.Remove(group);
    }
}

void addGroup(QStringList &groups, const QString &name)
{
    if (!groups.contains(name))
        groups.append(name);
}

} // namespace

TNTKO *CurrentNTKO() { return g_current; }

// ---- Class × course entries ----------------------------------------------------------

TNTKBCAbout::TNTKBCAbout(TNTKBan *ban, TNTKCourse *course) : Ban(ban), Course(course) {}

// Links exist only for an entry that had lessons when decided, so they are undone only in that
// case.
TNTKBCAbout::~TNTKBCAbout()
{
    if (Check有课()) {
        if (Coursub)
            Coursub->Bans.remove(Ban);
        Course->Bans.remove(Ban);
        Ban->Courses.remove(Course);
    }
}

bool TNTKBCAbout::Check有课() const
{
    for (QType q : AllQTypes)
        if (一周节数[q].Total != 0)
            return true;
    return false;
}

// The weekly counts must be stored before the mode's calculation, which reads them. Run lengths
// follow: for 5 lessons with 2 doubles, Nol[q][1] is 1 single and Nol[q][2] is 2.
void TNTKBCAbout::Decide一周节数(QType q, const std::vector<int> &wArray)
{
    const TNTKO &model = Ban->Model;
    一周节数[q] = TWTASInt::Create(model.Timaking.F周数, wArray);
    switch (model.常规节连模式) {
    case T常规节连模式::jlnm11: 二节连课次数[q] = Calc二节连课次数_常规节连模式11(q); break;
    case T常规节连模式::jlnm12: 二节连课次数[q] = Calc二节连课次数_常规节连模式12(q); break;
    case T常规节连模式::jlnm22: 二节连课次数[q] = Calc二节连课次数_常规节连模式22(q); break;
    }
    Nol[q][1] = 一周节数[q] - 二节连课次数[q] * 2;
    Nol[q][2] = 二节连课次数[q];
    Nol[q][3] = TWTASInt::Create(model.Timaking.F周数, {0});
    // Links are added once lessons exist; this method never removes them.
    if (Check有课()) {
        if (!Ban->Courses.contains(Course))
            Ban->Courses.insert(Course, this);
        if (!Course->Bans.contains(Ban))
            Course->Bans.insert(Ban, this);
    }
}

void TNTKBCAbout::Decide一周节数Zero(QType q)
{
    Decide一周节数(q, std::vector<int>(size_t(Ban->Model.Timaking.F周数), 0));
}

void TNTKBCAbout::Decide教师(const QStringList &ary)
{
    TNTKTeachers &teachers = Ban->Model.Teachers;
    for (const QString &name : ary) {
        // Names are stored upper-cased, and an unknown teacher is created on the spot. A repeated
        // name is appended again.
        const QString upper = asciiUpper(name);
        if (!teachers.Find(upper))
            teachers.Add(upper);
        Teachers.append(upper);
    }
}

TWTASInt TNTKBCAbout::Calc二节连课次数_常规节连模式11(QType) const
{
    return TWTASInt::Create(Ban->Model.Timaking.F周数, {0});
}

// For n lessons over d work days, c is the number of full rounds and r the remainder. For n = 7
// and d = 5: c = 1 and r = 2, which gives 5·0 + 2 = 2 doubles and 3 singles. For n = 12: c = 2 and
// r = 2, which gives 5 doubles.
TWTASInt TNTKBCAbout::Calc二节连课次数_常规节连模式12(QType q) const
{
    const TNTKO &model = Ban->Model;
    std::vector<int> doubles(size_t(model.Timaking.F周数), 0);
    const int d = model.Timaking.FQArray_WorkDayCount[q];
    // Without a work day of the kind there is no day to pair lessons on.
    if (Course->Name != k自习 && d > 0) {
        for (size_t w = 0; w < doubles.size(); ++w) {
            const int n = 一周节数[q].Seprs[w];
            // Weeks without lessons, or with a negative count, keep 0 doubles.
            if (n <= 0)
                continue;
            const int c = n / d;
            const int r = n % d;
            doubles[w] = d * (c / 2) + (c % 2 == 1 ? r : 0);
        }
    }
    return TWTASInt::Create(model.Timaking.F周数, doubles);
}

TWTASInt TNTKBCAbout::Calc二节连课次数_常规节连模式22(QType q) const
{
    const TNTKO &model = Ban->Model;
    std::vector<int> doubles(size_t(model.Timaking.F周数), 0);
    if (Course->Name != k自习)
        for (size_t w = 0; w < doubles.size(); ++w)
            doubles[w] = std::max(0, 一周节数[q].Seprs[w]) / 2;
    return TWTASInt::Create(model.Timaking.F周数, doubles);
}

// ---- Classes -------------------------------------------------------------------------------

TNTKBan::TNTKBan(TNTKO &model, const QString &name) : Model(model), Name(name)
{
    // Registration comes before the entries, so the new row is appended for the class just added,
    // with one entry per existing course in course order.
    model.Bans.Register(this, name, "TNTKBans.Add");
    SetDefaultValue();
    QList<TNTKBCAbout *> row;
    for (TNTKCourse *course : model.Courses.Items())
        row.append(new TNTKBCAbout(this, course));
    model.BCAbouts.append(row);
}

TNTKBan::~TNTKBan()
{
    // The row is found while the class is still registered, and its entries are deleted before the
    // class leaves its groups and unregisters.
    const int i = Index();
    if (i >= 0 && i < Model.BCAbouts.size()) {
        qDeleteAll(Model.BCAbouts[i]);
        Model.BCAbouts.removeAt(i);
    }
    // Iterates over a copy, because leaving a group edits GroupsCustom.
    const QStringList groups = GroupsCustom;
    for (const QString &g : groups)
        RemoveGroupCustom(g);
    Model.Bans.Unregister(this, Name);
}

void TNTKBan::SetDefaultValue()
{
    Priority.Set中();
    Xiao.clear();
    Grade.clear();
    Zhuren.clear();
}

void TNTKBan::DecideGrade(const QString &str)
{
    Grade = str;
    // The grade name is also recorded in the model's list of grades, once for each distinct name.
    addGroup(Model.Grades, str);
}

void TNTKBan::DecideXiao(const QString &str)
{
    Xiao = str;
    addGroup(Model.Xiaos, str);
}

void TNTKBan::DecideZhuren(const QString &str) { Zhuren = str; }

int TNTKBan::Index() const { return Model.Bans.IndexOf(this); }

// Row by class index, column by course index.
TNTKBCAbout *TNTKBan::BcAbout(const TNTKCourse *course) const { return Model.BCAbout(Index(), course->Index()); }

// The class swaps places with whichever class holds index2, and its grid row moves with it; an
// index outside the class list raises.
void TNTKBan::AttachedMark(int index2)
{
    const int i = Index();
    if (index2 < 0 || index2 >= Model.Bans.Count())
        raise("TNTKBan.AttachedMark");
    if (index2 != i) {
        Model.BCAbouts.swapItemsAt(i, index2);
        Model.Bans.Exchange(i, index2);
    }
    Attached = true;
}

void TNTKBan::AddGroupCustom(const QString &groupName)
{
    joinGroup(Model.BanGroupsCustom, Name, GroupsCustom, groupName);
}

void TNTKBan::RemoveGroupCustom(const QString &groupName)
{
    leaveGroup(Model.BanGroupsCustom, Name, GroupsCustom, groupName);
}

bool TNTKBan::CheckZhurenCourses() const
{
    // Courses holds only entries that had lessons when decided, so other courses are not searched.
    for (const TNTKBCAbout *about : Courses)
        if (about->Teachers.contains(Zhuren))
            return true;
    return false;
}

// Each course with runs of this kind and length adds its well part as one entry that repeats its
// name once per week. With two weeks, each sided run goes to that week's surplus list. The two
// surplus lists are then paired index by index.
QList<TNTK课型计划> TNTKBan::Get课型计划Array(QType q, LLLType lll) const
{
    const int weeks = Model.Timaking.F周数;
    QList<TNTK课型计划> result;
    QStringList surplus[2];
    for (TNTKCourse *course : Model.Courses.Items()) {
        const TWTASInt &n = BcAbout(course)->Nol[q][lll];
        if (n.Total == 0)
            continue;
        int well = 0, sided = 0, sidedW = -1;
        n.CheckWellAndWSided(well, sided, sidedW);
        if (well != 0)
            result.append({QStringList(qsizetype(weeks), course->Name), well});
        if (weeks == 2 && sidedW >= 0)
            for (int k = 0; k < sided; ++k)
                surplus[sidedW].append(course->Name);
    }
    if (weeks == 1)
        return result;
    const qsizetype length = std::max(surplus[0].size(), surplus[1].size());
    for (qsizetype i = 0; i < length; ++i) {
        // value() gives a default name when the other week's list is shorter.
        const QStringList names{surplus[0].value(i), surplus[1].value(i)};
        // Equal neighbouring pairs merge: surplus lists [A, A] and [B, B] give one entry (A, B)
        // with a count of 2. The first pair never merges into a well entry.
        if (i > 0 && !result.isEmpty() && result.last().first == names)
            ++result.last().second;
        else
            result.append({names, 1});
    }
    return result;
}

// ---- Courses -------------------------------------------------------------------------------

TNTKCourse::TNTKCourse(TNTKO &model, const QString &name, const QString &simplestName) : Model(model), Name(name)
{
    // The book first: a course the model cannot classify is not added.
    model.UcBook().Query(name, SimplestName, UcCHAR);
    // A given name replaces the one the book query filled in.
    if (!simplestName.isEmpty())
        SimplestName = simplestName;
    model.Courses.Register(this, name, "TNTKCourses.Add");
    for (int b = 0; b < model.Bans.Count(); ++b)
        model.BCAbouts[b].append(new TNTKBCAbout(model.Bans.Items()[b], this));
}

TNTKCourse::~TNTKCourse()
{
    const int c = Index();
    if (c >= 0)
        for (QList<TNTKBCAbout *> &row : Model.BCAbouts)
            if (c < row.size()) {
                delete row[c];
                row.removeAt(c);
            }
    Model.Courses.Unregister(this, Name);
}

int TNTKCourse::Index() const { return Model.Courses.IndexOf(this); }

QList<TNTKBan *> TNTKCourse::GetBans() const
{
    QList<TNTKBan *> bans;
    // Classes in model order that have any lessons of this course.
    for (TNTKBan *ban : Model.Bans.Items())
        if (ban->BcAbout(this)->Check有课())
            bans.append(ban);
    return bans;
}

bool TNTKCourse::CheckBans(QList<TNTKBan *> &bans) const
{
    bans = GetBans();
    return !bans.isEmpty();
}

bool TNTKCourse::CheckGradeBans(const QString &grade, QList<TNTKBan *> &bans) const
{
    bans.clear();
    for (TNTKBan *ban : GetBans())
        if (ban->Grade == grade)
            bans.append(ban);
    return !bans.isEmpty();
}

TNTKCoursub *TNTKCourse::AddCoursub(const QString &ext, const QList<TNTKBan *> &bans)
{
    return Model.Coursubs.Add(this, ext, bans);
}

bool TNTKCourse::addMarked(const QString &ext, const QList<TNTKBan *> &bans, QString &clashingMark)
{
    // Refuses when a subdivision of that full name exists and reports the clashing suffix; a
    // refusal adds nothing.
    if (Model.Coursubs.Find(TNTKCoursub::MakeName(Name, ext))) {
        clashingMark = ext;
        return false;
    }
    AddCoursub(ext, bans);
    return true;
}

bool TNTKCourse::DecideCoursubs_NoGrade(QString &clashingMark)
{
    const QList<TNTKBan *> bans = GetBans();
    if (!UcCHAR.Subdivide)
        return addMarked(QString(), bans, clashingMark);
    const QList<QList<TNTKBan *>> groups = groupByRegularTotal(*this, bans);
    // A single total group, or no classes at all, yields one unnamed subdivision.
    if (groups.size() <= 1)
        return addMarked(QString(), bans, clashingMark);
    for (const QList<TNTKBan *> &g : groups)
        if (!addMarked(QString::number(Coursubs.size() + 1), g, clashingMark))
            return false;
    return true;
}

bool TNTKCourse::DecideCoursubs_Graded(QString &clashingMark)
{
    if (!UcCHAR.Subdivide)
        return addMarked(QString(), GetBans(), clashingMark);
    QList<QPair<QString, QList<TNTKBan *>>> graded;
    // Grades follow the model's grade order. When no class has lessons, graded is empty and no
    // subdivision is made.
    for (const QString &grade : Model.Grades) {
        QList<TNTKBan *> bans;
        if (CheckGradeBans(grade, bans))
            graded.append({grade, bans});
    }
    if (graded.size() == 1) {
        const QList<QList<TNTKBan *>> groups = groupByRegularTotal(*this, graded[0].second);
        if (groups.size() == 1)
            return addMarked(QString(), groups[0], clashingMark);
        for (const QList<TNTKBan *> &g : groups)
            if (!addMarked(QString::number(Coursubs.size() + 1), g, clashingMark))
                return false;
        return true;
    }
    // With several grades, a grade with one total group is named after the grade, and the others
    // are numbered across the course. For example, grade G1 with one group and G2 with two give
    // G1, 2 and 3.
    for (const auto &[grade, bans] : graded) {
        const QList<QList<TNTKBan *>> groups = groupByRegularTotal(*this, bans);
        if (groups.size() == 1) {
            if (!addMarked(grade, groups[0], clashingMark))
                return false;
            continue;
        }
        for (const QList<TNTKBan *> &g : groups)
            if (!addMarked(QString::number(Coursubs.size() + 1), g, clashingMark))
                return false;
    }
    return true;
}

// Counts as subdivided when there is more than one part, or a single part with a suffix.
bool TNTKCourse::Subdivided() const { return Coursubs.size() > 1 || (Coursubs.size() == 1 && !Coursubs[0]->Ext.isEmpty()); }

// ---- Subdivisions ----------------------------------------------------------------------

TNTKCoursub::TNTKCoursub(TNTKO &model, TNTKCourse *course, const QString &ext, const QList<TNTKBan *> &bans)
    : Model(model), Course(course), Ext(ext)
{
    model.Coursubs.Register(this, Name(), "TNTKCoursubs.Add");
    course->Coursubs.append(this);
    // Each class's entry points back here; an entry already claimed by another subdivision is
    // taken over.
    for (TNTKBan *ban : bans) {
        TNTKBCAbout *about = ban->BcAbout(course);
        Bans.insert(ban, about);
        about->Coursub = this;
    }
}

TNTKCoursub::~TNTKCoursub()
{
    // Only pointers to this subdivision are cleared, since an entry may have been claimed by a
    // later one.
    for (TNTKBCAbout *about : std::as_const(Bans))
        if (about->Coursub == this)
            about->Coursub = nullptr;
    Course->Coursubs.removeOne(this);
    Model.Coursubs.Unregister(this, Name());
}

QString TNTKCoursub::MakeName(const QString &courseName, const QString &ext)
{
    // For example, course Math with suffix 2 gives Math-2; an empty suffix gives the course name
    // itself.
    return ext.isEmpty() ? courseName : courseName + u'-' + ext;
}

// ---- Teachers ------------------------------------------------------------------------------

TNTKTeacher::TNTKTeacher(TNTKO &model, const QString &name) : Model(model), Name(name)
{
    model.Teachers.Register(this, name, "TNTKTeachers.Add");
    SetDefaultValue();
}

TNTKTeacher::~TNTKTeacher()
{
    // Iterates over a copy, because leaving a group edits GroupsCustom.
    const QStringList groups = GroupsCustom;
    for (const QString &g : groups)
        RemoveGroupCustom(g);
    Model.Teachers.Unregister(this, Name);
}

void TNTKTeacher::SetDefaultValue()
{
    Priority.Set中();
    KJMSpecified.clear();
    // Every gate starts as CreateGreen's value except RG单日课数上限, which takes CreateZidong's value.
    const TRuleGate green = TRuleGate::CreateGreen();
    RG有课口数多少 = green;
    RG有课日数多少 = green;
    RG有课日聚散 = green;
    RG有课日课数尽量均衡 = green;
    RG单日课数上限 = TRuleGate::CreateZidong();
    RG单口课数上限.fill(green);
    RG单趟课数上限.fill(green);
    RG同嫌课量上限 = green;
    RG一天之内不多口 = green;
    RG一天之内不多强备课组 = green;
    RG半天一天之内不多校 = green;
    RG午饭从容 = green;
    RG晚饭从容 = green;
}

int TNTKTeacher::Index() const { return Model.Teachers.IndexOf(this); }

void TNTKTeacher::AttachedMark(int index2)
{
    const int i = Index();
    if (index2 < 0 || index2 >= Model.Teachers.Count())
        raise("TNTKTeacher.AttachedMark");
    // Only the teacher list is reordered; the grid has no teacher rows.
    if (index2 != i)
        Model.Teachers.Exchange(i, index2);
    Attached = true;
}

void TNTKTeacher::AddGroupCustom(const QString &groupName)
{
    joinGroup(Model.TeacherGroupsCustom, Name, GroupsCustom, groupName);
}

void TNTKTeacher::RemoveGroupCustom(const QString &groupName)
{
    leaveGroup(Model.TeacherGroupsCustom, Name, GroupsCustom, groupName);
}

// True when a course has exactly this name.
bool TNTKTeacher::Check与科目重名() const { return Model.Courses.Find(Name) != nullptr; }

// ---- Custom groups ---------------------------------------------------------------------

TNTKBanGroupCustom::TNTKBanGroupCustom(TNTKO &model, const QString &name) : TNTKGroupCustom(name), Model(model)
{
    model.BanGroupsCustom.Register(this, name, "TNTKBanGroupsCustom.Add");
}

TNTKBanGroupCustom::~TNTKBanGroupCustom() { Model.BanGroupsCustom.Unregister(this, Name); }

TNTKTeacherGroupCustom::TNTKTeacherGroupCustom(TNTKO &model, const QString &name)
    : TNTKGroupCustom(name), Model(model)
{
    model.TeacherGroupsCustom.Register(this, name, "TNTKTeacherGroupsCustom.Add");
}

TNTKTeacherGroupCustom::~TNTKTeacherGroupCustom() { Model.TeacherGroupsCustom.Unregister(this, Name); }

// ---- Time tables -----------------------------------------------------------------------

TNTK不排Subiao::TNTK不排Subiao(const QString &head, int days, int hours)
    : DAHArray_GYR(TDArray<THArray<TGYR>>::Dims{days, hours}), FHead(head)
{
    for (int d = 0; d < days; ++d)
        for (int h = 0; h < hours; ++h)
            DAHArray_GYR(d, h) = EType::G;
}

TNTK班级指定时间预排课Subiao::TNTK班级指定时间预排课Subiao(const QString &head, int days, int hours, int weeks)
    : DAHAWArray(CalArray<TNTK预排WDHString, 3>::Dims{days, hours, weeks}), FHead(head)
{
}

// ---- The root --------------------------------------------------------------------------

TNTKO::TNTKO(int 周数, int ddnum, const TDArray<QChar> &dayIDArray, const TDArray<QString> &dayTitleArray)
    : Courses(*this), Coursubs(*this), Bans(*this), Teachers(*this), BanGroupsCustom(*this),
      TeacherGroupsCustom(*this), 班级指定时间预排课(*this, "TNTK班级指定时间预排课.Add"),
      科目指定时间不排课(*this, "TNTK科目指定时间不排课.Add"), 班级指定时间不排课(*this, "TNTK班级指定时间不排课.Add"),
      教师指定时间不排课(*this, "TNTK教师指定时间不排课.Add")
{
    // Both checks come before g_current is set, so a refused construction leaves no model current.
    if (g_current)
        raise("TNTKO.Create");
    // The cycle code of the record: 2 for an odd/even cycle, 1 for one week.
    if (周数 != 1 && 周数 != 2)
        raise("TNTKO.Create");
    Timaking = TTimaking::Create(周数, ddnum, dayIDArray, dayTitleArray);
    g_current = this;
}

TNTKO::~TNTKO()
{
    // Subdivisions before courses, teachers before teacher groups, classes
    // before class groups: each destructor unlinks from what follows it.
    Coursubs.FreeAll();
    Teachers.FreeAll();
    TeacherGroupsCustom.FreeAll();
    Courses.FreeAll();
    Bans.FreeAll();
    BanGroupsCustom.FreeAll();
    // Another model may have become current since, and it is left alone.
    if (g_current == this)
        g_current = nullptr;
}

const TUcBook &TNTKO::UcBook() const
{
    const TUcBook *book = UcBookOfSchoolKind(SchoolKind);
    // Raises when no book exists for the model's SchoolKind.
    if (!book)
        raise("TNTKO.UcBook");
    return *book;
}

bool TNTKO::CheckBanGroupNameInner(const QString &str大写精缩) const
{
    // The fixed all-classes name, any Xiao and any grade are taken by built-in class groups.
    return str大写精缩 == QStringLiteral("所有班级") || Xiaos.contains(str大写精缩) || Grades.contains(str大写精缩);
}

bool TNTKO::CheckBanX合法(const QString &str大写精缩) const
{
    // A name is legal if it names a built-in group, a custom class group or a class.
    return CheckBanGroupNameInner(str大写精缩) || BanGroupsCustom.Find(str大写精缩) || Bans.Find(str大写精缩);
}

bool TNTKO::CheckCourseX合法(const QString &str大写精缩) const
{
    // A name is legal if it names a course or a subdivision.
    return Courses.Find(str大写精缩) || Coursubs.Find(str大写精缩);
}

bool TNTKO::CheckTeacherGroupNameInner(const QString &str大写精缩) const
{
    // The two fixed names, grades, Xiaos and course names all count as built-in teacher groups.
    return str大写精缩 == QStringLiteral("所有教师") || str大写精缩 == QStringLiteral("班主任")
           || Grades.contains(str大写精缩) || Xiaos.contains(str大写精缩) || Courses.Find(str大写精缩);
}

bool TNTKO::CheckTeacherX合法(const QString &str大写精缩) const
{
    return CheckTeacherGroupNameInner(str大写精缩) || TeacherGroupsCustom.Find(str大写精缩)
           || Teachers.Find(str大写精缩);
}

} // namespace pk
