/*
 * Exercises the multi-choice and single-choice object pickers against an in-memory school that
 * each test installs as the pick source. FakeSource supplies courses with subdivisions, classes
 * and class groups, teachers and teacher groups, and one room. Each of these is a Thing with a
 * name and a quick code, and the pickers read them only through the TPickSource overrides. A test
 * either builds a dialog directly or calls ShowCBTRSelects or ShowCBTRSelect1 with an onModal hook
 * that drives the dialog the call opens. It then reads the listed entries, the box title, the
 * selection and the messages shown, using small helpers that find entries by text, set their check
 * state and type into the filter box.
 */
#include "editors/pickers.h"

#include "../core/expect_fault.h"
#include "editors/filter_edit.h"
#include "editors_test_support.h"
#include "model/object.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>
#include <vector>

using namespace pk;

namespace {

// A small school as the pickers see it.
struct Thing : TObject {
    Thing(const char *n, const char *k) : name(U(n)), kjm(U(k)) {}
    QString name;
    // Holds the quick code, which the filter matches as well as the name.
    QString kjm;
    QList<TObject *> parts; // a course's subdivisions, a group's members
};

// Every object this source hands out is a Thing it owns, so the static_casts in the overrides
// below hold for anything the pickers pass back.
class FakeSource : public TPickSource {
public:
    // Lists keep insertion order, and the tests depend on it. 单数班 names 三班 before 一班 so that a
    // group's own member order shows through in fk班个.
    FakeSource()
    {
        语文 = add(courses, "语文", "YW");
        数学 = add(courses, "数学", "SX");
        英语 = add(courses, "英语", "YY");
        数学A = add(数学->parts, "数学-A", "SX");
        数学B = add(数学->parts, "数学-B", "SX");
        // The void subdivision is owned but appended to no top-level list. Because Subdivided is
        // false for 英语, fk科统科分 lists 英语 without it.
        英语->parts.append(own("英语", "YY")); // the void subdivision of an undivided course
        一班 = add(bans, "一班", "YB");
        二班 = add(bans, "二班", "EB");
        三班 = add(bans, "三班", "SB");
        全部班级 = add(banGroups, "全部班级", "");
        单数班 = add(banGroups, "单数班", "");
        // Copies the whole class list, so 全部班级 names every class in listing order.
        全部班级->parts = bans;
        单数班->parts = {三班, 一班};
        张三 = add(teachers, "张三", "ZS");
        李四 = add(teachers, "李四", "LS");
        // A group whose name holds a teacher's quick code letters: groups are
        // found by name only.
        教研组 = add(teacherGroups, "ZS组", "");
        教研组->parts = {李四};
        实验室 = add(reses, "实验室", "SYS");
    }

    QList<TObject *> Courses() const override { return courses; }
    // Only 数学 counts as subdivided. 英语 also has parts, but they are never listed.
    bool Subdivided(TObject *course) const override { return course == 数学; }
    QList<TObject *> Coursubs(TObject *course) const override { return static_cast<Thing *>(course)->parts; }
    QList<TObject *> BanGroups() const override { return banGroups; }
    QList<TObject *> BanGroupMembers(TObject *g) const override { return static_cast<Thing *>(g)->parts; }
    QList<TObject *> Bans() const override { return bans; }
    QList<TObject *> TeacherGroups() const override { return teacherGroups; }
    QList<TObject *> TeacherGroupMembers(TObject *g) const override { return static_cast<Thing *>(g)->parts; }
    QList<TObject *> Teachers() const override { return teachers; }
    QList<TObject *> Reses() const override { return reses; }
    QString NameOf(TObject *o) const override { return static_cast<Thing *>(o)->name; }
    QString KJMOf(TObject *o) const override { return static_cast<Thing *>(o)->kjm; }

