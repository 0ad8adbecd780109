/*
 * Tests the subdivision menu helpers on people whose tags are the subdivisions. CourseLikeKind
 * shows a main/minor column and an importance column, each joining the per-tag values. Its menus
 * are built from SubdivisionMenu and CourseNameMenu over setting and mark callbacks that log every
 * write to people.journal. The fixture owns the two value tables and the kind holds them by
 * reference, so the tests read what the menus wrote. SetUp runs before Open, so the first person
 * has three marked subdivisions and each other person one tag with an empty caption.
 */
#include "editors/subdivision_menu.h"

#include "people_kind.h"

#include <QHash>

using namespace pk;
using namespace pk::testing;

namespace {

// People as courses: their tags are the subdivisions (an empty caption is the
// void one of an undivided course), each with a main-subject flag and an
// importance.
class CourseLikeKind : public PeopleKind {
public:
    CourseLikeKind(People &people, QHash<TObject *, bool> &lpe, QHash<TObject *, DGType> &importance)
        : PeopleKind(people, false), s(people), lpe(lpe), importance(importance)
    {
    }

    // Collapses to one text when all subdivisions agree, otherwise joins them in tag order. Values
    // main, minor, minor give "主,副,副"; three mains give "主".
    static QString Joined(TObject *course, const std::function<QString(TObject *)> &text)
    {
        QStringList texts;
        for (TObject *sub : P(course)->tags)
            texts.append(text(sub));
        QStringList distinct = texts;
        distinct.removeDuplicates();
        // texts.first() needs at least one tag, which SetUp gives every person.
        return distinct.size() == 1 ? texts.first() : texts.join(u',');
    }
    template <typename V>
    TSubdivisionSetting<V> Setting(QHash<TObject *, V> &values, const char *what,
                                   std::function<bool(const V &, const V &)> same)
    {
        TSubdivisionSetting<V> st;
        st.subdivisions = [](TObject *c) { return P(c)->tags; };
        // Only the first tag is looked at. An empty caption there marks the course undivided.
        st.subdivided = [](TObject *c) { return !static_cast<Tag *>(P(c)->tags.first())->caption.isEmpty(); };
        st.nameOf = [](TObject *sub) { return static_cast<Tag *>(sub)->caption; };
        // A tag missing from the table reads as the default value: false, or a default-constructed
        // DGType.
        st.get = [&values](TObject *sub) { return values.value(sub); };
        // Each write is logged as "what name caption" before storing, so the journal shows exactly
        // which subdivisions the menu wrote. what must be a string that outlives the lambda, as
        // the literals passed here are.
        st.set = [this, &values, what](TObject *c, TObject *sub, const V &v) {
            s.journal.append(U(what) + u' ' + P(c)->name + u' ' + static_cast<Tag *>(sub)->caption);
            values[sub] = v;
        };
        // The menu uses same to skip subdivisions that already hold the chosen value.
        st.same = same;
        return st;
    }
    QList<TListColumn> Columns() override
    {
        TListColumn main;
        main.field = QStringLiteral("LPE");
        main.title = U("主副科");
        main.text = [this](TObject *c) {
            return Joined(c, [this](TObject *sub) { return lpe.value(sub) ? U("主") : U("副"); });
        };
        main.menu = QStringLiteral("pmLPE");
        TListColumn grade;
        grade.field = QStringLiteral("Importance");
        grade.title = U("优先级");
        grade.text = [this](TObject *c) {
            return Joined(c, [this](TObject *sub) { return importance.value(sub).ToUOS(); });
        };
        grade.menu = QStringLiteral("pmImportance");
        return {NameColumn(*this), main, grade};
    }
    QList<TListMenu> Menus() override
    {
        const auto sameFlag = [](const bool &a, const bool &b) { return a == b; };
        // Grades count as the same when their Value matches.
        const auto sameGrade = [](const DGType &a, const DGType &b) { return a.Value == b.Value; };
        // The same two choices serve the whole-course entries and each subdivision's own entries.
        const QList<TSubdivisionChoice<bool>> lpeChoices{FixedChoice(U("主科"), true), FixedChoice(U("副科"), false)};
        TSubdivisionMarks marks;
        // Empty-caption tags are skipped, so an undivided course has no marks to remove.
        marks.subdivisions = [](TObject *c) {
            QList<TObject *> real;
            for (TObject *t : P(c)->tags)
                if (!static_cast<Tag *>(t)->caption.isEmpty())
                    real.append(t);
            return real;
        };
        marks.markOf = [](TObject *sub) { return static_cast<Tag *>(sub)->caption; };
        marks.add = [this](TObject *c, const QString &mark) {
            s.journal.append(U("add ") + mark);
            // The new tag is owned by people.tags, and only its pointer is linked to the course.
            // Its flag and grade start at the table defaults.
            P(c)->tags.append(s.tags.emplace_back(std::make_unique<Tag>(mark)).get());
        };
        marks.remove = [this](TObject *c, TObject *sub) {
            s.journal.append(U("remove ") + static_cast<Tag *>(sub)->caption);
            // Removal only unlinks the tag; people.tags keeps owning it.
            P(c)->tags.removeOne(sub);
        };
        return {CourseNameMenu(QStringLiteral("pm名称"), marks),
                SubdivisionMenu(QStringLiteral("pmLPE"), lpeChoices, lpeChoices,
                                Setting(lpe, "lpe", std::function(sameFlag))),
                SubdivisionMenu(QStringLiteral("pmImportance"),
                                ImportanceChoices({TDGKind::dgk低, TDGKind::dgk中, TDGKind::dgk高}),
                                ImportanceChoices({TDGKind::dgk高, TDGKind::dgk中, TDGKind::dgk低}),
                                Setting(importance, "importance", std::function(sameGrade)))};
    }

private:
    People &s;
    QHash<TObject *, bool> &lpe;
    QHash<TObject *, DGType> &importance;
};

class SubdivisionMenus : public ListEditorTest {
protected:
    void SetUp() override
    {
        // 张三 is divided into A, B and C (main, minor, minor); the others are whole.
        for (int i = 0; i < people.list.size(); ++i) {
            Person *p = people.At(i);
            // The first person gets three marks; every other person gets one empty mark.
            const QStringList marks = i == 0 ? QStringList{U("张三-A"), U("张三-B"), U("张三-C")} : QStringList{QString()};
            for (const QString &m : marks) {
                Tag *t = people.tags.emplace_back(std::make_unique<Tag>(m)).get();
                p->tags.append(t);
                // Every subdivision starts at 中 and minor.
                importance[t] = DGType::Create(TDGKind::dgk中);
                lpe[t] = false;
            }
        }
        // The first subdivision alone is made main.
        lpe[people.At(0)->tags[0]] = true;
    }
    std::unique_ptr<TListKind> MakeKind(bool) override
    {
        return std::make_unique<CourseLikeKind>(people, lpe, importance);
    }
    static QStringList Captions(QMenu *menu)
    {
        QStringList r;
        for (QAction *a : menu->actions())
            r.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return r;
    }

