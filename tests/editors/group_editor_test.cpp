/*
 * Tests the group list editor against PeopleGroups, a group kind over the shared test people with
 * the built-in group 全体 and the custom group 单数. The editor reads names, members and the custom
 * flag through the kind and calls its MNT_ methods to create, delete and edit groups. Each of
 * those methods appends a line to people.journal, which the tests compare to show exactly which
 * writes happened and in what order. Dialogs opened by the buttons are answered through onModal,
 * registered before the click, and shown messages are caught by the Messages recorder.
 */
#include "editors/group_editor.h"

#include "editors/pickers.h"
#include "people_kind.h"

#include <QListWidget>
#include <QTreeWidget>

using namespace pk;
using namespace pk::testing;

namespace {

// Teacher-like groups: 全体 kept by the model, 单数 and the new ones custom.
class PeopleGroups : public TGroupListKind {
public:
    // groups starts with the two groups owned by people, while groups made later are owned by
    // created. A deleted group leaves the list, but its object stays alive as long as the kind.
    explicit PeopleGroups(People &people) : s(people) { groups = {&s.all, &s.odd}; }

    QString Word() const override { return U("教师"); }
    TDim MemberDim() const override { return TDim::师; }
    TFormKind MemberKind() const override { return TFormKind::fk师个; }
    QList<TObject *> Groups() const override { return groups; }
    QString NameOf(TObject *g) const override { return G(g)->name; }
    QList<TObject *> MembersOf(TObject *g) const override { return G(g)->members; }
    QString MemberNamesOf(TObject *g) const override
    {
        QStringList names;
        for (TObject *m : G(g)->members)
            names.append(P(m)->name);
        return names.join(u',');
    }
    // Only 全体 is built in; every other group, including new ones, counts as custom.
    bool IsCustom(TObject *g) const override { return g != &s.all; }
    bool GroupNamed(const QString &name) const override
    {
        for (TObject *g : groups)
            if (G(g)->name == name)
                return true;
        return false;
    }
    // A new group name may not equal any person's name. The tests show that a name matching an
    // existing group is refused with a different message.
    bool CheckNewName(const QString &name, TError2 &err) const override
    {
        if (!s.Names().contains(name))
            return true;
        err.SetKeynote(U("教师组名称不得与教师名称重复！"));
        return false;
    }
    TObject *MNT_GKCustomNew(const QString &name) override
    {
        s.journal.append(U("new ") + name);
        auto &g = created.emplace_back(std::make_unique<Group>());
        g->name = name;
        groups.append(g.get());
        return g.get();
    }
    void MNT_GKCustomDel(TObject *g) override
    {
        s.journal.append(U("delete ") + G(g)->name);
        groups.removeOne(g);
    }
    void MNT_GKCustomAddMember(TObject *g, TObject *m) override
    {
        s.journal.append(U("add ") + P(m)->name);
        G(g)->members.append(m);
    }
    void MNT_GKCustomRemoveMember(TObject *g, TObject *m) override
    {
        s.journal.append(U("remove ") + P(m)->name);
        G(g)->members.removeOne(m);
    }

private:
    static Group *G(TObject *g) { return static_cast<Group *>(g); }
    People &s;
    QList<TObject *> groups;
    std::vector<std::unique_ptr<Group>> created;
};

class GroupEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        editor = std::make_unique<TGroupEditor>(nullptr, std::make_unique<PeopleGroups>(people));
        editor->show();
    }
    // Reads one column of the tree's top-level rows: column 0 holds group names and column 1 the
    // joined member names.
    QStringList Items(int column) const
    {
        QStringList r;
        for (int i = 0; i < editor->lv->topLevelItemCount(); ++i)
            r.append(editor->lv->topLevelItem(i)->text(column));
        return r;
    }
    // Answers the member picker: ticks exactly these people, then OK.
    static void PickMembers(std::vector<const char *> names)
    {
        // Clears every tick first, so the result is exactly the given names whatever the picker
        // preselected.
        onModal<TFMCBTRSelects>([names](TFMCBTRSelects *d) {
            for (int i = 0; i < d->lv->count(); ++i)
                d->lv->item(i)->setCheckState(Qt::Unchecked);
            for (const char *n : names)
                for (int i = 0; i < d->lv->count(); ++i)
                    if (d->lv->item(i)->text() == U(n))
                        d->lv->item(i)->setCheckState(Qt::Checked);
            d->btnOK->click();
        });
    }

    People people;
    PeopleSource source{people};
    ScopedPickSource scope{&source};
    Messages messages;
    std::unique_ptr<TGroupEditor> editor;
};

} // namespace