    // Public handles let the tests name objects directly instead of searching for them by text.
    Thing *语文, *数学, *英语, *数学A, *数学B, *一班, *二班, *三班, *全部班级, *单数班, *张三, *李四, *教研组, *实验室;

private:
    // The vector owns each Thing through unique_ptr, so the raw pointers handed out stay valid as
    // the vector grows and until the source is destroyed.
    Thing *own(const char *n, const char *k) { return things.emplace_back(std::make_unique<Thing>(n, k)).get(); }
    Thing *add(QList<TObject *> &list, const char *n, const char *k)
    {
        Thing *t = own(n, k);
        list.append(t);
        return t;
    }
    std::vector<std::unique_ptr<Thing>> things;
    QList<TObject *> courses, bans, banGroups, teachers, teacherGroups, reses;
};

// Returns the entry texts in display order, as the listing and the current filter leave them.
QStringList Shown(const QListWidget *lv)
{
    QStringList names;
    for (int i = 0; i < lv->count(); ++i)
        names.append(lv->item(i)->text());
    return names;
}

// Returns the first entry whose text equals name, or nullptr when no such entry is shown, whether
// it was filtered out or never listed.
QListWidgetItem *Entry(const QListWidget *lv, const QString &name)
{
    for (int i = 0; i < lv->count(); ++i)
        if (lv->item(i)->text() == name)
            return lv->item(i);
    return nullptr;
}

// ASSERT_NE returns only from this helper. A missing name fails the test and leaves every check
// state as it was.
void Check(QListWidget *lv, const char *name, bool on = true)
{
    QListWidgetItem *e = Entry(lv, U(name));
    ASSERT_NE(e, nullptr) << name;
    e->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

// Takes the shared TPickerBase so it serves both TFMCBTRSelects and TFMCBTRSelect1.
void TypeFilter(TPickerBase &d, const QString &text)
{
    TypeInto(d.edFilter, text);
}

QStringList Names(const FakeSource &s, const QList<TObject *> &objects)
{
    QStringList names;
    for (TObject *o : objects)
        names.append(s.NameOf(o));
    return names;
}

// school is declared before scope, so the source is built before it is installed. Members are
// destroyed in reverse order, so the source also outlives the installation.
class Pickers : public ::testing::Test {
protected:
    FakeSource school;
    ScopedPickSource scope{&school};
    Messages messages;
};

} // namespace

TEST_F(Pickers, ListEachKindInTheTasksOrder)
{
    const struct {
        TFormKind kind;
        TObject *group;
        QList<TObject *> excluded;
        const char *expected;
    } cases[] = {
        {TFormKind::fk科统, nullptr, {}, "语文,数学,英语"},
        {TFormKind::fk科分, school.数学, {}, "数学-A,数学-B"},
        {TFormKind::fk科统科分, nullptr, {}, "语文,数学,数学-A,数学-B,英语"},
        // An excluded course still brings its subdivisions.
        {TFormKind::fk科统科分, nullptr, {school.数学, school.数学B}, "语文,数学-A,英语"},
        {TFormKind::fk班组, nullptr, {}, "全部班级,单数班"},
        {TFormKind::fk班个, school.单数班, {}, "三班,一班"},
        {TFormKind::fk班个, nullptr, {school.二班}, "一班,三班"},
        {TFormKind::fk班组班个, school.单数班, {}, "全部班级,单数班,一班,二班,三班"},
        {TFormKind::fk师组, school.教研组, {}, "ZS组"},
        {TFormKind::fk师个, school.教研组, {}, "李四"},
        {TFormKind::fk师个, nullptr, {}, "张三,李四"},
        {TFormKind::fk师组师个, nullptr, {school.教研组}, "张三,李四"},
        {TFormKind::fk资个, school.数学, {}, "实验室"},
    };
    // Each case runs through both dialogs with the same arguments, since they list alike. Traced:
    // fk科统科分 puts 数学-A and 数学-B right after 数学, and excluding 数学 still leaves 数学-A. For fk班个 the
    // group's order 三班,一班 wins. Kinds that do not narrow by a group (fk班组班个, fk师组, fk资个) ignore
    // the object passed in.
    for (const auto &c : cases) {
        TFMCBTRSelects multi(nullptr, U("选择"), TDim::科, c.kind, c.group, 0, 0, c.excluded, {});
        EXPECT_EQ(Shown(multi.lv).join(u','), U(c.expected)) << int(c.kind);
        TFMCBTRSelect1 single(nullptr, U("选择"), TDim::科, c.kind, c.group, c.excluded);
        EXPECT_EQ(Shown(single.lv).join(u','), U(c.expected)) << int(c.kind);
    }
}

TEST_F(Pickers, NarrowingObjectIsReadOnlyForItsKind)
{
    // fk科分 narrows by a course, so a null course faults at construction.
    EXPECT_FAULT(TFMCBTRSelects(nullptr, U("选择"), TDim::科, TFormKind::fk科分, nullptr, 0, 0, {}, {}),
                 "TFMCBTRSelector.GetTheCourse");
    EXPECT_FAULT(TFMCBTRSelect1(nullptr, U("选择"), TDim::科, TFormKind::fk科分, nullptr, {}),
                 "TFMCBTRSelector.GetTheCourse");

    // Only the accessor that matches the kind's narrowing may be read, and it returns the object
    // given, null included (see fk师个 below); the other accessors fault. fk师组 does not narrow, so
    // its teacher-group accessor faults even though a group was passed.
    TFMCBTRSelects classes(nullptr, U("选择"), TDim::班, TFormKind::fk班个, school.单数班, 0, 0, {}, {});
    EXPECT_EQ(classes.TheBanGroup(), school.单数班);
    EXPECT_FAULT(classes.TheTeacherGroup(), "TFMCBTRSelector.GetTheTeacherGroup");
    EXPECT_FAULT(classes.TheCourse(), "TFMCBTRSelector.GetTheCourse");
    TFMCBTRSelect1 teachers(nullptr, U("选择"), TDim::师, TFormKind::fk师个, nullptr, {});
    EXPECT_EQ(teachers.TheTeacherGroup(), nullptr);
    EXPECT_FAULT(teachers.TheBanGroup(), "TFMCBTRSelector.GetTheBanGroup");
    TFMCBTRSelects groups(nullptr, U("选择"), TDim::师, TFormKind::fk师组, school.教研组, 0, 0, {}, {});
    EXPECT_FAULT(groups.TheTeacherGroup(), "TFMCBTRSelector.GetTheTeacherGroup");
}

TEST_F(Pickers, OkChecksTheMaximumThenTheMinimum)
{
    const struct {
        int min, max;
        std::vector<const char *> checked;
        const char *refusal; // nullptr: accepted
    } cases[] = {
        {2, 0, {"二班"}, "选择项数不得少于2！"},
        {0, 2, {"一班", "二班", "三班"}, "选择项数不得超过2！"},
        {3, 1, {"一班", "二班"}, "选择项数不得超过1！"},
        {0, 0, {}, nullptr},
        {2, 3, {"一班", "三班"}, nullptr},
    };
    // Traced: with min 3 and max 1, two checks break both limits and the refusal names the
    // maximum, so the maximum is tested first. A limit of 0 imposes nothing, as the {2, 0} and {0,
    // 0} cases show.
    for (const auto &c : cases) {
        TFMCBTRSelects d(nullptr, U("班级"), TDim::班, TFormKind::fk班个, nullptr, c.min, c.max, {}, {});
        d.show();
        for (const char *name : c.checked)
            Check(d.lv, name);
        const int before = messages.Count();
        d.btnOK->click();
        if (c.refusal) {
            EXPECT_EQ(messages.Count(), before + 1);
            EXPECT_EQ(messages.Last(), U(c.refusal));
            EXPECT_EQ(messages.LastCaption(), U("提示"));
            EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Information);
            EXPECT_TRUE(d.isVisible()) << "the dialog stays";
            EXPECT_EQ(d.GetSelectedItems().size(), qsizetype(c.checked.size())) << "the selection stays";
        } else {
            EXPECT_EQ(messages.Count(), before);
            EXPECT_EQ(d.result(), QDialog::Accepted);
        }
    }

