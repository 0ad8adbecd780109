/*
 * Builds, links and serializes three kinds of exclusion: teacher groups (TTmx), task-wide pairs of
 * a leading and a following course, and per-class course combinations (TCmx). For each kind, a
 * seed filled by the JSON reader (which refuses bad input) goes to a constructor that files the
 * object in a task list and adds back-links on the linked entities. Each destructor removes those
 * links, deleting a map entry only while it still points at the object. TCmx::file is the single
 * place that decides which class lists and course records a combination sits in, both when filing
 * and when unfiling.
 */
#include "model/entities/exclusions.h"

#include "core/text_utils.h"
#include "model/rules/rules.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/entity_support.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/registry.h"

namespace pk {

// ======================================================================
// TTmx

TTmx::TSeedInfo TTmx::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString teachersKey = QStringLiteral("Teachers");
    const QString text = item.Text(teachersKey);
    s.Teachers = item.Read(teachersKey, [&] { return TTeacher::ToItemArray(text, u','); });
    // noRepeats compares pointers, so the text "A,B,A" is refused.
    if (!noRepeats(s.Teachers))
        item.Refuse(teachersKey, QStringLiteral("教师重复"));
    const QString tableKey = QStringLiteral("RG互斥日节");
    const QString table = item.Text(tableKey);
    // The table text becomes a list of day-period entries; the constructor builds the table from
    // that list.
    s.ArrayDHYRs = item.Read(tableKey, [&] { return TRG日节警戒表::FNSToArrayDHYRs(table); });
    return s;
}

TTmx::TTmx(const TSeedInfo &seed)
{
    TInst &inst = taskFor("TTmx.Create");
    FRG互斥日节表 = std::make_unique<TRG日节警戒表>(seed.ArrayDHYRs);
    inst.FTmxs.append(this);
    for (TTeacher *t : seed.Teachers)
        AddTeacher(t);
}

TTmx::~TTmx()
{
    // The loop runs over a copy because RemoveTeacher shrinks FTeachers while it runs.
    for (TTeacher *t : QList<TTeacher *>(FTeachers))
        RemoveTeacher(t);
    if (TInst *inst = currentInst())
        inst->FTmxs.removeOne(this);
}

void TTmx::AddTeacher(TTeacher *teacher)
{
    // Both sides are kept in step: the group lists the teacher and the teacher lists the group.
    FTeachers.append(teacher);
    teacher->FTmxs.append(this);
}

void TTmx::RemoveTeacher(TTeacher *teacher)
{
    // A teacher who is not in the group leaves both lists unchanged, because QList::removeOne does
    // nothing for an absent item.
    teacher->FTmxs.removeOne(this);
    FTeachers.removeOne(teacher);
}

TTmx *TTmx::MNT_New(const QList<TTeacher *> &teachers)
{
    // The seed's day-period list stays empty, so a new group starts with a table built from no
    // entries.
    TSeedInfo seed;
    seed.Teachers = teachers;
    return new TTmx(seed);
}

// Deleting the group also unlinks its teachers and removes it from the task through the
// destructor.
void TTmx::MNT_Del(TTmx *tmx) { delete tmx; }

void TTmx::MNT_TeacherAdd(TTeacher *teacher)
{
    // Refusing a teacher already in the group keeps the list free of repeats, as the JSON reader
    // requires.
    if (FTeachers.contains(teacher))
        raise("TTmx.MNT_TeacherAdd");
    AddTeacher(teacher);
}

void TTmx::MNT_TeacherRemove(TTeacher *teacher)
{
    if (!FTeachers.contains(teacher))
        raise("TTmx.MNT_TeacherRemove");
    RemoveTeacher(teacher);
}

void TTmx::MNT_DHSet(int d, int h, EType value)
{
    setLevelOnce(*FRG互斥日节表, d, h, value, "TTmx.MNT_DHSet");
}