TEST_F(GroupEditor, ListsEveryGroupWithItsMembers)
{
    EXPECT_EQ(editor->windowTitle(), U("教师组"));
    EXPECT_EQ(Items(0), (QStringList{U("全体"), U("单数")}));
    EXPECT_EQ(Items(1), (QStringList{U("张三,李四,王五,赵六,Abel"), U("王五,张三")}));
}

TEST_F(GroupEditor, NewGroupNeedsAFreeName)
{
    const struct {
        const char *typed; // nullptr: cancel
        const char *message;
    } cases[] = {
        {nullptr, ""},
        {"全体", "名称不允许重复！"},
        {"李四", "教师组名称不得与教师名称重复！"},
        {"语文组", ""},
    };
    // Each case queues its answer, then clicks New. Only a message raised by this click is
    // compared, so an empty expectation means no message was shown. Only 语文组 passes both name
    // checks and reaches MNT_GKCustomNew.
    for (const auto &c : cases) {
        const char *typed = c.typed;
        onModal<TStringForm>([typed](TStringForm *d) {
            EXPECT_EQ(d->windowTitle(), U("请输入新建教师组名称"));
            EXPECT_FALSE(d->btn_ok->isEnabled()) << "an empty name cannot be confirmed";
            if (!typed) {
                d->btn_Cancel->click();
                return;
            }
            d->Edit1->setText(U(typed));
            d->btn_ok->click();
        });
        const int before = messages.Count();
        editor->btnNew->click();
        EXPECT_EQ(messages.Count() > before ? messages.Last() : QString(), U(c.message)) << (typed ? typed : "cancel");
    }
    EXPECT_EQ(people.journal, QStringList{U("new 语文组")});
    EXPECT_EQ(Items(0).last(), U("语文组"));
    EXPECT_EQ(editor->lv->currentItem()->text(0), U("语文组")) << "the new group is selected";
}

TEST_F(GroupEditor, CustomMembersLeaveFirstThenNewcomersArrive)
{
    // Picking the held set in another order writes nothing. A real change journals removals before
    // additions, and cancelling the picker leaves the journal at three lines.
    ASSERT_TRUE(editor->Select(&people.odd));
    PickMembers({"张三", "王五"}); // the same set, another order
    editor->btnMembers->click();
    EXPECT_TRUE(people.journal.isEmpty());

    PickMembers({"张三", "赵六", "Abel"});
    editor->btnMembers->click();
    EXPECT_EQ(people.journal, (QStringList{U("remove 王五"), U("add 赵六"), U("add Abel")}));
    EXPECT_EQ(Items(1).value(1), U("张三,赵六,Abel"));

    onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) { d->btnCancel->click(); });
    editor->btnMembers->click();
    EXPECT_EQ(people.journal.size(), 3);
}

TEST_F(GroupEditor, BuiltInMembersAreShownReadOnly)
{
    // The built-in group's picker shows its five members ticked but disables the list and OK, so
    // closing it writes nothing.
    ASSERT_TRUE(editor->Select(&people.all));
    onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) {
        EXPECT_EQ(d->box->title(), U("教师组成员(已勾选5)"));
        EXPECT_FALSE(d->lv->isEnabled());
        EXPECT_FALSE(d->btnOK->isEnabled());
        d->reject(); // the close box
    });
    editor->btnMembers->click();
    EXPECT_TRUE(people.journal.isEmpty());
}

TEST_F(GroupEditor, DeleteRefusesBuiltInGroupsAndAsksNothingForCustomOnes)
{
    // With nothing selected, both Members and Delete warn instead of acting. 全体 is refused, while
    // 单数 is deleted at once with no confirming message and drops from the list.
    editor->lv->clearSelection();
    editor->btnMembers->click();
    EXPECT_EQ(messages.Last(), U("请选择需要操作的教师组"));
    editor->btnDel->click();
    EXPECT_EQ(messages.Last(), U("请选择需要删除的教师组"));
    EXPECT_EQ(messages.LastCaption(), U("提示"));

    editor->Select(&people.all);
    editor->btnDel->click();
    EXPECT_EQ(messages.Last(), U("禁止删除系统内置教师组！"));
    EXPECT_EQ(Items(0).size(), 2);

    const int before = messages.Count();
    editor->Select(&people.odd);
    editor->btnDel->click();
    EXPECT_EQ(messages.Count(), before);
    EXPECT_EQ(people.journal, QStringList{U("delete 单数")});
    EXPECT_EQ(Items(0), QStringList{U("全体")});
}
