/*
 * Drives a list editor over people through cell menus built from a test kind whose rows carry a
 * grade, a head teacher and a set of barred entries. ClassLikeKind supplies the columns, each
 * naming the menu its cell opens, and the menus, whose change, add and remove callbacks append a
 * line to the people's journal before writing. The fixture answers each picker dialog through
 * onModal, queued before the menu choice that opens it. The tests read the journal to show that
 * choosing the present value writes nothing.
 */
#include "editors/choice_menus.h"

#include "editors/pickers.h"
#include "people_kind.h"

#include <QListWidget>

using namespace pk;
using namespace pk::testing;

namespace {

// People with a grade and a head teacher, like classes.
class ClassLikeKind : public PeopleKind {
public:
    // s is the people whose journal records each write, and grades are the choices offered in the
    // grade menu.
    ClassLikeKind(People &people, QList<TObject *> grades) : PeopleKind(people, false), s(people), grades(grades) {}

    static QString NameOrEmpty(TObject *o) { return o ? static_cast<Group *>(o)->name : QString(); }
    QList<TListColumn> Columns() override
    {
        TListColumn grade;
        grade.field = QStringLiteral("Grade");
        grade.title = U("年级");
        grade.text = [](TObject *o) { return NameOrEmpty(P(o)->grade); };
        // A column's menu string must match the id of a menu returned by Menus; that is how a
        // click on this cell finds the grade menu.
        grade.menu = QStringLiteral("pm年级");
        TListColumn head;
        head.field = QStringLiteral("Zhuren");
        head.title = U("班主任");
        head.text = [](TObject *o) { return P(o)->head ? P(P(o)->head)->name : QString(); };
        head.menu = QStringLiteral("pm班主任");
        TListColumn barred;
        barred.field = QStringLiteral("前节排斥科目s");
        barred.title = U("前斥科目");
        barred.text = [](TObject *o) {
            QStringList names;
            for (TObject *m : P(o)->tags)
                names.append(P(m)->name);
            return names.join(u',');
        };
        barred.menu = QStringLiteral("pm前斥科目");
        return {NameColumn(*this), grade, head, barred};
    }
    QList<TListMenu> Menus() override
    {
        // Builds a read/write property over a pointer-to-member field, so the grade and head menus
        // share one body. The journal line names the row's person, not the new value.
        const auto property = [this](TObject *Person::*field, const char *what) {
            TObjectProperty p;
            p.current = [field](TObject *o) { return P(o)->*field; };
            p.change = [this, field, what](TObject *o, TObject *v) {
                s.journal.append(U(what) + u' ' + P(o)->name);
                P(o)->*field = v;
            };
            return p;
        };
        TObjectSet barred;
        barred.members = [](TObject *o) { return P(o)->tags; };
        barred.nameOf = [](TObject *m) { return P(m)->name; };
        // Adding or removing a barred entry journals "bar" or "unbar" with the entry's name, then
        // edits the row's tag list.
        barred.add = [this](TObject *o, TObject *m) {
            s.journal.append(U("bar ") + P(m)->name);
            P(o)->tags.append(m);
        };
        barred.remove = [this](TObject *o, TObject *m) {
            s.journal.append(U("unbar ") + P(m)->name);
            P(o)->tags.removeOne(m);
        };
        return {ObjectChoiceMenu(QStringLiteral("pm年级"), grades, NameOrEmpty, property(&Person::grade, "grade")),
                HeadTeacherMenu(QStringLiteral("pm班主任"), property(&Person::head, "head")),
                ObjectSetMenu(QStringLiteral("pm前斥科目"), U("添加前斥科目"), U("请选择不得排在本科目前一节的科目"),
                              TDim::科, TFormKind::fk科统, barred)};
    }

private:
    People &s;
    QList<TObject *> grades;
};

class ChoiceMenus : public ListEditorTest {
protected:
    void SetUp() override
    {
        初一.name = U("初一");
        初二.name = U("初二");
    }
    // Ignores its argument and hands the editor a fresh kind over the shared people, offering the
    // two grades named in SetUp.
    std::unique_ptr<TListKind> MakeKind(bool) override
    {
        return std::make_unique<ClassLikeKind>(people, QList<TObject *>{&初一, &初二});
    }
    // "设置.." answered with the named teacher; the picker opens on the
    // present head teacher, if any, and is titled by its purpose.
    void PickHead(int row, const char *teacher, const char *present = nullptr)
    {
        // Queued before Choose opens the picker, this runs once the picker's modal loop shows it.
        // It checks the title and the box caption, which differ with and without a present head,
        // and checks that the present head is preselected. It then selects the named teacher and
        // confirms.
        onModal<TFMCBTRSelect1>([teacher, present](TFMCBTRSelect1 *d) {
            EXPECT_EQ(d->windowTitle(), U("请选择担任的教师"));
            EXPECT_EQ(d->box->title(), present ? U("请选择担任的教师(已选中:") + U(present) + u')'
                                               : U("请选择担任的教师(尚未选择)"));
            EXPECT_EQ(d->GetSelectedItem() ? d->lv->selectedItems().value(0)->text() : QString(),
                      present ? U(present) : QString());
            for (int i = 0; i < d->lv->count(); ++i)
                if (d->lv->item(i)->text() == U(teacher))
                    d->lv->item(i)->setSelected(true);
            d->btnOK->click();
        });
        Choose(ClickCell(row, QStringLiteral("Zhuren")), U("设置.."));
    }