// This is called before a teacher is deleted, so that no group keeps a pointer to it. Unlike
// MNT_TeacherRemove, it does not raise when the teacher is absent.
void TTmx::MNTDoBefore_TeacherDel(TTeacher *teacher) { RemoveTeacher(teacher); }

int TTmx::Index() const { return taskIndexOf(&TInst::FTmxs, this); }

QString TTmx::TeachersToString() const { return TTeacher::ToNameSS(FTeachers, u','); }

void TTmx::CreateItemsFromJosn(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Tmxs")))
        new TTmx(TSeedInfo::CreateFromJosn(item));
}

QJsonArray TTmx::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (TTmx *t : taskFor("TTmx.WriteItemsToJosnArray").FTmxs)
        a.append(QJsonObject{{QStringLiteral("Teachers"), t->TeachersToString()},
                             {QStringLiteral("RG互斥日节"), t->FRG互斥日节表->SaveToFNS()}});
    return a;
}

// ======================================================================
// T前后节互斥科目对

T前后节互斥科目对::T前后节互斥科目对(const TSeedInfo &seed) : F前科(seed.前科), F后科(seed.后科)
{
    TInst &inst = taskFor("T前后节互斥科目对.Create");
    // Direction matters: once (A, B) exists, another (A, B) raises, but (B, A) passes, because B's
    // following map and A's leading map do not hold it yet.
    if (!F前科 || !F后科 || F前科 == F后科 || F前科->F后节排斥科目s.contains(F后科) ||
        F后科->F前节排斥科目s.contains(F前科))
        raise("T前后节互斥科目对.Create");
    inst.F前后节互斥科目对s.append(this);
    F前科->F后节排斥科目s.insert(F后科, this, "T前后节互斥科目对.Create");
    F后科->F前节排斥科目s.insert(F前科, this, "T前后节互斥科目对.Create");
}

T前后节互斥科目对::~T前后节互斥科目对()
{
    // Each side's entry is removed only while it still names this pair.
    if (F前科->F后节排斥科目s.value(F后科, nullptr) == this)
        F前科->F后节排斥科目s.remove(F后科);
    if (F后科->F前节排斥科目s.value(F前科, nullptr) == this)
        F后科->F前节排斥科目s.remove(F前科);
    if (TInst *inst = currentInst())
        inst->F前后节互斥科目对s.removeOne(this);
}

// A linear search by exact order of the two courses; aItem is null when it returns false.
bool T前后节互斥科目对::FindItem(TCourse *前科, TCourse *后科, T前后节互斥科目对 *&aItem)
{
    aItem = nullptr;
    for (T前后节互斥科目对 *p : taskFor("T前后节互斥科目对.FindItem").F前后节互斥科目对s)
        if (p->CheckMatch(前科, 后科)) {
            aItem = p;
            return true;
        }
    return false;
}

void T前后节互斥科目对::CreateItemsFromJosn(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("前后节互斥科目对s"))) {
        TSeedInfo seed;
        const QString k1 = QStringLiteral("前科");
        const QString k2 = QStringLiteral("后科");
        seed.前科 = item.Read(k1, [&] { return TCourse::GetItem(item.Text(k1)); });
        seed.后科 = item.Read(k2, [&] { return TCourse::GetItem(item.Text(k2)); });
        // The reader refuses only the same course twice or a pair that already exists in this
        // direction. The constructor repeats these checks and also rejects null courses.
        if (seed.前科 == seed.后科 || seed.前科->F后节排斥科目s.contains(seed.后科))
            item.Refuse(k2, QStringLiteral("科目对重复或前后为同一科目"));
        new T前后节互斥科目对(seed);
    }
}

QJsonArray T前后节互斥科目对::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (T前后节互斥科目对 *p : taskFor("T前后节互斥科目对.WriteItemsToJosnArray").F前后节互斥科目对s)
        a.append(QJsonObject{{QStringLiteral("前科"), p->F前科->FName}, {QStringLiteral("后科"), p->F后科->FName}});
    return a;
}

