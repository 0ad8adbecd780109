#pragma once

// A small school for the time-range requirements: classes with and without a
// plan, teachers teaching one course in several elements, a course divided
// by grade, and elements made the way the plan's maintenance makes them, so
// that every requirement hook fires.

#include "../school_fixture.h"
#include "model/requirements/requirement_hooks.h"
#include "model/requirements/requirements.h"

namespace pktest {

inline QString u8(const char *utf8) { return QString::fromUtf8(utf8); }

class RequirementSchool : public School {
protected:
    void SetUp() override
    {
        open();
        yuwen = pk::TCourse::MNT_New(u8("语文"));
        math = pk::TCourse::MNT_New(u8("数学")); // 数学-高一, 数学-高二
        pe = pk::TCourse::MNT_New(u8("体育"));
        a1 = ban("A1", grade("高一"), xiao("东校"));
        a2 = ban("A2", grade("高一"), xiao("西校"));
        b1 = ban("B1", grade("高二"), xiao("东校"));
        c9 = ban("C9", grade("高二"), xiao("西校")); // no plan
        zhang = pk::TTeacher::MNT_New(u8("张"));
        li = pk::TTeacher::MNT_New(u8("李"));
        wang = pk::TTeacher::MNT_New(u8("王"));
        eYuwenA1 = planned(yuwen, {a1}, {zhang}, 5);
        eYuwenA2 = planned(yuwen, {a2}, {zhang}, 5);
        eMathA1 = planned(math, {a1}, {li}, 6, math->FExts_Coursub.value(u8("高一")));
        eMathB1 = planned(math, {b1}, {li}, 6, math->FExts_Coursub.value(u8("高二")));
        ePeB1 = planned(pe, {b1}, {wang}, 2);
    }

    // An element as the plan's maintenance makes one: built, its lessons
    // made, then the requirements told.
    pk::TElem *planned(pk::TCourse *course, const QList<pk::TBan *> &bans, const QList<pk::TTeacher *> &teachers,
                       int regular, pk::TCoursub *coursub = nullptr)
    {
        pk::TElem *e = elem(course, bans, teachers, regular, coursub);
        pk::RequirementsDoAfter_ElemNew(e);
        return e;
    }

    // The requirement links and every entity link hold, and the task reads
    // back from its saved form to the same form.
    void expectLinks(const std::string &step)
    {
        EXPECT_EQ(entityFaults(*inst), QStringList()) << step;
    }

    static int countIn(const QList<pk::TBist *> &list, pk::TBist *r) { return int(list.count(r)); }

    pk::TCourse *yuwen = nullptr, *math = nullptr, *pe = nullptr;
    pk::TBan *a1 = nullptr, *a2 = nullptr, *b1 = nullptr, *c9 = nullptr;
    pk::TTeacher *zhang = nullptr, *li = nullptr, *wang = nullptr;
    pk::TElem *eYuwenA1 = nullptr, *eYuwenA2 = nullptr, *eMathA1 = nullptr, *eMathB1 = nullptr, *ePeB1 = nullptr;
};

} // namespace pktest
