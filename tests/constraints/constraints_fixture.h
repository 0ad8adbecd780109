#pragma once

// A small school for the constraint editors' tests, built through the
// model's operations and saved once; every test reads it back, drives a
// window over it and looks at the task's tables, the window's pixels and the
// saved task.

#include "../editors/editors_test_support.h"
#include "../model/school_fixture.h"

#include "app/widgets/day_period_picker.h"
#include "constraints/constraint_common.h"
#include "editors/pickers.h"
#include "editors/school/model_sources.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QMenu>

#include <functional>

namespace pktest {

inline QString T(const char *utf8) { return QString::fromUtf8(utf8); }

class ConstraintSchool : public School {
protected:
    // Five days of four morning, three afternoon and one evening period
    // (the last period of the fifth day at rest), in a cycle of `weeks`
    // weeks; two grades and two campuses; three courses, 数学 divided by
    // grade; three classes, three teachers, a room and the plan.
    void openSchool(int weeks = 2)
    {
        QJsonObject jo = taskObject(calenObject(weeks, 5, 0, 4, 3, 1, {{4, 7}}));
        jo.insert(QStringLiteral("Grades"), T("高一,高二"));
        jo.insert(QStringLiteral("Xiaos"), T("东校,西校"));
        jo.insert(QStringLiteral("CSNEnabled"), true);
        addKindGroups(jo);
        inst = pk::TInst::CreateFromJosn(jo);
        pk::TCourse *yuwen = pk::TCourse::MNT_New(T("语文"));
        pk::TCourse *math = pk::TCourse::MNT_New(T("数学"));
        pk::TCourse *pe = pk::TCourse::MNT_New(T("体育"));
        pk::TBan *a1 = ban("A1", grade("高一"), xiao("东校"));
        pk::TBan *a2 = ban("A2", grade("高一"), xiao("西校"));
        pk::TBan *b1 = ban("B1", grade("高二"), xiao("东校"));
        pk::TTeacher *zhang = pk::TTeacher::MNT_New(T("张"));
        pk::TTeacher *li = pk::TTeacher::MNT_New(T("李"));
        pk::TTeacher *wang = pk::TTeacher::MNT_New(T("王"));
        pk::TRes::MNT_New(T("操场"));
        plan(weeks, yuwen, {a1}, {zhang}, 5);
        plan(weeks, yuwen, {a2}, {zhang}, 5);
        plan(weeks, math, {a1}, {li}, 6, math->FExts_Coursub.value(T("高一")));
        plan(weeks, math, {a2}, {li, wang}, 6, math->FExts_Coursub.value(T("高一")));
        plan(weeks, math, {b1}, {li}, 6, math->FExts_Coursub.value(T("高二")));
        plan(weeks, pe, {b1}, {wang}, 2);
        pk::TBanGroup *trial = pk::TBanGroup::MNT_GKCustomNew(T("实验班"));
        trial->MNT_GKCustomAddMember(a1);
        trial->MNT_GKCustomAddMember(b1);
        pk::TTeacherGroup *core = pk::TTeacherGroup::MNT_GKCustomNew(T("骨干"));
        core->MNT_GKCustomAddMember(zhang);
        core->MNT_GKCustomAddMember(wang);
        start = inst->SaveToJosn();
    }

    // An element of regular lessons only, the same every week.
    static void plan(int weeks, pk::TCourse *course, const QList<pk::TBan *> &bans,
                     const QList<pk::TTeacher *> &teachers, int regular, pk::TCoursub *coursub = nullptr)
    {
        pk::TElem::TSeedInfo seed;
        seed.Course = course;
        seed.Coursub = coursub ? coursub : course->FCoursubs.first();
        seed.Bans = bans;
        seed.Teachers = teachers;
        for (pk::QType q : pk::AllQTypes)
            seed.课节数[q] = pk::TWTASInt::Create(weeks, {0});
        seed.课节数[pk::QType::正] = pk::TWTASInt::Create(weeks, {regular});
        (new pk::TElem(seed))->ApplyCountsAsLessons();
    }

    // The school read back from what openSchool saved.
    void reopen()
    {
        inst.reset();
        inst = pk::TInst::CreateFromJosn(start);
    }

