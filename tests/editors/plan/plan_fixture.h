#pragma once

// The plan windows on a real task: three classes of two grades, four
// courses (数学 divided by grade), teachers, rooms and a few elements with
// their lessons, made through the model's own operations. Checks compare the
// task with the model's oracles and with itself saved and read back.

#include "../editors_test_support.h"
#include "../../model/lessons/lesson_oracle.h"
#include "../../model/school_fixture.h"

#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/rules/rules.h"
#include "editors/pickers.h"
#include "editors/school/model_sources.h"
#include "model/requirements/requirement_hooks.h"
#include "model/requirements/requirements.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>

namespace pk::testing {

class PlanTest : public ::testing::Test {
protected:
    void SetUp() override { Build(1); }
    void TearDown() override
    {
        inst.reset();
        EXPECT_EQ(currentTask(), nullptr);
    }

    // The school, anew, in a one- or two-week cycle.
    void Build(int weeks) { BuildOn(pktest::calenObject(weeks, 5, 0, 4, 3, 0)); }
    void BuildOn(const QJsonObject &calen)
    {
        inst.reset();
        QJsonObject jo = pktest::taskObject(calen);
        jo.insert(QStringLiteral("Grades"), QStringLiteral("高一,高二"));
        pktest::addKindGroups(jo);
        inst = TInst::CreateFromJosn(jo);
        for (const char *n : {"张三", "李四", "王五"})
            TTeacher::MNT_New(U(n));
        for (const char *n : {"机房", "礼堂"})
            TRes::MNT_New(U(n));
        for (const char *n : {"语文", "数学", "英语", "物理"})
            TCourse::MNT_New(U(n));
        const struct {
            const char *name, *grade;
        } bans[] = {{"一班", "高一"}, {"二班", "高一"}, {"三班", "高二"}};
        for (const auto &b : bans)
            TBan::MNT_New(U(b.name))->MNT_年级Change(TGrade::GetItem(U(b.grade)));
        Elem("语文", {"一班"}, {"张三"}, 4);
        Elem("语文", {"二班"}, {"张三"}, 4);
        Elem("语文", {"三班"}, {"李四"}, 3);
        Elem("英语", {"一班"}, {"王五"}, 2);
        Elem("英语", {"三班"}, {"王五"}, 2);

        // Time-range requirements over the plan: one of the classes 一班 and
        // 二班 counting 语文 only, one of the teacher 张三, and one of runs of
        // two in 二班 and 三班. Each element links to those it concerns.
        TBist *bist = TBist::MNT_Custom_New();
        bist->MNT_Custom_BanAdd(Ban("一班"));
        bist->MNT_Custom_BanAdd(Ban("二班"));
        bist->MNT_Custom_CourseLtdOffToOn();
        bist->MNT_Custom_CourseAdd(Course("语文"));
        bist->MNT_Custom_DHChange(TDH::Create(0, 0));
        TTist *tist = TTist::MNT_Custom_New();
        tist->MNT_Custom_TeacherAdd(Teacher("张三"));
        tist->MNT_Custom_DHChange(TDH::Create(0, 1));
        TBistl *bistl = TBistl::MNT_New(2);
        bistl->MNT_BanAdd(Ban("二班"));
        bistl->MNT_BanAdd(Ban("三班"));
        bistl->MNT_DHChange(TDH::Create(1, 2));
        requirementsBefore = Requirements();
    }

    // Every requirement with its members, courses and cells: what no plan
    // edit may change.
    QStringList Requirements() const
    {
        QStringList r;
        const auto names = [](const auto &items) {
            QStringList n;
            for (const auto *item : items)
                n.append(item->FName);
            return n.join(u',');
        };
        const auto cells = [](const auto *req) {
            QStringList c;
            for (std::ptrdiff_t i = 0; i < req->FTimapDH.CheckedDHs.GetLen(); ++i)
                c.append(QStringLiteral("D%1H%2").arg(req->FTimapDH.CheckedDHs[i].d).arg(req->FTimapDH.CheckedDHs[i].h));
            return c.join(u',');
        };
        for (const TBist *b : inst->FBists)
            if (b->IsCustom())
                r.append(QStringLiteral("班 %1 [%2] %3").arg(names(b->FBans), names(b->FCourses), cells(b)));
        for (const TTist *t : inst->FTists)
            r.append(QStringLiteral("师 %1 [%2] %3").arg(names(t->FTeachers), names(t->FCourses), cells(t)));
        for (const TBistl *l : inst->FBistls)
            r.append(QStringLiteral("连 %1 [%2] %3").arg(names(l->FBans), names(l->FCourses), cells(l)));
        return r;
    }

    int Weeks() const { return inst->FCalen->NUM_W(); }

