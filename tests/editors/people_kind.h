/*
 * People is the model for the list-editor tests: it owns persons and tags, keeps their order in
 * list, mirrors it into the 全体 group, and journals the operations it receives. PeopleKind
 * implements TListKind over it. Its columns read Person fields, its menu entries write them, and
 * its MNT_ operations change the list, keep all.members equal to list, and append a journal line.
 * ListEditorTest builds the kind through the overridable MakeKind and opens the editor.
 * PeopleSource exposes the same people, as both courses and teachers, to a picker.
 */
#pragma once

// A test double of an entity kind for the list editors: people with a name,
// a quick code, an importance, one limit setting, a few tags and a set of rule
// gates; and a fixture that drives the editor as the user does.

#include "core/rule_gate.h"
#include "core/text_utils.h"
#include "editors/filter_edit.h"
#include "editors/list_editor.h"
#include "editors/pick_items.h"
#include "editors/small_dialogs.h"
#include "editors_test_support.h"
#include "list_driver.h"
#include "model/object.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <array>
#include <memory>
#include <vector>

namespace pk::testing {

struct Person : TObject {
    // Rule gates, indexed as the kind that uses them says.
    std::array<TRuleGate, 32> gates{};
    QString name;
    QString code; // empty: automatic
    // Every person starts at importance 中.
    DGType importance = DGType::Create(TDGKind::dgk中);
    bool limitAuto = false;
    EType level = EType::G;
    int limit = 0;
    QList<TObject *> tags;
    TObject *grade = nullptr;
    TObject *head = nullptr;
    // The zero grade means no such nature; LimitMenu's grade test starts here.
    DGType nature = DGType::Create(TDGKind::dgkZero);
};

struct Tag : TObject {
    explicit Tag(QString c) : caption(std::move(c)) {}
    QString caption;
};

struct Group : TObject {
    QString name;
    QList<TObject *> members;
};

// The school the double edits, and what was done to it.
struct People {
    // Owns every Person ever added; MNT_Del only takes the pointer out of list and the groups, so
    // deleted persons stay valid.
    std::vector<std::unique_ptr<Person>> owned;
    std::vector<std::unique_ptr<Tag>> tags;
    // Model order, which the editor shows when neither a filter nor a group is active.
    QList<TObject *> list;
    Group all, odd;
    QStringList journal;
    // Persons whose delete check fails with a message.
    QList<TObject *> refusedDeletes;

    People()
    {
        all.name = U("全体");
        odd.name = U("单数");
        for (const char *n : {"张三", "李四", "王五", "赵六", "Abel"})
            Add(U(n));
        // Set in a different order from list, so a test can see a group's own order.
        odd.members = {list[2], list[0]};
    }
    Person *Add(const QString &name)
    {
        auto *p = owned.emplace_back(std::make_unique<Person>()).get();
        p->name = name;
        list.append(p);
        // Reassigned after each add so the 全体 group always lists everyone in model order.
        all.members = list;
        return p;
    }
    Person *At(int i) const { return static_cast<Person *>(list[i]); }
    // Returns the first person in list with that name, or null.
    Person *Named(const char *n) const
    {
        for (TObject *o : list)
            if (static_cast<Person *>(o)->name == U(n))
                return static_cast<Person *>(o);
        return nullptr;
    }
    QStringList Names() const
    {
        QStringList r;
        for (TObject *o : list)
            r.append(static_cast<Person *>(o)->name);
        return r;
    }
};

inline Person *P(TObject *o) { return static_cast<Person *>(o); }

// Automatic wins over level; G shows nothing; otherwise the number is shown, with '!' in front for
// R. Example: R with 6 gives "!不超过6节".
inline QString LimitText(const Person *p)
{
    if (p->limitAuto)
        return U("自动");
    if (p->level == EType::G)
        return {};
    return (p->level == EType::R ? U("!") : QString()) + U("不超过") + QString::number(p->limit) + U("节");
}

// Builds the soft (Y) or hard (R) entry for the limit n; captions must match the strings the tests
// choose.
inline TListMenuEntry LimitEntry(EType level, int n)
{
    TListMenuEntry e;
    e.caption = level == EType::R ? U("!不超过%1节(必须,哪怕影响整体排课效果)").arg(n) : U("不超过%1节(尽量)").arg(n);
    e.image = level == EType::R ? 2 : 1;
    e.act = [level, n](TListEditor &, TObject *o) {
        Person *p = P(o);
        // A person already at this exact setting is left alone; otherwise automatic is switched
        // off and level and limit are set.
        if (!p->limitAuto && p->level == level && p->limit == n)
            return;
        p->limitAuto = false;
        p->level = level;
        p->limit = n;
    };
    return e;
}

class PeopleKind : public TListKind {
public:
    PeopleKind(People &people, bool groups) : s(people), groups(groups) {}