    QHash<TObject *, bool> lpe;
    QHash<TObject *, DGType> importance;
};

} // namespace

TEST_F(SubdivisionMenus, WholeCourseEntriesSetEachDifferingSubdivision)
{
    Open();
    Select(0);
    EXPECT_EQ(Text(0, QStringLiteral("LPE")), U("主,副,副"));
    // Choosing main for the whole course writes only B and C, because A is already main.
    Choose(ClickCell(0, QStringLiteral("LPE")), U("主科"));
    EXPECT_EQ(people.journal, (QStringList{U("lpe 张三 张三-B"), U("lpe 张三 张三-C")}));
    EXPECT_EQ(Text(0, QStringLiteral("LPE")), U("主"));

    QMenu *menu = ClickCell(0, QStringLiteral("LPE"));
    ASSERT_NE(menu, nullptr);
    // The fixed choices come first, then a separator, then one entry per subdivision in tag order.
    EXPECT_EQ(Captions(menu), (QStringList{U("主科"), U("副科"), U("-"), U("针对科目分型\"张三-A\"单独设置"),
                                           U("针对科目分型\"张三-B\"单独设置"), U("针对科目分型\"张三-C\"单独设置")}));
    // The sub-menu is taken before the parent menu is closed.
    QMenu *second = Action(menu, U("针对科目分型\"张三-B\"单独设置"))->menu();
    menu->close();
    // Only B is written, and the journal grows to three entries.
    Action(second, U("副科"))->trigger();
    EXPECT_EQ(Text(0, QStringLiteral("LPE")), U("主,副,主"));
    EXPECT_EQ(people.journal.size(), 3);
}