    Group 初一, 初二;
    PeopleSource source{people};
    ScopedPickSource scope{&source};
};

} // namespace

TEST_F(ChoiceMenus, GradeEntriesSetTheirOwnGradeOnce)
{
    Open();
    Select(0);
    QMenu *menu = ClickCell(0, QStringLiteral("Grade"));
    ASSERT_NE(menu, nullptr);
    QStringList captions;
    for (QAction *a : menu->actions())
        captions.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    // The grade menu starts with a separator before the grades. Choosing 初二 twice journals only
    // the first choice, since the second matches the row's present grade.
    EXPECT_EQ(captions, (QStringList{U("-"), U("初一"), U("初二")}));
    Choose(menu, U("初二"));
    EXPECT_EQ(Text(0, QStringLiteral("Grade")), U("初二"));
    Choose(ClickCell(0, QStringLiteral("Grade")), U("初二"));
    EXPECT_EQ(people.journal, QStringList{U("grade 张三")}) << "the grade it has already changes nothing";
}

TEST_F(ChoiceMenus, HeadTeacherIsPickedOrClearedWhenItDiffers)
{
    Open();
    Select(1);
    // Clearing a row with no head teacher writes nothing, and picking the present head again
    // writes nothing either. The journal therefore holds three lines, two picks and the final
    // clear, each named by its row's person.
    Choose(ClickCell(1, QStringLiteral("Zhuren")), U("清除"));
    EXPECT_TRUE(people.journal.isEmpty()) << "no head teacher to clear";
    PickHead(1, "王五");
    EXPECT_EQ(Text(1, QStringLiteral("Zhuren")), U("王五"));
    PickHead(1, "王五", "王五");
    Select(2);
    PickHead(2, "王五"); // a teacher may head two classes
    Select(1);
    Choose(ClickCell(1, QStringLiteral("Zhuren")), U("清除"));
    EXPECT_TRUE(Text(1, QStringLiteral("Zhuren")).isEmpty());
    EXPECT_EQ(people.journal, (QStringList{U("head 李四"), U("head 王五"), U("head 李四")}));
}

TEST_F(ChoiceMenus, HeldObjectsAreAddedThroughThePickerAndRemovedByTheirOwnEntries)
{
    Open();
    Select(0);
    // Picks name; held must not be offered.
    const auto pick = [](const char *name, const char *held) {
        onModal<TFMCBTRSelect1>([name, held](TFMCBTRSelect1 *d) {
            QStringList listed;
            for (int i = 0; i < d->lv->count(); ++i) {
                listed.append(d->lv->item(i)->text());
                if (d->lv->item(i)->text() == U(name))
                    d->lv->item(i)->setSelected(true);
            }
            EXPECT_TRUE(listed.contains(U("张三"))) << "the course itself is not left out";
            if (held) {
                EXPECT_FALSE(listed.contains(U(held))) << "a held one is";
            }
            d->btnOK->click();
        });
    };
    pick("李四", nullptr);
    Choose(ClickCell(0, QStringLiteral("前节排斥科目s")), U("添加前斥科目"));
    pick("王五", "李四");
    Choose(ClickCell(0, QStringLiteral("前节排斥科目s")), U("添加前斥科目"));
    EXPECT_EQ(Text(0, QStringLiteral("前节排斥科目s")), U("李四,王五"));

    // Each held entry gets its own removal item, captioned with its name in quotes.
    Choose(ClickCell(0, QStringLiteral("前节排斥科目s")), U("移除\"李四\""));
    EXPECT_EQ(Text(0, QStringLiteral("前节排斥科目s")), U("王五"));
    EXPECT_EQ(people.journal, (QStringList{U("bar 李四"), U("bar 王五"), U("unbar 李四")}));
}