    // items is both the starting selection and the result. 一班 arrives checked, the hook unchecks
    // it, and the accepted call leaves the list empty.
    QList<TObject *> items{school.一班};
    onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) {
        Check(d->lv, "一班", false);
        d->btnOK->click();
    });
    ASSERT_TRUE(ShowCBTRSelects(nullptr, U("班级"), TDim::班, TFormKind::fk班个, nullptr, 0, 0, {}, items));
    EXPECT_TRUE(items.isEmpty());
}

TEST_F(Pickers, HiddenCheckedItemsStayChosenAndComeBackInListingOrder)
{
    TFMCBTRSelects d(nullptr, U("班级"), TDim::班, TFormKind::fk班个, nullptr, 0, 0, {}, {});
    d.show();
    Check(d.lv, "三班");
    Check(d.lv, "一班");
    // The title counts every checked object, shown or not.
    EXPECT_EQ(d.box->title(), U("班级(已勾选2)"));

    // eb matches 二班 through its quick code EB; no class name contains it.
    TypeFilter(d, QStringLiteral("eb"));
    EXPECT_EQ(Shown(d.lv), QStringList{U("二班")});
    Check(d.lv, "二班");
    EXPECT_EQ(d.box->title(), U("班级(已勾选3)")) << "hidden ones are counted";
    // Traced: three objects are checked and one is shown. Undoing the shown checks leaves the two
    // hidden ones, so the count is 2.
    d.btn撤销当前勾选->click();
    EXPECT_EQ(d.box->title(), U("班级(已勾选2)")) << "only shown entries are unchecked";
    d.Btn勾选当前所有->click();
    // The objects were checked in the order 三班, 一班, 二班, yet they come back in listing order.
    EXPECT_EQ(Names(school, d.GetSelectedItems()), (QStringList{U("一班"), U("二班"), U("三班")}));

    // An empty filter refills the list, and the rebuilt entries take their check state and
    // highlight from the kept choice.
    TypeFilter(d, QString());
    EXPECT_EQ(Entry(d.lv, U("三班"))->checkState(), Qt::Checked) << "shown again as chosen";
    EXPECT_TRUE(Entry(d.lv, U("三班"))->isSelected()) << "the highlight follows the check";

    QList<TObject *> items{school.三班};
    onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) {
        // Among the classes, y matches only 一班's quick code YB. 三班 stays chosen while hidden, and
        // the result comes back in listing order.
        TypeFilter(*d, QStringLiteral("y"));
        Check(d->lv, "一班");
        d->btnOK->click();
    });
    ASSERT_TRUE(ShowCBTRSelects(nullptr, U("班级"), TDim::班, TFormKind::fk班个, nullptr, 0, 0, {}, items));
    EXPECT_EQ(items, (QList<TObject *>{school.一班, school.三班}));
}