    QString Word() const override { return U("人员"); }
    QString Title() const override { return U("人员设置"); }
    QList<TListColumn> Columns() override
    {
        TListColumn limit;
        limit.field = QStringLiteral("RG上限");
        limit.title = U("上限|每天");
        limit.text = [](TObject *o) { return LimitText(P(o)); };
        limit.menu = QStringLiteral("pm上限");
        // batch lets a title click apply to each shown row; contextMenu lets a right click open
        // the column's menu.
        limit.batch = true;
        limit.contextMenu = true;
        limit.colouring = TCellColouring::RuleSettingAutoBlack;
        TListColumn importance = ImportanceColumn(*this);
        importance.batch = true;
        TListColumn note;
        note.field = QStringLiteral("Note");
        note.title = U("备注");
        // The Note column shows the number of tags.
        note.text = [](TObject *o) { return QString::number(P(o)->tags.size()); };
        TListColumn nature;
        nature.field = QStringLiteral("文");
        nature.title = U("课程特性|文");
        nature.text = [](TObject *o) { return P(o)->nature.ToUOS(); };
        nature.menu = QStringLiteral("pmKex文");
        return {NameColumn(*this), KJMColumn(*this), importance, limit, note, nature};
    }
    QList<TListMenu> Menus() override
    {
        TListMenu name = RenameMenu();
        // Entries built for the current person: one per tag, carrying the tag.
        name.runtimeEntries = [this](TObject *cur) {
            QList<TListMenuEntry> entries;
            for (TObject *tag : P(cur)->tags) {
                TListMenuEntry e;
                e.caption = U("移除标记:") + static_cast<Tag *>(tag)->caption;
                // Captures the tag pointer, so each entry removes its own tag even when captions
                // repeat.
                e.act = [this, tag](TListEditor &, TObject *o) {
                    P(o)->tags.removeOne(tag);
                    s.journal.append(U("untag ") + P(o)->name);
                };
                entries.append(e);
            }
            return entries;
        };
        TListMenuEntry automatic;
        automatic.caption = U("自动");
        // 自动 only sets the flag, keeping level and limit; 无所谓 clears the flag and drops the level
        // to G.
        automatic.act = [](TListEditor &, TObject *o) { P(o)->limitAuto = true; };
        TListMenuEntry none;
        none.caption = U("无所谓");
        none.act = [](TListEditor &, TObject *o) {
            P(o)->limitAuto = false;
            P(o)->level = EType::G;
        };
        // Order of entries matches the captions MenusOpenFromTheirColumnsOnly expects, separators
        // included.
        TListMenu limit{QStringLiteral("pm上限"),
                        {automatic, TListMenuEntry::Separator(), none, TListMenuEntry::Separator(),
                         LimitEntry(EType::Y, 6), LimitEntry(EType::R, 6)},
                        {}};
        TGradeSetting nature;
        nature.get = [](TListEditor &, TObject *o) { return P(o)->nature; };
        // Journals the new grade text before storing it.
        nature.set = [this](TListEditor &, TObject *o, const DGType &g) {
            s.journal.append(U("nature ") + P(o)->name + u' ' + g.ToUOS());
            P(o)->nature = g;
        };
        return {name, KJMMenu(), ImportanceMenu(), limit,
                GradeMenu(QStringLiteral("pmKex文"), U("设置课程特性程度"), true, nature)};
    }

    QList<TObject *> Items() const override { return s.list; }
    QString NameOf(TObject *o) const override { return P(o)->name; }
    // An empty code falls back to the code generated from the name; KJMAutoOf reports the same
    // emptiness.
    QString KJMOf(TObject *o) const override { return P(o)->code.isEmpty() ? MakeKJM(P(o)->name) : P(o)->code; }
    bool KJMAutoOf(TObject *o) const override { return P(o)->code.isEmpty(); }
    DGType ImportanceOf(TObject *o) const override { return P(o)->importance; }

    bool HasGroups() const override { return groups; }
    QList<TObject *> Groups() const override { return {&s.all, &s.odd}; }
    TObject *AllGroup() const override { return &s.all; }
    QString GroupNameOf(TObject *g) const override { return static_cast<Group *>(g)->name; }
    QList<TObject *> MembersOf(TObject *g) const override { return static_cast<Group *>(g)->members; }

