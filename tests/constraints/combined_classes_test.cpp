// The combined-class manager: the classes each course offers for a merge,
// merging through the picker, the model's refusals, splitting, and the
// edits saved. The model's tallies are checked with the entity oracle after
// every change.

#include "../model/entity_oracle.h"
#include "constraints/combined_classes.h"
#include "constraints_fixture.h"
#include "model/lessons/patt.h"
#include "model/plan/elem.h"

#include <QTreeWidget>

using namespace pk;
using namespace pktest;

namespace {

class Combined : public ConstraintSchool {
protected:
    void SetUp() override { openSchool(2); }

    // The window has no parent; its lifetime is owned by the returned pointer.
    std::unique_ptr<TFM合班课> open()
    {
        auto w = std::make_unique<TFM合班课>(nullptr);
        w->show();
        return w;
    }

    static QAction *courseItem(TFM合班课 &w, const char *name)
    {
        // Actions are matched by caption, so the course names used by the tests must equal the
        // menu texts.
        for (QAction *a : w.pmNew->actions())
            if (a->text() == T(name))
                return a;
        ADD_FAILURE() << "no course item " << name;
        return nullptr;
    }

    // Chooses the course in the new menu and answers the class picker.
    static void merge(TFM合班课 &w, const char *course, const QStringList &classes, QStringList *offered = nullptr)
    {
        // The answer is arranged before the trigger, because triggering opens the modal picker and
        // does not return until it closes.
        AnswerPicker(T("请选择要添加的班级"), classes, offered);
        courseItem(w, course)->trigger();
    }

    // The classes the picker offers for the course; the picker is cancelled.
    static QStringList offeredFor(TFM合班课 &w, const char *course)
    {
        QStringList offered;
        onModal<TFMCBTRSelects>([&](TFMCBTRSelects *d) {
            for (int i = 0; i < d->lv->count(); ++i)
                offered.append(d->lv->item(i)->text());
            // Rejecting the picker means nothing is merged, so probing the offers leaves the task
            // unchanged.
            d->reject();
        });
        courseItem(w, course)->trigger();
        return offered;
    }

    static QStringList rows(const TFM合班课 &w)
    {
        QStringList r;
        for (int i = 0; i < w.lv->topLevelItemCount(); ++i)
            r.append(w.lv->topLevelItem(i)->text(0));
        return r;
    }

public:
    // The class's element of the course.
    TElem *elemOf(const char *cls, const char *courseName)
    {
        // The lookup gives null when the class does not take the course, and then elemOf returns
        // nullptr.
        const TBan::TCourseAbout *about = ban(cls)->FCourses_About.value(course(courseName));
        return about ? about->Elem : nullptr;
    }
    static TBan *ban(const char *name) { return cls(name); }

    // A combination pairing one lesson of each element.
    static void pair(TElem *a, TElem *b)
    {
        TError2 err;
        TPatt *x = nullptr;
        // The lesson at (0, 0) of each element is paired, with a count of 1. The model's error
        // text is printed if it refuses.
        ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, {a->Elean(0, 0), b->Elean(0, 0)}, err, x, 1))
            << err.Text().toStdString();
    }

protected:
    // entityFaults lists each tally that disagrees with the oracle, so an empty list means the
    // model is consistent.
    void expectConsistent() { EXPECT_EQ(entityFaults(*inst), QStringList()); }
};

TEST_F(Combined, TheNewMenuListsTheCoursesAndAnEmptyListHasNothingToDelete)
{
    auto w = open();
    EXPECT_EQ(rows(*w), QStringList());
    QStringList captions;
    for (QAction *a : w->pmNew->actions()) {
        captions.append(a->text());
        // Each menu item carries its course's pointer as data, and the test checks it against the
        // course of the same caption.
        EXPECT_EQ(a->data().value<void *>(), static_cast<void *>(course(a->text().toUtf8().constData())));
    }
    EXPECT_EQ(captions, (QStringList{T("语文"), T("数学"), T("体育")}));
    w->btnDel->click();
    EXPECT_EQ(messages.Last(), T("请先选择要删除的合班课!"));
    EXPECT_EQ(messages.LastCaption(), T("提示"));
    // A delete with nothing listed must leave the saved task identical to the starting one.
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), start), QStringList());
}