    // The saved task after `edit` ran on the school read back; the saved
    // task must read back to itself.
    QJsonObject savedAfter(const std::function<void()> &edit)
    {
        reopen();
        edit();
        const QJsonObject saved = inst->SaveToJosn();
        try {
            std::unique_ptr<pk::TInst> back = pk::TInst::CreateFromJosn(saved);
            EXPECT_EQ(jsonDiff(back->SaveToJosn(), saved), QStringList()) << "saved and read back";
        } catch (const pk::Fault &f) {
            ADD_FAILURE() << "the saved task does not read back: " << f.where().toStdString();
        }
        pk::setCurrentTask(inst.get());
        return saved;
    }

    static pk::TCourse *course(const char *name) { return pk::TCourse::GetItem(T(name)); }
    static pk::TCoursub *coursub(const char *name) { return pk::TCoursub::GetItem(T(name)); }
    static pk::TBan *cls(const char *name) { return pk::TBan::GetItem(T(name)); }
    static pk::TTeacher *teacher(const char *name) { return pk::TTeacher::GetItem(T(name)); }
    pk::TBanGroup *banGroup(const char *name) { return inst->FNames_BanGroup.value(T(name)); }
    pk::TTeacherGroup *teacherGroup(const char *name) { return inst->FNames_TeacherGroup.value(T(name)); }
    pk::TRes *room(const char *name) { return inst->FNames_Res.value(T(name)); }

    QJsonObject start;
    pk::ScopedPickSource picks{&pk::modelPickSource()};
    Messages messages;
};

// ---- driving widgets

inline QColor PixelAt(QWidget *w, QPoint p) { return w->grab().toImage().pixelColor(p); }

// A point inside the cell clear of its caption and outline.
inline QPoint CellCorner(const QRect &r) { return r.topLeft() + QPoint(6, 5); }

inline void ClickAt(QWidget *w, QPoint p, Qt::KeyboardModifiers mods = {})
{
    QTest::mouseClick(w, Qt::LeftButton, mods, p);
}

inline void ClickCell(pk::TDayPeriodPicker *picker, int d, int h, Qt::KeyboardModifiers mods = {})
{
    ClickAt(picker, picker->CellRect(d, h).center(), mods);
}

inline void RightDownCell(pk::TDayPeriodPicker *picker, int d, int h)
{
    QTest::mousePress(picker, Qt::RightButton, {}, picker->CellRect(d, h).center());
    QTest::mouseRelease(picker, Qt::RightButton, {}, picker->CellRect(d, h).center());
}

// The open popup menu, when one is.
inline QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

// The texts of the open menu's visible items, separators left out.
inline QStringList MenuTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *a : menu->actions())
        if (a->isVisible() && !a->isSeparator())
            texts.append(a->text());
    return texts;
}

// Chooses the item of the open menu as a user does, which closes it.
inline void ChooseInMenu(const QString &text)
{
    QMenu *menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "no menu is open";
    for (QAction *a : menu->actions())
        if (a->text() == text) {
            ASSERT_TRUE(a->isEnabled() && a->isVisible()) << text.toStdString();
            menu->close();
            a->trigger();
            return;
        }
    menu->close();
    ADD_FAILURE() << "no menu item " << text.toStdString();
}

inline void CloseMenu()
{
    if (QMenu *menu = OpenMenu())
        menu->close();
}

// Answers the next multi-choice picker with exactly these names checked,
// after checking its title; records what it offered.
inline void AnswerPicker(const QString &title, const QStringList &names, QStringList *offered = nullptr,
                         QStringList *preset = nullptr)
{
    onModal<pk::TFMCBTRSelects>([=](pk::TFMCBTRSelects *d) {
        EXPECT_TRUE(d->box->title().startsWith(title)) << d->box->title().toStdString();
        for (int i = 0; i < d->lv->count(); ++i) {
            QListWidgetItem *e = d->lv->item(i);
            if (offered)
                offered->append(e->text());
            if (preset && e->checkState() == Qt::Checked)
                preset->append(e->text());
            e->setCheckState(names.contains(e->text()) ? Qt::Checked : Qt::Unchecked);
        }
        d->btnOK->click();
    });
}

} // namespace pktest