TEST_F(SubdivisionMenus, WholeCourseHasNoSubdivisionEntries)
{
    Open();
    Select(1);
    QMenu *menu = ClickCell(1, QStringLiteral("Importance"));
    ASSERT_NE(menu, nullptr);
    // An undivided course gets the grades, the dialog entry and a trailing separator, but no
    // per-subdivision entries.
    EXPECT_EQ(Captions(menu), (QStringList{U("低"), U("中"), U("高"), U("设置.."), U("-")}));
    menu->close();

    // The dialog opens at the course's current grade; two steps up from 中 give 高↑.
    onModal<TfmDGGet>([](TfmDGGet *d) {
        EXPECT_EQ(d->ed->text(), U("中")) << "starts from the course's grade";
        d->btnUp->click();
        d->btnUp->click();
        d->BtnOk->click();
    });
    Choose(ClickCell(1, QStringLiteral("Importance")), U("设置.."));
    EXPECT_EQ(Text(1, QStringLiteral("Importance")), U("高↑"));
    Choose(ClickCell(1, QStringLiteral("Importance")), U("中"));
    // Both writes name the course's one empty-caption tag, so each log line ends in a blank.
    EXPECT_EQ(people.journal, (QStringList{U("importance 李四 "), U("importance 李四 ")}));

    // A subdivision's own entries list the grades from the top.
    Select(0);
    menu = ClickCell(0, QStringLiteral("Importance"));
    ASSERT_NE(menu, nullptr);
    QMenu *first = Action(menu, U("针对科目分型\"张三-A\"单独设置"))->menu();
    EXPECT_EQ(Captions(first), (QStringList{U("高"), U("中"), U("低"), U("设置..")}));
    menu->close();
    Action(first, U("中"))->trigger();
    // Choosing 中 for A, which already holds 中, writes nothing.
    EXPECT_EQ(people.journal.size(), 2) << "already 中";
}

TEST_F(SubdivisionMenus, MarksAreAddedUnderTheirRuleAndRemovedByTheirOwnEntries)
{
    Open();
    Select(1);
    // Types first and presses OK. If the dialog closed, the mark was accepted. Otherwise it
    // retries with then, or cancels when then is null.
    const auto add = [this](const char *first, const char *then) {
        onModal<TfmString>([first, then](TfmString *d) {
            EXPECT_EQ(d->windowTitle(), U("请输入科目分型标识"));
            d->Edit1->setText(U(first));
            d->btn_ok->click();
            if (!d->isVisible())
                return;
            if (then) {
                d->Edit1->setText(U(then));
                d->btn_ok->click();
            } else {
                d->btn_Cancel->click();
            }
        });
        Choose(ClickCell(1, QStringLiteral("Name")), U("添加分型课程"));
    };
    add("A", nullptr);
    // "a" is refused as clashing with the existing "A".
    add("a", nullptr);
    EXPECT_EQ(messages.Last(), U("与该科目其它分型标识重复！"));
    // "a-" is refused for its illegal character, and the retry "B" is accepted.
    add("a-", "B");
    EXPECT_EQ(messages.Last(), U("不允许包含非法字符!"));
    // Only the two accepted marks were added; refused ones never reach add.
    EXPECT_EQ(people.journal, (QStringList{U("add A"), U("add B")}));

    QMenu *menu = ClickCell(1, QStringLiteral("Name"));
    ASSERT_NE(menu, nullptr);
    // Rename and add come first, then a separator, then one remove entry per mark.
    EXPECT_EQ(Captions(menu), (QStringList{U("重命名"), U("添加分型课程"), U("-"), U("移除科目分型:A"),
                                           U("移除科目分型:B")}));
    menu->close();
    Choose(ClickCell(1, QStringLiteral("Name")), U("移除科目分型:A"));
    Choose(ClickCell(1, QStringLiteral("Name")), U("移除科目分型:B"));
    menu = ClickCell(1, QStringLiteral("Name"));
    ASSERT_NE(menu, nullptr);
    // Once both marks are removed, no remove entries are left.
    EXPECT_EQ(Captions(menu), (QStringList{U("重命名"), U("添加分型课程"), U("-")})) << "undivided again";
    menu->close();
}