// Classes without the course, and classes already combined for it, are not
// offered; a class combined for one course is offered for the others.
TEST_F(Combined, EachCourseOffersTheClassesThatCanStillBeMerged)
{
    auto w = open();
    EXPECT_EQ(offeredFor(*w, "语文"), (QStringList{T("A1"), T("A2")}));
    EXPECT_EQ(offeredFor(*w, "数学"), (QStringList{T("A1"), T("A2"), T("B1")}));
    // One class alone cannot reach the picker's minimum of two.
    EXPECT_EQ(offeredFor(*w, "体育"), (QStringList{T("B1")}));
    EXPECT_EQ(rows(*w), QStringList());

    QStringList offered;
    merge(*w, "语文", {T("A1"), T("A2")}, &offered);
    EXPECT_EQ(offered, (QStringList{T("A1"), T("A2")}));
    // Both classes are now combined for 语文, so none is left to offer for it, while 数学 still offers
    // all three classes.
    EXPECT_EQ(offeredFor(*w, "语文"), QStringList());
    EXPECT_EQ(offeredFor(*w, "数学"), (QStringList{T("A1"), T("A2"), T("B1")}));
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

TEST_F(Combined, AMergeAddsASelectedRowAndAnotherCanBeDissolved)
{
    auto w = open();
    merge(*w, "语文", {T("A1"), T("A2")});
    ASSERT_EQ(rows(*w), (QStringList{T("语文(A1,A2)")}));
    ASSERT_EQ(inst->F合班Elems.size(), 1);
    TElem *combined = inst->F合班Elems.first();
    EXPECT_EQ(w->ListedElems(), (QList<TElem *>{combined}));
    // The new row is current and selected, which lets btnDel below dissolve it without a separate
    // selection step.
    EXPECT_EQ(w->lv->currentItem(), w->lv->topLevelItem(0));
    EXPECT_TRUE(w->lv->topLevelItem(0)->isSelected());
    EXPECT_EQ(elemOf("A1", "语文"), combined);
    EXPECT_EQ(elemOf("A2", "语文"), combined);
    EXPECT_EQ(combined->FTeachers, (QList<TTeacher *>{teacher("张")}));
    expectConsistent();

    // Dissolving the selected row: each class gets its own element again.
    w->btnDel->click();
    EXPECT_EQ(rows(*w), QStringList());
    EXPECT_TRUE(inst->F合班Elems.isEmpty());
    for (const char *c : {"A1", "A2"}) {
        ASSERT_NE(elemOf(c, "语文"), nullptr) << c;
        EXPECT_EQ(elemOf(c, "语文")->FBans, (QList<TBan *>{ban(c)})) << c;
    }
    expectConsistent();
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
    // Nothing is selected any more.
    w->btnDel->click();
    EXPECT_EQ(messages.Last(), T("请先选择要删除的合班课!"));
}

TEST_F(Combined, TheListShowsTheTasksCombinedClassesWithTheirSubdivisions)
{
    TElem::MNT_合班课New({elemOf("A1", "语文"), elemOf("A2", "语文")});
    // Without this removal the two 数学 elements have different teachers, and their merge would be
    // refused, as the other_teachers case shows.
    elemOf("A2", "数学")->MNT_教师Remove(teacher("王"));
    TElem::MNT_合班课New({elemOf("A1", "数学"), elemOf("A2", "数学")});
    auto w = open();
    // A combined element's row names the course, adds the subdivision when there is one, and lists
    // its classes in parentheses.
    EXPECT_EQ(rows(*w), (QStringList{T("语文(A1,A2)"), T("数学-高一(A1,A2)")}));
    EXPECT_EQ(w->ListedElems(), inst->F合班Elems);
    // Opening the window with existing rows selects none of them.
    EXPECT_EQ(w->lv->currentItem(), nullptr);
}

// name labels the test instance. The optional setUp prepares the refusal before the snapshot is
// taken, and text is the message expected.
struct Refusal {
    const char *name;
    const char *course;
    QStringList classes;
    std::function<void(Combined &)> setUp;
    const char *text;
};

// This makes gtest print the case name rather than the raw bytes of the parameter.
void PrintTo(const Refusal &r, std::ostream *os) { *os << r.name; }

class CombinedRefusal : public Combined, public ::testing::WithParamInterface<Refusal> {};

// The model's check refuses the merge with its text; the list and the task
// stay as they were.
TEST_P(CombinedRefusal, LeavesTheListAndTheTaskAlone)
{
    const Refusal &r = GetParam();
    if (r.setUp)
        r.setUp(*this);
    // The snapshot is taken after setUp, so the comparison catches only what the refused merge
    // itself might change.
    const QJsonObject before = inst->SaveToJosn();
    auto w = open();
    merge(*w, r.course, r.classes);
    EXPECT_EQ(messages.Last(), T(r.text));
    EXPECT_EQ(messages.LastCaption(), QString());
    EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error);
    EXPECT_EQ(rows(*w), QStringList());
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());
    expectConsistent();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CombinedRefusal,
    ::testing::Values(
        Refusal{"other_teachers", "数学", {T("A1"), T("A2")}, nullptr, "教师不一致!"},
        Refusal{"other_subdivision", "数学", {T("A1"), T("B1")}, nullptr, "科目不一致!"},
        Refusal{"other_count", "语文", {T("A1"), T("A2")},
                [](Combined &c) {
                    // A1 keeps its weekly count for 语文 while A2's count is changed, so the two
                    // elements no longer agree.
                    c.elemOf("A2", "语文")->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {1}));
                },
                "一周节数不一致!"},
        Refusal{"other_runs", "语文", {T("A1"), T("A2")},
                [](Combined &c) {
                    c.elemOf("A2", "语文")->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(2, {1}));
                },
                "连课设置不一致!"},
        Refusal{"in_a_combination", "语文", {T("A1"), T("A2")},
                [](Combined &c) { c.pair(c.elemOf("A1", "语文"), c.elemOf("B1", "体育")); },
                "创建合班课前请先删除所涉及的组合关联课!"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Combined, ACombinedClassInACombinationIsNotDissolved)
{
    TElem *combined = TElem::MNT_合班课New({elemOf("A1", "语文"), elemOf("A2", "语文")});
    pair(combined, elemOf("B1", "体育"));
    const QJsonObject before = inst->SaveToJosn();
    auto w = open();
    // The row must be made current by hand, because opening the window selects nothing.
    w->lv->setCurrentItem(w->lv->topLevelItem(0));
    w->btnDel->click();
    EXPECT_EQ(messages.Last(), T("删除合班课前请先删除所涉及的组合关联课!"));
    EXPECT_EQ(messages.LastKind(), RecordingNotifier::Kind::Error);
    EXPECT_EQ(rows(*w), (QStringList{T("语文(A1,A2)")}));
    EXPECT_EQ(jsonDiff(inst->SaveToJosn(), before), QStringList());
}

