/*
 * Builds the course list editor's columns and the menus those columns name. Importance, the
 * main-subject flag and the good- and best-period rights live on each subdivision (TCoursub), so
 * their menus go through Setting, which adapts per-subdivision getters and setters to TObject
 * callbacks. The natures, the classes-per-period cap and the barred courses live on the course
 * itself. Columns and Menus share menu keys, some made by GHMenu and KexMenu and some written as
 * literals such as pm单时班数上限, so a key renamed in one must be renamed in the other.
 */
#include "editors/school/course_editor.h"

#include "core/text_utils.h"
#include "editors/choice_menus.h"
#include "editors/limit_menu.h"
#include "editors/subdivision_menu.h"
#include "model/rules/rules.h"
#include "model/entities/coursub.h"

namespace pk {

namespace {

TCourse *C(TObject *o) { return static_cast<TCourse *>(o); }
TCoursub *S(TObject *o) { return static_cast<TCoursub *>(o); }

// A course's subdivisions as the per-subdivision menus read and set them.
template <typename V>
TSubdivisionSetting<V> Setting(std::function<V(TCoursub *)> get, std::function<void(TCourse *, TCoursub *, V)> set,
                               std::function<bool(const V &, const V &)> same)
{
    // Each callback casts its TObject back to what it stands for: subdivisions, subdivided and set
    // receive the course, while nameOf and get receive a subdivision.
    TSubdivisionSetting<V> s;
    s.subdivisions = [](TObject *course) { return AsObjects(C(course)->FCoursubs); };
    s.subdivided = [](TObject *course) { return C(course)->Subdivided(); };
    s.nameOf = [](TObject *sub) { return S(sub)->Name(); };
    s.get = [get](TObject *sub) { return get(S(sub)); };
    s.set = [set](TObject *course, TObject *sub, const V &v) { set(C(course), S(sub), v); };
    s.same = std::move(same);
    return s;
}

// Indexed by int(TKex), both for the column field and for the menu key, so the entries must follow
// the enum's order.
const QString kNatureFields[] = {QStringLiteral("文"), QStringLiteral("理"), QStringLiteral("体"),
                                 QStringLiteral("趣")};

// Example: GHMenu(2) gives pmGH2, the key that both the best-period column and its menu use.
QString GHMenu(int gh) { return QStringLiteral("pmGH%1").arg(gh); }
// Example: the nature at index 1 gives pmKex理.
QString KexMenu(TKex k) { return QStringLiteral("pmKex") + kNatureFields[int(k)]; }

} // namespace

// A course with no subdivisions reports a default-constructed DGType.
DGType TCourseKind::ImportanceOf(TObject *o) const
{
    const QList<TCoursub *> &subs = E(o)->FCoursubs;
    return subs.isEmpty() ? DGType() : subs.first()->FImportance;
}

// Only Value is compared, so subdivisions already at the grade get no change call, and a course
// without subdivisions is left untouched.
void TCourseKind::MNT_ImportanceChange(TObject *o, const DGType &grade)
{
    for (TCoursub *sub : E(o)->FCoursubs)
        if (sub->FImportance.Value != grade.Value)
            E(o)->MNT_ImportanceChange(sub, grade);
}

QList<TListColumn> TCourseKind::Columns()
{
    // Shows Name_ rather than Name, and opens pmName, which Menus builds together with the
    // subdivision marks.
    TListColumn name = NameColumn(*this, QStringLiteral("Name_"), QStringLiteral("pmName"));
    name.title = QStringLiteral("名称[-分型]");
    name.text = [](TObject *o) { return C(o)->Name_(); };
    name.width = 124;
    TListColumn kjm = KJMColumn(*this, QStringLiteral("pmKJM"));
    kjm.width = 44;
    TListColumn importance = ImportanceColumn(*this);
    // The importance text comes from the course's own summary, not from ImportanceOf, which reads
    // only the first subdivision.
    importance.text = [](TObject *o) { return C(o)->GetUOSOfImportance(); };

    QList<TListColumn> columns{name, kjm, importance};
    columns.append(EntityColumn(
        QStringLiteral("SimplestName"), QStringLiteral("简称"), 31, [](TObject *o) { return C(o)->FSimplestName; },
        QStringLiteral("pm简称")));
    columns.append(EntityColumn(
        QStringLiteral("LPE"), QStringLiteral("主副科"), 30, [](TObject *o) { return C(o)->GetUOS_LPE(); },
        QStringLiteral("pmLPE")));
    columns.append(EntityColumn(
        QStringLiteral("GH1"), QStringLiteral("好节次"), 31, [](TObject *o) { return C(o)->GetUOS_GH12有权(1); },
        GHMenu(1)));
    columns.append(EntityColumn(
        QStringLiteral("GH2"), QStringLiteral("最好节次"), 35, [](TObject *o) { return C(o)->GetUOS_GH12有权(2); },
        GHMenu(2)));
    // Indexed like kNatureFields: the columns 文, 理, 体 and 趣 get widths 28, 24, 27 and 21.
    const int natureWidths[] = {28, 24, 27, 21};
    for (TKex k : AllTKexes) {
        TListColumn c;
        c.field = kNatureFields[int(k)];
        c.title = QStringLiteral("课程特性|") + c.field;
        c.width = natureWidths[int(k)];
        // k is captured by value, so each column keeps its own nature after the loop moves on.
        c.text = [k](TObject *o) { return C(o)->FKexArray_DG[k].ToUOS(); };
        c.menu = KexMenu(k);
        columns.append(c);
    }
    // The text lambda captures cap by reference, so the TRule it names must stay alive for as long
    // as the column's text can be asked for.
    const TRule &cap = rule<TRU科目单时班数上限>();
    columns.append(EntityColumn(
        QStringLiteral("RG单时班数上限"), QStringLiteral("同时上课\n班数上限"), 54,
        [&cap](TObject *o) { return C(o)->FRG单时班数上限.ToUOS(cap); }, QStringLiteral("pm单时班数上限"),
        TCellColouring::RuleSetting));
    columns.append(EntityColumn(
        QStringLiteral("前节排斥科目s"), QStringLiteral("前斥科目"), 140,
        [](TObject *o) { return C(o)->GetUISOf前节排斥科目s(); }, QStringLiteral("pm前斥科目"),
        TCellColouring::RuleSetting));
    return columns;
}

QList<TListMenu> TCourseKind::Menus()
{
    // Marks are listed only for subdivided courses; an undivided course yields an empty list, so
    // there is nothing to remove from it.
    TSubdivisionMarks marks;
    marks.subdivisions = [](TObject *course) {
        return C(course)->Subdivided() ? AsObjects(C(course)->FCoursubs) : QList<TObject *>();
    };
    marks.markOf = [](TObject *sub) { return S(sub)->FExt; };
    marks.add = [](TObject *course, const QString &mark) { C(course)->MNT_SolidSubNew(mark); };
    marks.remove = [](TObject *course, TObject *sub) { C(course)->MNT_SolidSubDel(S(sub)); };

    TTextSetting shortName;
    shortName.prompt = [](TListEditor &) { return QStringLiteral("请输入科目简称"); };
    shortName.get = [](TListEditor &, TObject *o) { return C(o)->FSimplestName; };
    // Validation is left entirely to CheckCourseShortName, which receives err.
    shortName.check = [](TListEditor &, TObject *, const QString &s, TError2 &err) {
        return CheckCourseShortName(s, err);
    };
    shortName.set = [](TListEditor &, TObject *o, const QString &s) { C(o)->MNT_SetSimplestName(s); };

    // Two grades count as the same when their Value matches, the same test the kind's
    // MNT_ImportanceChange uses.
    const auto sameGrade = [](const DGType &a, const DGType &b) { return a.Value == b.Value; };
    const auto sameFlag = [](const bool &a, const bool &b) { return a == b; };
    const TSubdivisionSetting<DGType> importance =
        Setting<DGType>([](TCoursub *s) { return s->FImportance; },
                        [](TCourse *c, TCoursub *s, DGType g) { c->MNT_ImportanceChange(s, g); }, sameGrade);
    const TSubdivisionSetting<bool> lpe = Setting<bool>(
        [](TCoursub *s) { return s->FLPE; }, [](TCourse *c, TCoursub *s, bool v) { c->MNT_LPEChange(s, v); }, sameFlag);
    // Main-subject and period-rights menus pass the same list twice, while importance passes its
    // choices in low-to-high and then high-to-low order.
    const QList<TSubdivisionChoice<bool>> mainChoices{FixedChoice(QStringLiteral("主科"), true),
                                                      FixedChoice(QStringLiteral("副科"), false)};
    const QList<TSubdivisionChoice<bool>> ghChoices{FixedChoice(QStringLiteral("安排"), true),
                                                    FixedChoice(QStringLiteral("不排"), false)};

    QList<TListMenu> menus{
        CourseNameMenu(QStringLiteral("pmName"), marks), KJMMenu(QStringLiteral("pmKJM"), QStringLiteral("设置快捷码")),
        TListMenu{QStringLiteral("pm简称"), {TextSettingEntry(QStringLiteral("设置简称"), shortName)}, {}},
        SubdivisionMenu(QStringLiteral("pmImportance"),
                        ImportanceChoices({TDGKind::dgk低, TDGKind::dgk中, TDGKind::dgk高}),
                        ImportanceChoices({TDGKind::dgk高, TDGKind::dgk中, TDGKind::dgk低}), importance),
        SubdivisionMenu(QStringLiteral("pmLPE"), mainChoices, mainChoices, lpe)};
    // gh is captured by value, so the pmGH1 and pmGH2 menus each read and set their own right
    // while sharing ghChoices.
    for (int gh : {1, 2}) {
        const TSubdivisionSetting<bool> rights =
            Setting<bool>([gh](TCoursub *s) { return s->FGH12Array_有权[gh]; },
                          [gh](TCourse *c, TCoursub *s, bool v) { c->MNT_GH12Change(s, gh, v); }, sameFlag);
        menus.append(SubdivisionMenu(GHMenu(gh), ghChoices, ghChoices, rights));
    }
    // One grade menu per nature, keyed by KexMenu so that it matches its column.
    for (TKex k : AllTKexes) {
        TGradeSetting nature;
        nature.get = [k](TListEditor &, TObject *o) { return C(o)->FKexArray_DG[k]; };
        nature.set = [k](TListEditor &, TObject *o, const DGType &g) { C(o)->MNT_KexDGChange(k, g); };
        menus.append(GradeMenu(KexMenu(k), QStringLiteral("设置课程特性程度"), true, nature));
    }

    // The cap menu reads the course's rule gate and writes it in one of three ways: setG, set with
    // a count, or setYR with an EType level.
    TLimitGateOps cap;
    cap.gate = [](TObject *o) -> const TRuleGate & { return C(o)->FRG单时班数上限; };
    cap.setG = [](TObject *o) { C(o)->MNT_单时班数上限G(); };
    cap.set = [](TObject *o, int n) { C(o)->MNT_单时班数上限Set(n); };
    cap.setYR = [](TObject *o, EType level) { C(o)->MNT_单时班数上限YR(level); };
    menus.append(LimitGateMenu(QStringLiteral("pm单时班数上限"), QStringLiteral("科目同时上课班数上限"),
                               QStringLiteral("同一时间上课班级数不超限(尽量)"),
                               QStringLiteral("!同一时间上课班级数不超限(必须，哪怕影响整体排课效果)"), cap));

    // The members are the keys of F前节排斥科目s; adding and removing go through the course's MNT calls.
    TObjectSet barred;
    barred.members = [](TObject *o) { return AsObjects(C(o)->F前节排斥科目s.keys()); };
    barred.nameOf = [](TObject *o) { return C(o)->Name(); };
    barred.add = [](TObject *o, TObject *other) { C(o)->MNT_前节排斥科目Add(C(other)); };
    barred.remove = [](TObject *o, TObject *other) { C(o)->MNT_前节排斥科目Remove(C(other)); };
    menus.append(ObjectSetMenu(QStringLiteral("pm前斥科目"), QStringLiteral("添加前斥科目"),
                               QStringLiteral("请选择不得排在本科目前一节的科目"), TDim::科, TFormKind::fk科统,
                               barred));
    return menus;
}

// Hands ownership of a new TCourseKind to ShowListEditor.
void ShowCourses(QWidget *owner) { ShowListEditor(owner, std::make_unique<TCourseKind>()); }

} // namespace pk
