/*
 * Binds the three requirement families to the editor's abstract access and to tile list windows.
 * TRangeAccess forwards each access call to a requirement through a table of member pointers, with
 * one constant table per family, so all three families share one adapter. The teacher table leaves
 * its kind entries null, which HasKind and the kind calls read as having no kind. AccessOf builds
 * an adapter from a family's table. The list kinds load, create and delete the current task's
 * requirements and hand out adapters. The Show functions run an editor or a list window modally on
 * the stack.
 */
#include "constraints/range_families.h"

#include "constraints/constraint_common.h"
#include "constraints/range_editor.h"
#include "core/errors.h"
#include "core/fault.h"
#include "model/entities/course.h"
#include "model/inst.h"
#include "model/requirements/requirements.h"

namespace pk {

namespace {

// A requirement's operations, as member pointers: the three families differ
// only in these names and in the lesson kind the teachers' one lacks.
template <typename R, typename M>
struct TRangeOps {
    QList<M *> R::*Members;
    void (R::*MemberAdd)(M *);
    void (R::*MemberRemove)(M *);
    void (R::*CourseAdd)(TCourse *);
    void (R::*CourseRemove)(TCourse *);
    void (R::*CourseLtdOffToOn)();
    void (R::*CourseLtdOnToOff)();
    void (R::*RGChange)(const TRuleGate &);
    void (R::*DHChange)(TDH);
    // The three kind entries default to null, so a table that leaves them out describes a family
    // without kind.
    QType R::*Q = nullptr;
    bool (R::*CheckBeforeQChange)(QType, TError2 &) const = nullptr;
    void (R::*QChange)(QType) = nullptr;
};

template <typename R, typename M>
class TRangeAccess : public TRangeRequirementAccess {
public:
    // A null requirement raises here, so the other calls dereference F without checking.
    TRangeAccess(R *r, const TRangeOps<R, M> &ops) : F(r), FOps(ops)
    {
        if (!r)
            raise("TRangeAccess.Create");
    }

    void *Item() const override { return F; }
    // Members are handed out as TObject pointers for the generic member picker.
    QList<TObject *> Members() const override { return AsObjects(F->*FOps.Members); }
    QString MemberNames(QChar separator) const override { return M::ToNameSS(F->*FOps.Members, separator); }
    // The object coming back from the picker is cast to the family's member type; a wrong type
    // raises with the operation's name.
    void MemberAdd(TObject *m) override { (F->*FOps.MemberAdd)(member(m, "TRangeAccess.MemberAdd")); }
    void MemberRemove(TObject *m) override { (F->*FOps.MemberRemove)(member(m, "TRangeAccess.MemberRemove")); }
    // Course mode, courses, gate and range are read from fields with the same names in every
    // family, so they need no table entries.
    bool CourseLtd() const override { return F->FCourseLtd; }
    const QList<TCourse *> &Courses() const override { return F->FCourses; }
    void CourseAdd(TCourse *c) override { (F->*FOps.CourseAdd)(c); }
    void CourseRemove(TCourse *c) override { (F->*FOps.CourseRemove)(c); }
    void CourseLtdOffToOn() override { (F->*FOps.CourseLtdOffToOn)(); }
    void CourseLtdOnToOff() override { (F->*FOps.CourseLtdOnToOff)(); }
    bool HasKind() const override { return FOps.Q != nullptr; }
    // Without a kind field this returns 正; the editor reads Kind only after HasKind.
    QType Kind() const override { return FOps.Q ? F->*FOps.Q : QType::正; }
    bool CheckBeforeKindChange(QType q, TError2 &err) const override
    {
        // With no check function the change is refused and err is left as it was.
        return FOps.CheckBeforeQChange && (F->*FOps.CheckBeforeQChange)(q, err);
    }
    void KindChange(QType q) override
    {
        // A kind change on a family without kind raises.
        if (!FOps.QChange)
            raise("TRangeAccess.KindChange");
        (F->*FOps.QChange)(q);
    }
    const TRuleGate &RG() const override { return F->FRG; }
    void RGChange(const TRuleGate &rg) override { (F->*FOps.RGChange)(rg); }
    const TTimapDH &Range() const override { return F->FTimapDH; }
    void DHChange(TDH dh) override { (F->*FOps.DHChange)(dh); }
    int RunLength() const override
    {
        // Only run requirements have Flll. The compile-time branch keeps it from being named for
        // the other types.
        if constexpr (std::is_same_v<R, TBistl>)
            return F->Flll;
        else
            return 0;
    }

private:
    static M *member(TObject *o, const char *where)
    {
        // A null object also fails the cast and raises.
        auto *m = dynamic_cast<M *>(o);
        if (!m)
            raise(where);
        return m;
    }

