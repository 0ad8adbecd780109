#pragma once

// A studio page of a small school for the board tests: classes, teachers
// and rooms by name, elements with their lessons made through the model's
// operations, lessons placed where a test puts them; the page shown
// offscreen so that its boards have their sizes, grabbed for pixel checks,
// and driven with mouse events.

#include "core/current_task.h"
#include "core/errors.h"
#include "core/notifier.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "core/fault.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "studio/boards/drag.h"
#include "studio/boards/entity_board.h"
#include "studio/boards/overall_board.h"
#include "studio/boards/pool_board.h"
#include "studio/studio_form.h"
#include "studio/studio_tab.h"

#include "../app/ui/ui_support.h"

#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

namespace pktest {

inline bool sameColour(QRgb a, const QColor &b) { return QColor(a).rgb() == b.rgb(); }

class BoardTest : public TaskTest {
protected:
    void TearDown() override
    {
        tab.reset();
        pk::setCurrentTask(nullptr);
        TaskTest::TearDown();
    }

    // Five days of 4 + 3 periods (a long break after the second period),
    // courses 语文 数学 英语 体育, the classes, teachers and rooms named.
    void open(int weeks, const QStringList &bans, const QStringList &teachers = {}, const QStringList &rooms = {},
              bool living = true)
    {
        QJsonObject calen = calenObject(weeks, 5, 0, 4, 3, 0);
        calen.insert(QStringLiteral("大间"), QStringLiteral("1"));
        QJsonObject jo = taskObject(calen);
        addKindGroups(jo);
        auto task = makeTask(QStringLiteral("任务"), u'地', living, jo);
        for (const char *c : {"语文", "数学", "英语", "体育"})
            pk::TCourse::MNT_New(QString::fromUtf8(c))->MNT_SetSimplestName(QString::fromUtf8(c).left(1));
        for (const QString &b : bans)
            pk::TBan::MNT_New(b);
        for (const QString &t : teachers)
            pk::TTeacher::MNT_New(t);
        for (const QString &r : rooms)
            pk::TRes::MNT_New(r);
        inst = task.get();
        pending = std::move(task);
    }
    // Shows the page once the school is made.
    void show(int width = 1400, int height = 900)
    {
        tab = std::make_unique<pk::TStudioTab>(std::move(pending));
        tab->resize(width, height);
        tab->show();
        QCoreApplication::processEvents();
        form = tab->StudioForm();
        pk::setCurrentTask(inst);
    }

    static pk::TCourse *course(const char *name) { return pk::TCourse::GetItem(QString::fromUtf8(name)); }
    static pk::TBan *ban(const char *name) { return pk::TBan::GetItem(QString::fromUtf8(name)); }
    static pk::TTeacher *teacher(const char *name) { return pk::TTeacher::GetItem(QString::fromUtf8(name)); }
    static pk::TRes *room(const char *name) { return pk::TRes::GetItem(QString::fromUtf8(name)); }
    static pk::TWTASInt weekly(std::initializer_list<int> values)
    {
        return pk::TWTASInt::Create(pk::currentCalen()->NUM_W(), values);
    }
    static pk::TDHour *dh(int d, int h) { return pk::currentCalen()->ArrayDHours()(d, h); }

    // A single-class element: regular lessons a week, blocks of 2, teachers
    // and rooms.
    pk::TElem *elem(const char *courseName, pk::TBan *b, const pk::TWTASInt &regular,
                    const QList<pk::TTeacher *> &teachers = {}, const pk::TWTASInt &doubles = pk::TWTASInt(),
                    const QList<pk::TRes *> &rooms = {})
    {
        pk::TCourse *c = course(courseName);
        pk::TElem *e = pk::TElem::MNT_单班课New(b, c, c->FCoursubs.first());
        pk::TError2 err;
        if (regular.Total != 0) {
            EXPECT_TRUE(e->MNTCheckBefore_一周课数Change(pk::QType::正, regular, err)) << err.Text().toStdString();
            e->MNT_一周课数Change(pk::QType::正, regular);
        }
        if (doubles.WeekCount() > 0) {
            EXPECT_TRUE(e->MNTCheckBefore_非常节连数Change(pk::QType::正, 2, doubles, err)) << err.Text().toStdString();
            e->MNT_非常节连数Change(pk::QType::正, 2, doubles);
        }
        for (pk::TTeacher *t : teachers)
            e->MNT_教师Add(t);
        for (pk::TRes *r : rooms)
            e->MNT_场地Add(r, 1);
        return e;
    }
    static pk::TPatt *well(pk::TElem *e, int lll = 1) { return e->FPattSimpleWell[pk::QType::正][lll]; }
    // The n-th lesson of the element's simple pattern of that length.
    static pk::TParket *lesson(pk::TElem *e, int lll = 1, int n = 0)
    {
        int i = 0;
        for (pk::TParket *p : well(e, lll)->FParkets)
            if (i++ == n)
                return p;
        return nullptr;
    }

    pk::总表::TScrb *overall() const { return form->OverallBoard(); }
    pk::分表::TScrb *entity() const { return form->EntityBoard(); }
    pk::候表::TScrb *pool() const { return form->PoolBoard(); }
    static QImage grab(QWidget *w) { return w->grab().toImage(); }

    // Mouse events as the platform sends them: moves and the release go to
    // the widget that took the press, at points mapped from the target.
    static QPoint onto(QWidget *from, QWidget *target, QPoint at) { return from->mapFromGlobal(target->mapToGlobal(at)); }
    void dragFrom(QWidget *source, QPoint at)
    {
        QTest::mousePress(source, Qt::LeftButton, {}, at);
        QTest::mouseMove(source, at + QPoint(QApplication::startDragDistance() + 2, 0));
    }
    void moveOver(QWidget *source, QWidget *target, QPoint at) { QTest::mouseMove(source, onto(source, target, at)); }
    void dropOn(QWidget *source, QWidget *target, QPoint at)
    {
        QTest::mouseMove(source, onto(source, target, at));
        QTest::mouseRelease(source, Qt::LeftButton, {}, onto(source, target, at));
    }

    pk::RecordingNotifier notes;
    pk::ScopedNotifier notifierScope{&notes};
    pk::TInst *inst = nullptr;
    std::unique_ptr<pk::TInst> pending;
    std::unique_ptr<pk::TStudioTab> tab;
    pk::TStudioForm *form = nullptr;
};

// A manual move that answers prepared facts per start day-period and
// records what the drag asked of it.
class TFakeMovePort final : public pk::boards::TManualMovePort {
public:
    QHash<pk::TDHour *, pk::boards::TMoveFacts> facts;
    int begun = 0, completed = 0, cancelled = 0;
    QList<pk::TPosite *> completedAt;
    // The move fails, as an engine fault would.
    bool failComplete = false;

    void Begin(pk::TInst &, pk::TParket *) override { ++begun; }
    pk::boards::TMoveFacts Facts(pk::TParket *, pk::TPosite *target) override;
    QList<pk::TParket *> Complete(pk::TParket *, pk::TPosite *target) override
    {
        ++completed;
        completedAt.append(target);
        if (failComplete)
            throw pk::Fault("TFakeMovePort.Complete");
        return {};
    }
    void Cancel(pk::TParket *) override { ++cancelled; }
};

// Sets the port for one test.
struct ScopedMovePort {
    explicit ScopedMovePort(pk::boards::TManualMovePort *port) { pk::boards::setManualMovePort(port); }
    ~ScopedMovePort() { pk::boards::setManualMovePort(nullptr); }
};

} // namespace pktest
