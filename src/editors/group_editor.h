#pragma once

#include "core/enums.h"
#include "core/errors.h"

#include <QDialog>
#include <QList>
#include <QSize>
#include <QString>

#include <memory>

class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace pk {

class TObject;

// The group editors (teacher groups, class groups) list every group of their
// kind with its members, create and delete custom groups and choose a custom
// group's members; the groups the model keeps by itself are shown, never
// changed. A TGroupListKind says which groups and how the model changes them.
class TGroupListKind {
public:
    virtual ~TGroupListKind() = default;

    // The members' word ("教师", "班级"): the window says "教师组", "教师组成员", …
    virtual QString Word() const = 0;
    virtual QSize ClientSize() const { return {767, 462}; }
    // How the member picker lists the members.
    virtual TDim MemberDim() const = 0;
    virtual TFormKind MemberKind() const = 0;

    virtual QList<TObject *> Groups() const = 0;
    virtual QString NameOf(TObject *group) const = 0;
    virtual QList<TObject *> MembersOf(TObject *group) const = 0;
    // The members' names joined by ",".
    virtual QString MemberNamesOf(TObject *group) const = 0;
    // Only a custom group has members chosen by the user.
    virtual bool IsCustom(TObject *group) const = 0;
    // A group of that name exists.
    virtual bool GroupNamed(const QString &name) const = 0;
    // A new group's name must not be a member's either (groups and members
    // share one name dictionary), and must pass the name rule.
    virtual bool CheckNewName(const QString &name, TError2 &err) const = 0;

    virtual TObject *MNT_GKCustomNew(const QString &name) = 0;
    virtual void MNT_GKCustomDel(TObject *group) = 0;
    virtual void MNT_GKCustomAddMember(TObject *group, TObject *member) = 0;
    virtual void MNT_GKCustomRemoveMember(TObject *group, TObject *member) = 0;
};

class TGroupEditor : public QDialog {
public:
    TGroupEditor(QWidget *owner, std::unique_ptr<TGroupListKind> kind);
    ~TGroupEditor() override;

    // The group of the selected item, or nullptr.
    TObject *SelectedGroup() const;
    bool Select(TObject *group);

    void btnNewClick();
    void btnMembersClick();
    void btnDelClick();

    QTreeWidget *lv;
    QMenu *pm;
    QPushButton *btnNew;
    QPushButton *btnMembers;
    QPushButton *btnDel;
    QPushButton *btnExit;

private:
    QTreeWidgetItem *AddItem(TObject *group);
    void ShowMembers(QTreeWidgetItem *item);
    QString Said(const char *before, const char *after = "") const;

    std::unique_ptr<TGroupListKind> FKind;
};

// Creates the editor of the kind, shows it modally and frees it.
void ShowGroupEditor(QWidget *owner, std::unique_ptr<TGroupListKind> kind);

} // namespace pk