// ======================================================================
// TCmx

const TRule &TCmx::RuleOf(TCmxk cmxk)
{
    // Kind 前后节次不相邻 uses its own rule; every other kind uses the 一天半天不相容 rule.
    if (cmxk == TCmxk::cmxk前后节次不相邻)
        return rule<TRU班级科目前后节次不相邻>();
    return rule<TRU班级科目一天半天不相容>();
}

TCmx::TSeedInfo TCmx::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString banKey = QStringLiteral("Ban");
    const QString c1 = QStringLiteral("Course1");
    const QString c2 = QStringLiteral("Course2");
    const QString kindKey = QStringLiteral("CmxkOrd");
    const QString rgKey = QStringLiteral("RG");
    s.Ban = item.Read(banKey, [&] { return TBan::GetItem(item.Text(banKey)); });
    s.Course1 = item.Read(c1, [&] { return TCourse::GetItem(item.Text(c1)); });
    s.Course2 = item.Read(c2, [&] { return TCourse::GetItem(item.Text(c2)); });
    const QJsonValue kind = item.Object().value(kindKey);
    // A value that is not a number reads as -1 here, but the isDouble test below refuses it
    // anyway.
    const double ord = kind.toDouble(-1);
    // The kind is the low byte of an integer; a byte that is no kind would
    // file the combination nowhere.
    if (!kind.isDouble() || ord != double(qint64(ord)) || (qint64(ord) & 0xFF) > 1)
        item.Refuse(kindKey, QStringLiteral("互斥方式应为 0 或 1"));
    // 257 gives low byte 1, which is 一天半天不相容. 2 and 2.5 are refused above.
    s.Cmxk = TCmxk(qint64(ord) & 0xFF);
    // The setting is parsed in the notation of the kind's rule, so the kind has to be decided
    // first.
    item.Read(rgKey, [&] { s.RG.FNSTo(RuleOf(s.Cmxk), item.Text(rgKey)); });
    if (s.Course1 == s.Course2)
        item.Refuse(c2, QStringLiteral("互斥科目不得为同一科目"));
    for (TCourse *c : {s.Course1, s.Course2})
        if (!s.Ban->CheckCourse(c))
            item.Refuse(c == s.Course1 ? c1 : c2, QStringLiteral("该班级没有此科目的教学计划"));
    const TBan::TCourseAbout *record2 = s.Ban->FCourses_About.value(s.Course2);
    const TBan::TCourseAbout *record1 = s.Ban->FCourses_About.value(s.Course1);
    // For the adjacency kind, only course 2's record is checked, because that kind is filed one
    // way only. For the day or half-day kind, either direction counts as already combined.
    if (record2->mxCourses.contains(s.Course1) ||
        (s.Cmxk == TCmxk::cmxk一天半天不相容 && record1->mxCourses.contains(s.Course2)))
        item.Refuse(c2, QStringLiteral("这两个科目已设置互斥"));
    return s;
}

TCmx::TCmx(const TSeedInfo &seed) : FBan(seed.Ban), FCmxk(seed.Cmxk), FRG(seed.RG)
{
    TInst &inst = taskFor("TCmx.Create");
    FCourses[1] = seed.Course1;
    FCourses[2] = seed.Course2;
    // A missing class or a course without a record in the class leaves a null record, which raises
    // below before anything is filed.
    TBan::TCourseAbout *r1 = FBan ? FBan->FCourses_About.value(FCourses[1]) : nullptr;
    TBan::TCourseAbout *r2 = FBan ? FBan->FCourses_About.value(FCourses[2]) : nullptr;
    if (!r1 || !r2 || FCourses[1] == FCourses[2] || r2->mxCourses.contains(FCourses[1]) ||
        (FCmxk == TCmxk::cmxk一天半天不相容 && r1->mxCourses.contains(FCourses[2])))
        raise("TCmx.Create");
    inst.FCmxs.append(this);
    file(true);
}