    R *F;
    TRangeOps<R, M> FOps;
};

// These are aggregate initialisers, so the entries must follow the member order of TRangeOps.
const TRangeOps<TBist, TBan> kBistOps{&TBist::FBans,
                                      &TBist::MNT_Custom_BanAdd,
                                      &TBist::MNT_Custom_BanRemove,
                                      &TBist::MNT_Custom_CourseAdd,
                                      &TBist::MNT_Custom_CourseRemove,
                                      &TBist::MNT_Custom_CourseLtdOffToOn,
                                      &TBist::MNT_Custom_CourseLtdOnToOff,
                                      &TBist::MNT_Custom_RGChange,
                                      &TBist::MNT_Custom_DHChange,
                                      &TBist::FQ,
                                      &TBist::MNTCheckBefore_Custom_QChange,
                                      &TBist::MNT_Custom_QChange};

// The teacher table stops after DHChange, so its kind entries stay null and teacher editors show
// no kind buttons.
const TRangeOps<TTist, TTeacher> kTistOps{&TTist::FTeachers,
                                          &TTist::MNT_Custom_TeacherAdd,
                                          &TTist::MNT_Custom_TeacherRemove,
                                          &TTist::MNT_Custom_CourseAdd,
                                          &TTist::MNT_Custom_CourseRemove,
                                          &TTist::MNT_Custom_CourseLtdOffToOn,
                                          &TTist::MNT_Custom_CourseLtdOnToOff,
                                          &TTist::MNT_Custom_RGChange,
                                          &TTist::MNT_Custom_DHChange};

// The run family uses the operations without the Custom prefix, but its table has the same shape
// as the class one.
const TRangeOps<TBistl, TBan> kBistlOps{&TBistl::FBans,
                                        &TBistl::MNT_BanAdd,
                                        &TBistl::MNT_BanRemove,
                                        &TBistl::MNT_CourseAdd,
                                        &TBistl::MNT_CourseRemove,
                                        &TBistl::MNT_CourseLtdOffToOn,
                                        &TBistl::MNT_CourseLtdOnToOff,
                                        &TBistl::MNT_RGChange,
                                        &TBistl::MNT_DHChange,
                                        &TBistl::FQ,
                                        &TBistl::MNTCheckBefore_QChange,
                                        &TBistl::MNT_QChange};

// May be null when no task is open; each Load then returns an empty list.
TInst *taskOrNone() { return currentInst(); }

class TBistListKind : public TRangeRequirementListKind {
public:
    QString Title() const override { return QStringLiteral("班级指定时间课数分布"); }
    QString NewCaption() const override { return QStringLiteral("新建"); }
    QString CreatedMessage() const override { return QStringLiteral("已成功创建一个班级课时分布要求！"); }
    QList<TItem> Load() const override
    {
        QList<TItem> r;
        // Only custom class requirements are listed; the others in FBists are left out.
        if (TInst *inst = taskOrNone())
            for (TBist *b : inst->FBists)
                if (b->IsCustom())
                    r.append(b);
        return r;
    }
    // The choice index is unused here.
    TItem New(int) override { return TBist::MNT_Custom_New(); }
    // The item is taken as a TBist without a check, so items of other families must not reach this
    // kind.
    void Delete(TItem item) override { TBist::MNT_Custom_Del(static_cast<TBist *>(item)); }
    std::unique_ptr<TRangeRequirementAccess> Access(TItem item) const override
    {
        return AccessOf(static_cast<TBist *>(item));
    }
    TRangeRequirementTexts Texts() const override { return BistTexts(); }
};

class TTistListKind : public TRangeRequirementListKind {
public:
    QString Title() const override { return QStringLiteral("教师指定时间课数分布"); }
    QString NewCaption() const override { return QStringLiteral("新建"); }
    QString CreatedMessage() const override { return QStringLiteral("已成功创建一个教师课时分布要求！"); }
    QList<TItem> Load() const override
    {
        QList<TItem> r;
        if (TInst *inst = taskOrNone())
            for (TTist *t : inst->FTists)
                if (t->IsCustom())
                    r.append(t);
        return r;
    }
    TItem New(int) override { return TTist::MNT_Custom_New(); }
    void Delete(TItem item) override { TTist::MNT_Custom_Del(static_cast<TTist *>(item)); }
    std::unique_ptr<TRangeRequirementAccess> Access(TItem item) const override
    {
        return AccessOf(static_cast<TTist *>(item));
    }
    TRangeRequirementTexts Texts() const override { return TistTexts(); }
};

class TBistlListKind : public TRangeRequirementListKind {
public:
    QString Title() const override { return QStringLiteral("指定时间节连分布"); }
    QFont TitleFont() const override
    {
        QFont f = TRangeRequirementListKind::TitleFont();
        f.setFamily(QStringLiteral("宋体"));
        return f;
    }
    QString NewCaption() const override { return QStringLiteral("新建"); }
    QStringList NewChoices() const override
    {
        return {QStringLiteral("单节课分布"), QStringLiteral("2节连课分布"), QStringLiteral("3节连课分布")};
    }
    QString CreatedMessage() const override { return QStringLiteral("已成功创建一个班级课时分布要求！"); }
    QList<TItem> Load() const override
    {
        QList<TItem> r;
        // All run requirements are listed, with no custom filter.
        if (TInst *inst = taskOrNone())
            for (TBistl *b : inst->FBistls)
                r.append(b);
        return r;
    }
    // The choices are runs of one, two and three periods.
    TItem New(int choice) override { return TBistl::MNT_New(LLLType(choice + 1)); }
    void Delete(TItem item) override { TBistl::MNT_Del(static_cast<TBistl *>(item)); }
    std::unique_ptr<TRangeRequirementAccess> Access(TItem item) const override
    {
        return AccessOf(static_cast<TBistl *>(item));
    }
    TRangeRequirementTexts Texts() const override { return BistlTexts(); }
};

template <typename R>
void ShowRangeEditor(QWidget *owner, R *r, const TRangeRequirementTexts &texts, const std::function<void()> &repaint)
{
    // The editor is built on the stack and exec blocks until it closes. The adapter from AccessOf
    // is owned by the editor and freed with it.
    TfmRangeRequirement editor(owner, AccessOf(r), texts, repaint);
    editor.exec();
}

} // namespace

std::unique_ptr<TRangeRequirementAccess> AccessOf(TBist *bist)
{
    return std::make_unique<TRangeAccess<TBist, TBan>>(bist, kBistOps);
}

std::unique_ptr<TRangeRequirementAccess> AccessOf(TTist *tist)
{
    return std::make_unique<TRangeAccess<TTist, TTeacher>>(tist, kTistOps);
}

std::unique_ptr<TRangeRequirementAccess> AccessOf(TBistl *bistl)
{
    return std::make_unique<TRangeAccess<TBistl, TBan>>(bistl, kBistlOps);
}

TRangeRequirementTexts BistTexts()
{
    // The Texts are built as an aggregate, so the values must stay in TRangeRequirementTexts'
    // field order.
    return {QStringLiteral("指定时间范围内一周课数要求"),
            QStringLiteral("班级指定时间课数分布要求"),
            QStringLiteral("适用班级"),
            QStringLiteral("请选择适用的班级"),
            TDim::班,
            TFormKind::fk班个,
            QStringLiteral("指定时间范围安排课数要求"),
            QStringLiteral("适用班级待定")};
}

TRangeRequirementTexts TistTexts()
{
    return {QStringLiteral("指定时间范围内一周课数要求"),
            QStringLiteral("教师指定时间课数分布要求"),
            QStringLiteral("适用教师"),
            QStringLiteral("请选择适用的教师"),
            TDim::师,
            TFormKind::fk师个,
            QStringLiteral("指定时间范围安排课数要求"),
            QStringLiteral("适用教师待定")};
}

TRangeRequirementTexts BistlTexts()
{
    // Run texts reuse the class texts, since both pick classes, and replace only the editor
    // caption, heading and gate caption.
    TRangeRequirementTexts t = BistTexts();
    t.EditorCaption = QStringLiteral("指定时间范围内一周节连次数要求");
    t.EditorHeading = QStringLiteral("指定时间节连分布要求");
    t.GateCaption = QStringLiteral("指定时间范围节连次数要求");
    return t;
}

void ShowBistCustom(QWidget *owner, TBist *bist, const std::function<void()> &repaintTile)
{
    // Each Show function pairs a family with its texts. The repaint callback may be empty.
    ShowRangeEditor(owner, bist, BistTexts(), repaintTile);
}

void ShowTistCustom(QWidget *owner, TTist *tist, const std::function<void()> &repaintTile)
{
    ShowRangeEditor(owner, tist, TistTexts(), repaintTile);
}

void ShowBistl(QWidget *owner, TBistl *bistl, const std::function<void()> &repaintTile)
{
    ShowRangeEditor(owner, bistl, BistlTexts(), repaintTile);
}

// Each window gets its own list kind, which supplies the title, the loading, creation and
// deletion, and the editor.
TfmBistsCustom::TfmBistsCustom(QWidget *owner) : TTileListWindow(owner, std::make_unique<TBistListKind>()) {}
TfmTistsCustom::TfmTistsCustom(QWidget *owner) : TTileListWindow(owner, std::make_unique<TTistListKind>()) {}
TfmBistls::TfmBistls(QWidget *owner) : TTileListWindow(owner, std::make_unique<TBistlListKind>()) {}

void ShowBistsCustom(QWidget *owner)
{
    // The window runs modally and is destroyed when exec returns.
    TfmBistsCustom window(owner);
    window.exec();
}

void ShowTistsCustom(QWidget *owner)
{
    TfmTistsCustom window(owner);
    window.exec();
}

void ShowBistls(QWidget *owner)
{
    TfmBistls window(owner);
    window.exec();
}

} // namespace pk