TEST_F(Pickers, FilterIgnoresCaseAndBlanksAndMatchesNameOrQuickCode)
{
    // This kind lists groups before teachers, so each expected order below shows the group first.
    TFMCBTRSelects d(nullptr, U("选择"), TDim::科, TFormKind::fk师组师个, nullptr, 0, 0, {}, {});
    d.show();
    const struct {
        const char *typed;
        const char *shown;
    } cases[] = {
        {"ZS", "ZS组,张三"}, {"z s", "ZS组,张三"}, {"zs", "ZS组,张三"}, {"组", "ZS组"},
        {"L", "李四"},       {"%", ""},             {"'", ""},          {"   ", "ZS组,张三,李四"},
    };
    // Traced: ZS matches the group by its name and one teacher by quick code ZS. L matches only
    // quick code LS, since the group's name has no L and its quick code is empty. The characters %
    // and ' are matched literally and find nothing. Blanks alone leave the list unfiltered.
    for (const auto &c : cases) {
        TypeFilter(d, U(c.typed));
        EXPECT_EQ(Shown(d.lv).join(u','), U(c.shown)) << c.typed;
    }

    // A change of case or blanks only does not refill the list.
    // A mark on an entry survives as long as the list is not refilled.
    const int mark = Qt::UserRole + 7;
    // A custom data role stands for any per-entry state; it survives only while the item object
    // itself is kept.
    TypeFilter(d, QStringLiteral("zs"));
    d.lv->item(0)->setData(mark, true);
    TypeFilter(d, QStringLiteral("Z S"));
    EXPECT_TRUE(d.lv->item(0)->data(mark).toBool());
    TypeFilter(d, QStringLiteral("z"));
    EXPECT_FALSE(d.lv->item(0)->data(mark).toBool()) << "a real change refills";
}

TEST_F(Pickers, ViewOnlyShowsTheTicksAndTakesNoInput)
{
    // The caller owns the returned dialog, and the unique_ptr deletes it when the test ends.
    std::unique_ptr<TFMCBTRSelects> d(TFMCBTRSelects::CreateViewOnly(
        nullptr, U("教师组成员"), TDim::师, TFormKind::fk师个, nullptr, {school.李四}));
    d->show();
    EXPECT_EQ(Entry(d->lv, U("李四"))->checkState(), Qt::Checked);
    EXPECT_EQ(Entry(d->lv, U("张三"))->checkState(), Qt::Unchecked);
    EXPECT_EQ(d->box->title(), U("教师组成员(已勾选1)"));
    for (QWidget *w : {static_cast<QWidget *>(d->lv), static_cast<QWidget *>(d->btnOK),
                       static_cast<QWidget *>(d->btnCancel), static_cast<QWidget *>(d->Btn勾选当前所有)})
        EXPECT_FALSE(w->isEnabled());
    // A click on the disabled list must leave the selection passed in unchanged.
    QTest::mouseClick(d->lv->viewport(), Qt::LeftButton, {}, d->lv->visualItemRect(d->lv->item(0)).center());
    EXPECT_EQ(d->GetSelectedItems(), QList<TObject *>{school.李四});
}