    // An element with `regular` lessons of kind 正 in every week.
    TElem *Elem(const char *course, const QList<const char *> &bans, const QList<const char *> &teachers, int regular)
    {
        TElem::TSeedInfo seed;
        seed.Course = Course(course);
        seed.Coursub = seed.Course->FCoursubs.first();
        for (const char *b : bans)
            seed.Bans.append(Ban(b));
        for (const char *t : teachers)
            seed.Teachers.append(Teacher(t));
        for (QType q : AllQTypes)
            seed.课节数[q] = TWTASInt::Create(Weeks(), {0});
        seed.课节数[QType::正] = TWTASInt::Create(Weeks(), {regular});
        auto *e = new TElem(seed);
        e->ApplyCountsAsLessons();
        RequirementsDoAfter_ElemNew(e);
        return e;
    }

    static TTeacher *Teacher(const char *n) { return TTeacher::GetItem(U(n)); }
    static TRes *Res(const char *n) { return TRes::GetItem(U(n)); }
    static TCourse *Course(const char *n) { return TCourse::GetItem(U(n)); }
    static TBan *Ban(const char *n) { return TBan::GetItem(U(n)); }
    static TElem *ElemOf(const char *ban, const char *course)
    {
        const TBan::TCourseAbout *a = Ban(ban)->FCourses_About.value(Course(course));
        return a ? a->Elem : nullptr;
    }

    // A combination of kind 正 of the element week-hours (week, offset).
    TPatt *XPatt(const QList<std::tuple<TElem *, int, int>> &hours, int lessons)
    {
        QList<TElean *> eleans;
        for (const auto &[e, w, h] : hours)
            eleans.append(e->Elean(w, h));
        TError2 err;
        TPatt *patt = nullptr;
        EXPECT_TRUE(TPatt::MNT_XPattNew(QType::正, eleans, err, patt, lessons)) << err.Text().toStdString();
        return patt;
    }

    // The model's oracles find nothing (entities, and lessons against the
    // counts they serve), and the task saved, read back and saved again gives
    // the same object, read without any correction.
    void ExpectConsistent(const char *step)
    {
        EXPECT_EQ(pktest::allFaults(*inst), QStringList()) << step;
        EXPECT_EQ(Requirements(), requirementsBefore) << step;
        const QJsonObject saved = inst->SaveToJosn();
        try {
            std::unique_ptr<TInst> back = TInst::CreateFromJosn(saved);
            EXPECT_EQ(back->FReadNotes, QStringList()) << step;
            EXPECT_EQ(pktest::allFaults(*back), QStringList()) << step;
            EXPECT_EQ(pktest::jsonDiff(back->SaveToJosn(), saved), QStringList()) << step;
        } catch (const Fault &f) {
            ADD_FAILURE() << step << ": the saved task does not read back: " << f.where().toStdString();
        }
        setCurrentTask(inst.get());
    }

    static QStringList Captions(const QMenu *menu)
    {
        QStringList r;
        for (const QAction *a : menu->actions())
            r.append(a->isSeparator() ? QStringLiteral("-") : a->text());
        return r;
    }
    static QAction *Action(const QMenu *menu, const QString &caption)
    {
        for (QAction *a : menu->actions())
            if (a->text() == caption)
                return a;
        return nullptr;
    }
    // Picks an entry of an open menu, as the user does.
    static void Choose(QMenu *menu, const QString &caption)
    {
        ASSERT_NE(menu, nullptr) << "no menu opened";
        QAction *a = Action(menu, caption);
        ASSERT_NE(a, nullptr) << caption.toStdString();
        menu->close();
        a->trigger();
    }
    static QMenu *OpenMenu() { return qobject_cast<QMenu *>(QApplication::activePopupWidget()); }

    // Ticks the named entries of the next multi-choice picker and confirms;
    // listed gets what it listed.
    static void PickSome(const QStringList &names, QStringList *listed = nullptr)
    {
        onModal<TFMCBTRSelects>([names, listed](TFMCBTRSelects *d) {
            for (int i = 0; i < d->lv->count(); ++i) {
                if (listed)
                    listed->append(d->lv->item(i)->text());
                if (names.contains(d->lv->item(i)->text()))
                    d->lv->item(i)->setCheckState(Qt::Checked);
            }
            d->btnOK->click();
            if (d->isVisible())
                d->btnCancel->click();
        });
    }
    // Picks the named entry of the next single-choice picker.
    static void PickOne(const QString &name, QStringList *listed = nullptr)
    {
        onModal<TFMCBTRSelect1>([name, listed](TFMCBTRSelect1 *d) {
            for (int i = 0; i < d->lv->count(); ++i) {
                if (listed)
                    listed->append(d->lv->item(i)->text());
                if (d->lv->item(i)->text() == name)
                    d->lv->item(i)->setSelected(true);
            }
            d->btnOK->click();
            if (d->isVisible())
                d->btnCancel->click();
        });
    }

    ScopedSignIn signIn{QStringLiteral("tester"), pktest::subdividingPayload()};
    ScopedPickSource picks{&modelPickSource()};
    Messages messages;
    std::unique_ptr<TInst> inst;
    QStringList requirementsBefore;
};

} // namespace pk::testing