TEST_F(Combined, EditsThroughTheWindowSaveAsTheSameEditsOnTheModel)
{
    // The merge made through the window must save exactly as the model's own merge call does.
    const QJsonObject merged = savedAfter([&] { merge(*open(), "语文", {T("A1"), T("A2")}); });
    const QJsonObject mergedDirectly =
        savedAfter([&] { TElem::MNT_合班课New({elemOf("A1", "语文"), elemOf("A2", "语文")}); });
    EXPECT_EQ(jsonDiff(merged, mergedDirectly), QStringList());
    EXPECT_NE(merged, start);

    // Both splits start from the same direct merge, so any difference in the saved task comes only
    // from how the split is made.
    const auto combineThen = [&](const std::function<void(TElem *)> &split) {
        return savedAfter([&] {
            TElem *combined = TElem::MNT_合班课New({elemOf("A1", "语文"), elemOf("A2", "语文")});
            split(combined);
        });
    };
    const QJsonObject split = combineThen([&](TElem *) {
        auto w = open();
        w->lv->setCurrentItem(w->lv->topLevelItem(0));
        w->btnDel->click();
    });
    const QJsonObject splitDirectly = combineThen([](TElem *combined) { TElem::MNT_合班课Del(combined); });
    EXPECT_EQ(jsonDiff(split, splitDirectly), QStringList());
    EXPECT_EQ(messages.Count(), 0) << messages.Last().toStdString();
}

} // namespace
