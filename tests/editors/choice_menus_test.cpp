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
    ClassLikeKind(People &people, QList<TObject *> grades) : PeopleKind(people, false), s(people), grades(grades) {}

    static QString NameOrEmpty(TObject *o) { return o ? static_cast<Group *>(o)->name : QString(); }
    QList<TListColumn> Columns() override
    {
        TListColumn grade;
        grade.field = QStringLiteral("Grade");
        grade.title = U("年级");
        grade.text = [](TObject *o) { return NameOrEmpty(P(o)->grade); };
        grade.menu = QStringLiteral("pm年级");
        TListColumn head;
        head.field = QStringLiteral("Zhuren");
        head.title = U("班主任");
        head.text = [](TObject *o) { return P(o)->head ? P(P(o)->head)->name : QString(); };
        head.menu = QStringLiteral("pm班主任");
        return {NameColumn(*this), grade, head};
    }
    QList<TListMenu> Menus() override
    {
        const auto property = [this](TObject *Person::*field, const char *what) {
            TObjectProperty p;
            p.current = [field](TObject *o) { return P(o)->*field; };
            p.change = [this, field, what](TObject *o, TObject *v) {
                s.journal.append(U(what) + u' ' + P(o)->name);
                P(o)->*field = v;
            };
            return p;
        };
        return {ObjectChoiceMenu(QStringLiteral("pm年级"), grades, NameOrEmpty, property(&Person::grade, "grade")),
                HeadTeacherMenu(QStringLiteral("pm班主任"), property(&Person::head, "head"))};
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
    std::unique_ptr<TListKind> MakeKind(bool) override
    {
        return std::make_unique<ClassLikeKind>(people, QList<TObject *>{&初一, &初二});
    }
    // "设置.." answered with the named teacher.
    void PickHead(int row, const char *teacher)
    {
        onModal<TFMCBTRSelect1>([teacher](TFMCBTRSelect1 *d) {
            EXPECT_EQ(d->box->title(), U("请选择担任的教师(尚未选择)"));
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
    Choose(ClickCell(1, QStringLiteral("Zhuren")), U("清除"));
    EXPECT_TRUE(people.journal.isEmpty()) << "no head teacher to clear";
    PickHead(1, "王五");
    EXPECT_EQ(Text(1, QStringLiteral("Zhuren")), U("王五"));
    PickHead(1, "王五");
    Select(2);
    PickHead(2, "王五"); // a teacher may head two classes
    Select(1);
    Choose(ClickCell(1, QStringLiteral("Zhuren")), U("清除"));
    EXPECT_TRUE(Text(1, QStringLiteral("Zhuren")).isEmpty());
    EXPECT_EQ(people.journal, (QStringList{U("head 李四"), U("head 王五"), U("head 李四")}));
}
