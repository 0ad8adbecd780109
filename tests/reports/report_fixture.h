#pragma once

// A small school with a placed timetable for the reports: two classes of two
// grades, two teachers, five days of eight periods (an early period, four in
// the morning, two in the afternoon and an evening period; the last period of
// the fifth day at rest), in a cycle of one or two weeks.
//
//   语文 A1 张     正 2 a week: D0H1 and D2H2; 早 1: D1H0
//   数学-高一 A1 李 正 1: D0H2
//   音乐 A1+B1 李  正 1 (a combined lesson of two grades): D1H1
//   语文 B1 张     正 1: D3H3
//   数学-高二 B1 李 晚 1: D3H7
// In a two-week cycle the B1 语文 lesson is held in the odd week only and a
// 数学 lesson of B1 in the even week at the same place, as one combination.

#include "../model/school_fixture.h"

#include "core/calendar.h"
#include "model/lessons/parket.h"
#include "model/lessons/patt.h"
#include "core/errors.h"
#include "model/entities/grade.h"

namespace pktest {

inline QString T(const char *utf8) { return QString::fromUtf8(utf8); }

class ReportSchool : public School {
protected:
    void openSchool(int weeks, const QList<QPair<int, int>> &rest = {{4, 7}}, int early = 1, int morning = 4,
                    int afternoon = 2, int evening = 1)
    {
        QJsonObject calen = calenObject(weeks, 5, early, morning, afternoon, evening, rest);
        // Good periods 1 and 2, the best 1; period 3 disliked by all teachers.
        calen.insert(QStringLiteral("好节次"), QStringLiteral("1,2"));
        calen.insert(QStringLiteral("最好节次"), QStringLiteral("1"));
        calen.insert(QStringLiteral("师同嫌节次"), QStringLiteral("3"));
        QJsonObject jo = taskObject(calen);
        jo.insert(QStringLiteral("Grades"), T("高一,高二"));
        jo.insert(QStringLiteral("Xiaos"), T("东校"));
        addKindGroups(jo);
        inst = pk::TInst::CreateFromJosn(jo);
        yuwen = pk::TCourse::MNT_New(T("语文"));
        math = pk::TCourse::MNT_New(T("数学"));
        music = pk::TCourse::MNT_New(T("音乐"));
        a1 = ban("A1", grade("高一"), xiao("东校"));
        b1 = ban("B1", grade("高二"), xiao("东校"));
        zhang = pk::TTeacher::MNT_New(T("张"));
        li = pk::TTeacher::MNT_New(T("李"));
    }

    // The school above with its lessons placed.
    void openPlaced(int weeks)
    {
        openSchool(weeks);
        const bool two = weeks == 2;
        pk::TCoursub *math1 = math->FExts_Coursub.value(T("高一"));
        pk::TCoursub *math2 = math->FExts_Coursub.value(T("高二"));
        eYuwenA1 = element(yuwen, nullptr, {a1}, {zhang}, weeks, {{pk::QType::正, {2}}, {pk::QType::早, {1}}});
        eMathA1 = element(math, math1, {a1}, {li}, weeks, {{pk::QType::正, {1}}});
        eCombined = element(music, nullptr, {a1, b1}, {li}, weeks, {{pk::QType::正, {1}}});
        eYuwenB1 = element(yuwen, nullptr, {b1}, {zhang}, weeks, {{pk::QType::正, two ? QList<int>{1, 0} : QList<int>{1}}});
        eMathB1 = element(math, math2, {b1}, {li}, weeks,
                          {{pk::QType::正, two ? QList<int>{0, 1} : QList<int>{0}}, {pk::QType::晚, {1}}});
        place(eYuwenA1, pk::QType::正, -1, 0, 1);
        place(eYuwenA1, pk::QType::正, -1, 2, 2);
        place(eYuwenA1, pk::QType::早, -1, 1, 0);
        place(eMathA1, pk::QType::正, -1, 0, 2);
        place(eCombined, pk::QType::正, -1, 1, 1);
        if (two) {
            // The odd week of one element and the even week of the other fill
            // the slot together.
            pk::TError2 err;
            pk::TPatt *both = nullptr;
            ASSERT_TRUE(pk::TPatt::MNT_XPattNew(pk::QType::正, {eYuwenB1->Elean(0, 0), eMathB1->Elean(1, 0)}, err, both, 1))
                << err.Keynote.toStdString();
            both->FWaitingParkets.first()->PutOn(pk::currentCalen()->ArrayDHours()(3, 3));
        } else {
            place(eYuwenB1, pk::QType::正, -1, 3, 3);
        }
        place(eMathB1, pk::QType::晚, -1, 3, 7);
    }

    static pk::TElem *element(pk::TCourse *course, pk::TCoursub *coursub, const QList<pk::TBan *> &bans,
                              const QList<pk::TTeacher *> &teachers, int weeks,
                              const QList<QPair<pk::QType, QList<int>>> &counts)
    {
        pk::TElem::TSeedInfo seed =
            pk::TElem::TSeedInfo::CreateEmpty(course, coursub ? coursub : course->FCoursubs.first(), bans);
        seed.Teachers = teachers;
        for (const auto &c : counts)
            seed.课节数[c.first] = pk::TWTASInt::Create(weeks, std::vector<int>(c.second.begin(), c.second.end()));
        auto *e = new pk::TElem(seed);
        e->ApplyCountsAsLessons();
        return e;
    }

    // Places a waiting single lesson of the element (w -1: every week, else
    // only in that week) at day d, period h.
    static void place(pk::TElem *elem, pk::QType q, int w, int d, int h)
    {
        pk::TPatt *patt = w < 0 ? elem->GetPattSimpleWell(q, 1) : elem->GetPattSimpleSided(q, 1, w);
        ASSERT_NE(patt, nullptr);
        ASSERT_FALSE(patt->FWaitingParkets.isEmpty());
        patt->FWaitingParkets.first()->PutOn(pk::currentCalen()->ArrayDHours()(d, h));
    }

    pk::TCourse *yuwen = nullptr, *math = nullptr, *music = nullptr;
    pk::TBan *a1 = nullptr, *b1 = nullptr;
    pk::TTeacher *zhang = nullptr, *li = nullptr;
    pk::TElem *eYuwenA1 = nullptr, *eMathA1 = nullptr, *eCombined = nullptr, *eYuwenB1 = nullptr,
              *eMathB1 = nullptr;
};

} // namespace pktest
