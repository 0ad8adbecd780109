#pragma once

// The editors on a real task: a small school made through the model's own
// operations (two grades, two campuses, teachers, rooms, courses with one
// divided by grade, classes and one plan element that keeps its teacher,
// course, class and room from being deleted), opened on a studio page that
// records what the editors tell it.

#include "../list_driver.h"
#include "../../model/school_fixture.h"

#include "app/ui/studio_tab_base.h"
#include "editors/pickers.h"
#include "editors/small_dialogs.h"
#include "editors/school/model_sources.h"
#include "model/rules/rules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QListWidget>

namespace pk::testing {

// A task page that notes which entities it was told about.
class RecordingTab : public TStudioTabBase {
public:
    using TStudioTabBase::TStudioTabBase;
    void MNTDoBefore_BanDel(TBan *ban) override { told.append(QStringLiteral("班 ") + ban->Name()); }
    void MNTDoBefore_TeacherDel(TTeacher *t) override { told.append(QStringLiteral("师 ") + t->Name()); }
    void MNTDoBefore_ResDel(TRes *res) override { told.append(QStringLiteral("资 ") + res->Name()); }
    void MNTDoBefore_CourseDel(TCourse *c) override { told.append(QStringLiteral("科 ") + c->Name()); }
    QStringList told;
};

// Picks the named entry in the next single-choice picker and confirms;
// listed gets what the picker listed.
inline void PickOne(const QString &name, QStringList *listed = nullptr)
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

struct SchoolShape {
    int days = 5;
    bool grades = true;
    bool campuses = true;
    int early = 0;   // early periods a day
    int evening = 0; // evening periods a day
};

class SchoolEditorTest : public ListEditorDriver {
protected:
    void SetUp() override { Build(); }
    void TearDown() override
    {
        editor.reset();
        delete tab;
        tab = nullptr;
        EXPECT_EQ(currentTask(), nullptr);
    }

    // The school, made anew.
    void Build(const SchoolShape &shape = {})
    {
        editor.reset();
        delete tab;
        QJsonObject jo = pktest::taskObject(pktest::calenObject(1, shape.days, shape.early, 4, 3, shape.evening));
        if (shape.grades)
            jo.insert(QStringLiteral("Grades"), QStringLiteral("高一,高二"));
        if (shape.campuses)
            jo.insert(QStringLiteral("Xiaos"), QStringLiteral("东校,西校"));
        pktest::addKindGroups(jo);
        tab = new RecordingTab(TInst::CreateFromJosn(jo));
        for (const char *n : {"张三", "李四", "王五", "赵六"})
            TTeacher::MNT_New(U(n));
        for (const char *n : {"机房", "礼堂"})
            TRes::MNT_New(U(n));
        for (const char *n : {"语文", "数学", "英语"})
            TCourse::MNT_New(U(n));
        const struct {
            const char *name, *grade, *campus;
        } bans[] = {{"一班", "高一", "东校"}, {"二班", "高一", "西校"}, {"三班", "高二", "东校"}};
        for (const auto &b : bans) {
            TBan *ban = TBan::MNT_New(U(b.name));
            if (shape.grades)
                ban->MNT_年级Change(TGrade::GetItem(U(b.grade)));
            if (shape.campuses)
                ban->MNT_校区Change(TXiao::GetItem(U(b.campus)));
        }
        TElem::TSeedInfo seed;
        seed.Course = Course("语文");
        seed.Coursub = seed.Course->FCoursubs.first();
        seed.Bans = {Ban("一班")};
        seed.Teachers = {Teacher("张三")};
        seed.ResNeeds.append({Res("机房"), qint16(1)});
        for (QType q : AllQTypes)
            seed.课节数[q] = TWTASInt::Create(1, {0});
        seed.课节数[QType::正] = TWTASInt::Create(1, {4});
        (new TElem(seed))->ApplyCountsAsLessons();
    }

    TInst &Inst() { return *tab->Inst(); }
    static TTeacher *Teacher(const char *n) { return TTeacher::GetItem(U(n)); }
    static TRes *Res(const char *n) { return TRes::GetItem(U(n)); }
    static TCourse *Course(const char *n) { return TCourse::GetItem(U(n)); }
    static TBan *Ban(const char *n) { return TBan::GetItem(U(n)); }

    // The names of the shown rows, as the name column shows them.
    QStringList Rows(const QString &field = QStringLiteral("Name")) const
    {
        QStringList r;
        for (int i = 0; i < editor->gd->model()->rowCount(); ++i)
            r.append(Text(i, field));
        return r;
    }
    template <typename T>
    static QStringList Names(const QList<T *> &items)
    {
        QStringList r;
        for (T *item : items)
            r.append(item->Name());
        return r;
    }

    // Types a name into the next checked text dialog and confirms it; a
    // refused name is cancelled after the refusal. The refusal shown, if any.
    QString EnterName(const QString &name, const std::function<void()> &open)
    {
        const int before = messages.Count();
        onModal<TfmString>([name](TfmString *d) {
            d->Edit1->setText(name);
            d->btn_ok->click();
            if (d->isVisible())
                d->btn_Cancel->click();
        });
        open();
        return messages.Count() > before ? messages.Last() : QString();
    }

    pk::ScopedSignIn signIn{QStringLiteral("tester"), pktest::subdividingPayload()};
    ScopedPickSource picks{&modelPickSource()};
    RecordingTab *tab = nullptr;
};

} // namespace pk::testing
