/*
 * Drives the group editor over two kinds, teacher groups and class groups, from one table of
 * cases, and rebuilds the school for each case. For each kind it checks the refusals shown for a
 * new group named like a built-in group, like a member, or with a bad character. It then creates a
 * group, picks its members through the multi-select picker and compares the listed members with
 * the kind's own membership. Last, it checks that a built-in group cannot be deleted while the
 * created one can. A second test checks that a built-in group's members show in a picker whose OK
 * button is disabled.
 */
#include "editors/school/group_kinds.h"

#include "editors/small_dialogs.h"
#include "school_fixture.h"

#include <QTreeWidget>

using namespace pk;
using namespace pk::testing;

namespace {

// Both group editors on the school: what differs is the kind's data.
struct GroupCase {
    const char *title;
    // Called once to build the editor and again to read the created group's members from the
    // model.
    std::unique_ptr<TGroupListKind> (*kind)();
    const char *memberName; // a member's name, refused as a group name
    const char *memberRefusal;
    const char *builtIn;
    const char *builtInRefusal;
    const char *badName;
    // Null accepts any non-empty refusal, as the teacher case does.
    const char *badNameRefusal;
    std::vector<const char *> members; // chosen for the new group
};

class GroupEditors : public SchoolEditorTest {
protected:
    // Reads one column's text over every top-level row in display order: column 0 holds the group
    // name and column 1 the comma-joined members.
    QStringList Items(int column) const
    {
        QStringList r;
        for (int i = 0; i < groups->lv->topLevelItemCount(); ++i)
            r.append(groups->lv->topLevelItem(i)->text(column));
        return r;
    }
    // Queues the name dialog before clicking New, because the dialog opens modally. Returns the
    // message raised by this click, judged by the message count rising, or empty when none was
    // shown.
    QString New(const char *name)
    {
        onModal<TStringForm>([name](TStringForm *d) {
            d->Edit1->setText(U(name));
            d->btn_ok->click();
        });
        const int before = messages.Count();
        groups->btnNew->click();
        return messages.Count() > before ? messages.Last() : QString();
    }
    // Ticks the named entries in the next multi-select picker. A name that matches no entry is
    // skipped silently and shows up only as a count mismatch later.
    static void PickMembers(const std::vector<const char *> &names)
    {
        onModal<TFMCBTRSelects>([names](TFMCBTRSelects *d) {
            for (const char *n : names)
                for (int i = 0; i < d->lv->count(); ++i)
                    if (d->lv->item(i)->text() == U(n))
                        d->lv->item(i)->setCheckState(Qt::Checked);
            d->btnOK->click();
        });
    }

    std::unique_ptr<TGroupEditor> groups;
};

TEST_F(GroupEditors, CustomGroupsOnTheTask)
{
    const GroupCase cases[] = {
        {"教师组", TeacherGroupKind, "张三", "教师组名称不得与其他教师或教师组重复！", "语文", "禁止删除系统内置教师组！",
         "教研-组", nullptr, {"李四", "王五"}},
        {"班级组", BanGroupKind, "一班", "班级组名称不得与其他班级或班级组重复！", "东校",
         "禁止删除系统内置班级组！", "实验-班", "班级组名称不得包含中英文及数字之外的非法字符，且须尽量简短！",
         {"三班", "一班"}},
    };
    for (const GroupCase &c : cases) {
        Build();
        groups = std::make_unique<TGroupEditor>(nullptr, c.kind());
        groups->show();
        EXPECT_EQ(groups->windowTitle(), U(c.title));
        // Counted before any addition, so later checks can assert that exactly one row was added
        // and then removed.
        const int builtIns = groups->lv->topLevelItemCount();

        // A built-in group's name is refused with the generic duplicate message, not the kind's
        // own text.
        EXPECT_EQ(New(c.builtIn), U("名称不允许重复！")) << c.title;
        EXPECT_EQ(New(c.memberName), U(c.memberRefusal)) << c.title;
        const QString bad = New(c.badName);
        if (c.badNameRefusal)
            EXPECT_EQ(bad, U(c.badNameRefusal)) << c.title;
        else
            EXPECT_FALSE(bad.isEmpty()) << c.title;
        // A name that passes every rule raises no message and is appended as the last row.
        EXPECT_TRUE(New("实验组").isEmpty()) << c.title;
        ASSERT_EQ(groups->lv->topLevelItemCount(), builtIns + 1);
        EXPECT_EQ(Items(0).last(), U("实验组"));

        // Queued before the Members click, which opens the picker modally.
        PickMembers(c.members);
        groups->btnMembers->click();
        // The picker returns its listing order: the task's.
        TObject *created = groups->SelectedGroup();
        QStringList expected;
        // The expected text follows the model's member order, not c.members. For 班级组 the picks
        // 三班,一班 are compared against the order the model keeps.
        for (TObject *m : c.kind()->MembersOf(created))
            expected.append(modelPickSource().NameOf(m));
        EXPECT_EQ(Items(1).last(), expected.join(u',')) << c.title;
        // Also catches a picked name that matched no picker entry.
        EXPECT_EQ(expected.size(), int(c.members.size())) << c.title;

        // Finds the built-in row by its name. If several rows matched, the last one stays current.
        for (int i = 0; i < groups->lv->topLevelItemCount(); ++i)
            if (groups->lv->topLevelItem(i)->text(0) == U(c.builtIn))
                groups->lv->setCurrentItem(groups->lv->topLevelItem(i));
        groups->btnDel->click();
        EXPECT_EQ(messages.Last(), U(c.builtInRefusal)) << c.title;
        groups->Select(created);
        groups->btnDel->click();
        // The row count falling back to the built-ins shows that only the created group was
        // removed.
        EXPECT_EQ(groups->lv->topLevelItemCount(), builtIns) << c.title;
        // Both name lists are checked whatever the kind, so the deleted group is left in neither.
        EXPECT_FALSE(Inst().FNames_TeacherGroup.contains(U("实验组")));
        EXPECT_FALSE(Inst().FNames_BanGroup.contains(U("实验组")));
        // The editor is destroyed before the next Build replaces the task it shows.
        groups.reset();
    }
}

TEST_F(GroupEditors, BuiltInGroupsShowTheirMembersReadOnly)
{
    groups = std::make_unique<TGroupEditor>(nullptr, TeacherGroupKind());
    groups->show();
    // The first two built-in rows come in this fixed order, ahead of the rest.
    EXPECT_EQ(Items(0).mid(0, 2), (QStringList{U("所有教师"), U("班主任")}));
    EXPECT_EQ(Items(1).first(), U("张三,李四,王五,赵六"));
    groups->Select(Inst().FTeacherGroupGKAll);
    onModal<TFMCBTRSelects>([](TFMCBTRSelects *d) {
        // All four teachers made by Build are ticked, and the disabled OK keeps the built-in
        // membership from being changed.
        EXPECT_EQ(d->box->title(), U("教师组成员(已勾选4)"));
        EXPECT_FALSE(d->btnOK->isEnabled());
        d->reject();
    });
    groups->btnMembers->click();
    // Every teacher group in the model, built-in or custom, has exactly one row.
    EXPECT_EQ(Inst().FTeacherGroups.size(), Items(0).size());
}

} // namespace
