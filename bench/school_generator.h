#pragma once

// Generated schools for the benchmarks: realistic sizes (24, 36, 60 classes)
// built the way the editors build a school, with the lessons waiting.
//
//   GeneratedSchool school(60);
//   school.inst->战阵开场();
//
// Three grades of equal size on one campus; per class 12 courses and 35
// regular lessons a week in a 5 × 8 week (two evening periods besides), 语文
// and 数学 with a double block and 语文, 数学 and 英语 main subjects. Each
// main-subject teacher takes two classes of a grade, each other teacher up to
// five; 体育 meets in one of two fields. Grade groups bar Friday's last
// periods, and a class group pre-sets the first period of Monday.

#include "core/errors.h"
#include "core/signin.h"
#include "model/entities/ban.h"
#include "model/entities/course.h"
#include "model/entities/coursub.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/entities/teacher.h"
#include "model/inst.h"
#include "model/plan/elem.h"
#include "model/tables/preset_table.h"
#include "model/tables/warning_table.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace pkbench {

struct GeneratedSchool {
    explicit GeneratedSchool(int classes)
        : signIn(QStringLiteral("bench"),
                 pk::readSignInPayloadFile(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json")))
    {
        build(classes);
    }
    ~GeneratedSchool() { inst.reset(); }
    GeneratedSchool(const GeneratedSchool &) = delete;
    GeneratedSchool &operator=(const GeneratedSchool &) = delete;

    pk::ScopedSignIn signIn;
    std::unique_ptr<pk::TInst> inst;

private:
    struct CourseRow {
        const char *name;
        int regular;
        int doubles;
        bool main;
        int classesPerTeacher;
    };

    static QJsonObject taskObject()
    {
        QStringList rows;
        for (int d = 0; d < 5; ++d)
            rows.append(QStringLiteral("1111111111"));
        const QJsonObject calen{
            {QStringLiteral("NXH"), 1},
            {QStringLiteral("天数"), 5},
            {QStringLiteral("早节数"), 0},
            {QStringLiteral("上午节数"), 4},
            {QStringLiteral("下午节数"), 4},
            {QStringLiteral("晚节数"), 2},
            {QStringLiteral("上午补课日次"), QStringLiteral("00000")},
            {QStringLiteral("下午补课日次"), QStringLiteral("00000")},
            {QStringLiteral("作息时间"), rows.join(u',')},
        };
        const auto group = [](const char *kind, const QString &parm = QString()) {
            QJsonObject g{{QStringLiteral("NameSpecified"), QString()},
                          {QStringLiteral("GroupKind"), QString::fromUtf8(kind)}};
            if (!parm.isNull())
                g.insert(QStringLiteral("GKPARM"), parm);
            return g;
        };
        QJsonArray banGroups{group("ALL"), group("XIAO", QStringLiteral("本部"))};
        QJsonArray teacherGroups{group("ALL"), group("ZHUREN")};
        for (const char *g : {"高一", "高二", "高三"}) {
            banGroups.append(group("GRADE", QString::fromUtf8(g)));
            teacherGroups.append(group("GRADE", QString::fromUtf8(g)));
        }
        return QJsonObject{
            {QStringLiteral("SchoolKind"), QStringLiteral("高中")},
            {QStringLiteral("Calen"), calen},
            {QStringLiteral("常规节连模式"), QStringLiteral("12")},
            {QStringLiteral("多节连课Enabled"), pk::TInst::LLLEnabledToText()},
            {QStringLiteral("Grades"), QStringLiteral("高一,高二,高三")},
            {QStringLiteral("Xiaos"), QStringLiteral("本部")},
            {QStringLiteral("BanGroups"), banGroups},
            {QStringLiteral("TeacherGroups"), teacherGroups},
        };
    }

    void build(int classes)
    {
        static const CourseRow rows[] = {
            {"语文", 6, 1, true, 2}, {"数学", 6, 1, true, 2}, {"英语", 5, 0, true, 2}, {"物理", 3, 0, false, 4},
            {"化学", 3, 0, false, 4}, {"生物", 2, 0, false, 5}, {"历史", 2, 0, false, 5}, {"地理", 2, 0, false, 5},
            {"政治", 2, 0, false, 5}, {"体育", 2, 0, false, 5}, {"音乐", 1, 0, false, 5}, {"美术", 1, 0, false, 5},
        };
        inst = pk::TInst::CreateFromJosn(taskObject());
        const QStringList grades{QStringLiteral("高一"), QStringLiteral("高二"), QStringLiteral("高三")};
        pk::TXiao *xiao = pk::TXiao::GetItem(QStringLiteral("本部"));
        QList<pk::TRes *> fields{pk::TRes::MNT_New(QStringLiteral("东操场")), pk::TRes::MNT_New(QStringLiteral("西操场"))};

        QList<pk::TCourse *> courses;
        for (const CourseRow &row : rows) {
            pk::TCourse *c = pk::TCourse::MNT_New(QString::fromUtf8(row.name));
            for (pk::TCoursub *s : c->FCoursubs)
                if (s->FLPE != row.main)
                    c->MNT_LPEChange(s, row.main);
            courses.append(c);
        }
        const int perGrade = (classes + 2) / 3;
        int teacherNo = 0;
        for (int g = 0; g < grades.size(); ++g) {
            pk::TGrade *grade = pk::TGrade::GetItem(grades[g]);
            QList<pk::TBan *> bans;
            for (int i = 0; i < perGrade && g * perGrade + i < classes; ++i) {
                pk::TBan *b = pk::TBan::MNT_New(grades[g] + QStringLiteral("%1班").arg(i + 1));
                b->MNT_年级Change(grade);
                b->MNT_校区Change(xiao);
                bans.append(b);
            }
            for (int c = 0; c < courses.size(); ++c) {
                const CourseRow &row = rows[c];
                pk::TCoursub *coursub = subdivisionOf(courses[c], grade);
                pk::TTeacher *teacher = nullptr;
                for (int i = 0; i < bans.size(); ++i) {
                    if (i % row.classesPerTeacher == 0)
                        teacher = pk::TTeacher::MNT_New(QStringLiteral("师%1").arg(++teacherNo));
                    pk::TElem::TSeedInfo seed = pk::TElem::TSeedInfo::CreateEmpty(courses[c], coursub, {bans[i]});
                    seed.Teachers = {teacher};
                    seed.课节数[pk::QType::正] = pk::TWTASInt::Create(1, {row.regular});
                    seed.课多节连数[pk::QType::正][2] = pk::TWTASInt::Create(1, {row.doubles});
                    if (QString::fromUtf8(row.name) == u"体育")
                        seed.ResNeeds.append({fields[i % 2], 1});
                    (new pk::TElem(seed))->ApplyCountsAsLessons();
                }
            }
            // The grade's afternoons end early on Friday; its first class
            // meets its head teacher's course first on Monday.
            pk::TBanGroup *group = grade->FBanGroup;
            for (int h = 6; h < 10; ++h)
                group->MNT_组设不排DHSet(4, h, pk::EType::R);
            if (!bans.isEmpty())
                bans.first()->FRG个设预排表->WDHSet(0, 0, 0, courses.first(), {});
        }
        for (pk::TTeacher *t : inst->FTeachers)
            t->FRG单日课数上限.SetZidong();
    }

    // The course's subdivision for the grade: its own when the course is
    // divided by grade, else the first.
    static pk::TCoursub *subdivisionOf(pk::TCourse *course, pk::TGrade *grade)
    {
        if (pk::TCoursub *own = course->FExts_Coursub.value(grade->FName))
            return own;
        return course->FCoursubs.first();
    }
};

} // namespace pkbench