    // A null self means any existing person with that name is a clash.
    bool MNTCheckBefore_New(const QString &name, TError2 &err) override { return CheckName(nullptr, name, err); }
    TObject *MNT_New(const QString &name) override
    {
        s.journal.append(U("new ") + name);
        return s.Add(name);
    }
    bool MNTCheckBefore_Rename(TObject *o, const QString &name, TError2 &err) override
    {
        // Passes the person being renamed, so keeping its own name is not a clash.
        return CheckName(o, name, err);
    }
    void MNT_ReName(TObject *o, const QString &name) override
    {
        s.journal.append(U("rename ") + P(o)->name + U(" ") + name);
        P(o)->name = name;
    }
    void MNT_ReKJMSpecified(TObject *o, const QString &code) override
    {
        s.journal.append(U("code ") + P(o)->name + U(" ") + code);
        P(o)->code = code;
    }
    void MNT_ImportanceChange(TObject *o, const DGType &g) override
    {
        s.journal.append(U("importance ") + P(o)->name + U(" ") + g.ToUOS());
        P(o)->importance = g;
    }
    bool MNTCheckBefore_Del(TObject *o, TError2 &err) override
    {
        if (!s.refusedDeletes.contains(o))
            return true;
        // The message is given as the error's Keynote, which the editor shows.
        err.SetKeynote(U("该人员已制定有相关教学计划，当前不可以删除！"));
        return false;
    }
    void MNTDoBefore_Del(TObject *o) override { s.journal.append(U("studio ") + P(o)->name); }
    void MNT_Del(TObject *o) override
    {
        s.journal.append(U("delete ") + P(o)->name);
        // Removes the person from list and both groups; 全体 is recopied from list.
        s.list.removeOne(o);
        s.all.members = s.list;
        s.odd.members.removeOne(o);
    }
    void MNT_MoveForward(TObject *o) override
    {
        // Swaps the person with the previous one and recopies 全体 from the new order.
        const auto i = s.list.indexOf(o);
        s.list.move(i, i - 1);
        s.all.members = s.list;
    }
    void MNT_MoveBackward(TObject *o) override
    {
        const auto i = s.list.indexOf(o);
        // Moves the person one place toward the end, the mirror of MNT_MoveForward.
        s.list.move(i, i + 1);
        s.all.members = s.list;
    }

private:
    // Empty names are refused first; then any other person with the same name is a clash.
    bool CheckName(TObject *self, const QString &name, TError2 &err)
    {
        if (name.isEmpty()) {
            err.SetKeynote(U("名称不得为空！"));
            return false;
        }
        for (TObject *o : s.list)
            if (o != self && P(o)->name == name) {
                err.SetKeynote(U("人员名称不得重复！"));
                return false;
            }
        return true;
    }
    People &s;
    bool groups;
};

class ListEditorTest : public ListEditorDriver {
protected:
    // Virtual so LimitMenu can put RoomLikeKind in place over the same people.
    virtual std::unique_ptr<TListKind> MakeKind(bool groups) { return std::make_unique<PeopleKind>(people, groups); }
    // Groups are on unless a test asks otherwise.
    void Open(bool groups = true) { OpenEditor(MakeKind(groups)); }
    QStringList Rows() const
    {
        QStringList r;
        for (TObject *o : editor->ShownItems())
            r.append(P(o)->name);
        return r;
    }

    People people;
};

// The people as a picker lists them.
class PeopleSource : public TPickSource {
public:
    // No subdivisions, bans, teacher groups or resources; KJMOf always uses the generated code and
    // ignores a specified one.
    explicit PeopleSource(const People &people) : s(people) {}
    QList<TObject *> Courses() const override { return s.list; }
    bool Subdivided(TObject *) const override { return false; }
    QList<TObject *> Coursubs(TObject *) const override { return {}; }
    QList<TObject *> BanGroups() const override { return {}; }
    QList<TObject *> BanGroupMembers(TObject *) const override { return {}; }
    QList<TObject *> Bans() const override { return {}; }
    QList<TObject *> TeacherGroups() const override { return {}; }
    QList<TObject *> TeacherGroupMembers(TObject *) const override { return {}; }
    QList<TObject *> Teachers() const override { return s.list; }
    QList<TObject *> Reses() const override { return {}; }
    QString NameOf(TObject *o) const override { return P(o)->name; }
    QString KJMOf(TObject *o) const override { return MakeKJM(P(o)->name); }

private:
    const People &s;
};

} // namespace pk::testing