TEST_F(Pickers, SingleChoiceNeedsExactlyOneObject)
{
    TFMCBTRSelect1 d(nullptr, U("请选择担任的教师"), TDim::师, TFormKind::fk师个, nullptr, {});
    d.show();
    // Nothing is chosen at construction, so the title shows the not-yet-chosen suffix and OK
    // refuses.
    EXPECT_EQ(d.box->title(), U("请选择担任的教师(尚未选择)"));
    d.btnOK->click();
    EXPECT_EQ(messages.Last(), U("请正确选择！"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));
    EXPECT_TRUE(d.isVisible());

    // A double-click on empty space chooses nothing and closes nothing.
    const QPoint empty(d.lv->viewport()->width() - 5, d.lv->viewport()->height() - 5);
    // Guards the premise: with two teachers listed, the point 5 pixels in from the viewport's
    // bottom-right corner holds no entry.
    ASSERT_EQ(d.lv->itemAt(empty), nullptr);
    DoubleClick(d.lv->viewport(), empty);
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.GetSelectedItem(), nullptr);

    QTest::mouseClick(d.lv->viewport(), Qt::LeftButton, {}, d.lv->visualItemRect(Entry(d.lv, U("张三"))).center());
    EXPECT_EQ(d.GetSelectedItem(), school.张三);
    EXPECT_EQ(d.box->title(), U("请选择担任的教师(已选中:张三)"));
    QTest::mouseClick(d.lv->viewport(), Qt::LeftButton, {}, empty);
    EXPECT_EQ(d.GetSelectedItem(), nullptr) << "a click on empty space drops the choice";
    EXPECT_EQ(d.box->title(), U("请选择担任的教师(尚未选择)"));

    // A double-click on an entry chooses it and accepts in one step.
    DoubleClick(d.lv->viewport(), d.lv->visualItemRect(Entry(d.lv, U("李四"))).center());
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.GetSelectedItem(), school.李四);
}

TEST_F(Pickers, SingleChoiceSurvivesTheFilterAndIsReplacedByTheNextChoice)
{
    TFMCBTRSelect1 d(nullptr, U("选择"), TDim::班, TFormKind::fk班个, nullptr, {});
    d.show();
    // setSelected drives the choice the same way a click does, and the title follows it.
    Entry(d.lv, U("一班"))->setSelected(true);
    TypeFilter(d, QStringLiteral("eb"));
    EXPECT_EQ(Shown(d.lv), QStringList{U("二班")});
    EXPECT_EQ(d.box->title(), U("选择(已选中:一班)")) << "a hidden choice stays";
    EXPECT_EQ(d.GetSelectedItem(), school.一班);

    Entry(d.lv, U("二班"))->setSelected(true);
    EXPECT_EQ(d.box->title(), U("选择(已选中:二班)"));
    // sb hides 二班, but OK still accepts the hidden choice.
    TypeFilter(d, QStringLiteral("sb"));
    d.btnOK->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(d.GetSelectedItem(), school.二班);

    TObject *chosen = school.实验室;
    onModal<TFMCBTRSelect1>([](TFMCBTRSelect1 *d) { d->btnCancel->click(); });
    // On cancel the call returns false and leaves chosen as it was passed.
    EXPECT_FALSE(ShowCBTRSelect1(nullptr, U("选择"), TDim::班, TFormKind::fk班个, nullptr, {}, chosen));
    EXPECT_EQ(chosen, school.实验室);

    // Every object excluded: only Cancel leads out.
    TFMCBTRSelect1 none(nullptr, U("选择"), TDim::资, TFormKind::fk资个, nullptr, {school.实验室});
    none.show();
    EXPECT_EQ(none.lv->count(), 0);
    none.btnOK->click();
    EXPECT_TRUE(none.isVisible());
    EXPECT_EQ(messages.Last(), U("请正确选择！"));
}