TCmx::~TCmx()
{
    file(false);
    if (TInst *inst = currentInst())
        inst->FCmxs.removeOne(this);
}

void TCmx::file(bool in)
{
    TBan::TCourseAbout *r1 = FBan->FCourses_About.value(FCourses[1]);
    TBan::TCourseAbout *r2 = FBan->FCourses_About.value(FCourses[2]);
    const auto put = [in, this](QList<TCmx *> &list) {
        if (in)
            list.append(this);
        else
            list.removeOne(this);
    };
    // Filing into a record's map passes "TCmx.Create" to insert. Unfiling removes the entry only
    // while it still points at this combination.
    const auto map = [in, this](TBan::TCourseAbout *record, TCourse *other) {
        if (!record)
            return;
        if (in)
            record->mxCourses.insert(other, this, "TCmx.Create");
        else if (record->mxCourses.value(other, nullptr) == this)
            record->mxCourses.remove(other);
    };
    // The adjacency kind goes into the class's FCmx1s, then into course 2's Cmx1s, and maps course
    // 2 to course 1, so only course 2's record knows the pair.
    if (FCmxk == TCmxk::cmxk前后节次不相邻) {
        put(FBan->FCmx1s);
        if (r2) {
            put(r2->Cmx1s);
            map(r2, FCourses[1]);
        }
        return;
    }
    // For the day or half-day kind, mode '口' adds FCmx2s and '日' adds FCmx3s, while any other mode
    // adds neither. FCmx23s, both records' Cmx23s and the maps in both directions always apply.
    if (FRG.Mode == u'口')
        put(FBan->FCmx2s);
    else if (FRG.Mode == u'日')
        put(FBan->FCmx3s);
    put(FBan->FCmx23s);
    for (TBan::TCourseAbout *record : {r1, r2})
        if (record)
            put(record->Cmx23s);
    map(r1, FCourses[2]);
    map(r2, FCourses[1]);
}

bool TCmx::CheckCourse(TCourse *course, T12 &a12) const
{
    for (T12 i : {1, 2})
        if (FCourses[i] == course) {
            a12 = i;
            return true;
        }
    return false;
}

T12 TCmx::Get12OfCourse(TCourse *course) const
{
    T12 i = 0;
    if (!CheckCourse(course, i))
        raise("TCmx.Get12OfCourse");
    return i;
}

// 1 for adjacency, 2 for a half-day ('口'), 3 for a day ('日'), and 0 for any other mode.
int TCmx::GetInt123() const
{
    if (FCmxk == TCmxk::cmxk前后节次不相邻)
        return 1;
    if (FRG.Mode == u'口')
        return 2;
    if (FRG.Mode == u'日')
        return 3;
    return 0;
}

// -1 when the combination is not in FCmx2s, for example one filed under '日'.
int TCmx::GetBanCmx2Index() const { return int(FBan->FCmx2s.indexOf(const_cast<TCmx *>(this))); }

int TCmx::GetBanCmx3Index() const { return int(FBan->FCmx3s.indexOf(const_cast<TCmx *>(this))); }

QString TCmx::CalcNameSSOfCourses() const { return FCourses[1]->FName + u',' + FCourses[2]->FName; }

void TCmx::CreateItemsFromJosn(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Cmxs")))
        new TCmx(TSeedInfo::CreateFromJosn(item));
}

QJsonArray TCmx::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (TCmx *c : taskFor("TCmx.WriteItemsToJosnArray").FCmxs)
        a.append(QJsonObject{{QStringLiteral("Ban"), c->FBan->FName},
                             {QStringLiteral("Course1"), c->FCourses[1]->FName},
                             {QStringLiteral("Course2"), c->FCourses[2]->FName},
                             {QStringLiteral("CmxkOrd"), int(c->FCmxk)},
                             {QStringLiteral("RG"), c->FRG.ToFNS(RuleOf(c->FCmxk))}});
    return a;
}

} // namespace pk
