#pragma once

// A small school built the way the editors build one, for the entity tests:
// two grades, two campuses, courses made through the course-name book (with
// an account whose book divides 数学 by grade), classes, teachers, a room and
// the teaching plan.

#include "core/errors.h"
#include "core/signin.h"
#include "entity_oracle.h"
#include "model/entities/exclusions.h"
#include "model/entities/grade.h"
#include "model/entities/groups.h"
#include "model/entities/res.h"
#include "model/plan/elem.h"
#include "task_fixture.h"

#include <QFile>
#include <QJsonDocument>

namespace pktest {

// The sample account, whose book of the school kind divides 数学 by grade.
inline const pk::TSignInPayload &subdividingPayload()
{
    static const pk::TSignInPayload payload = [] {
        QFile f(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"));
        f.open(QIODevice::ReadOnly);
        QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
        QJsonArray books = root.value(QStringLiteral("UcBooks")).toArray();
        for (int i = 0; i < books.size(); ++i) {
            QJsonObject book = books[i].toObject();
            QJsonArray chars = book.value(QStringLiteral("CHARs")).toArray();
            for (int j = 0; j < chars.size(); ++j) {
                QJsonObject ch = chars[j].toObject();
                if (ch.value(QStringLiteral("Uc")).toString() == u"MATH")
                    ch.insert(QStringLiteral("Subdivide"), true);
                chars[j] = ch;
            }
            book.insert(QStringLiteral("CHARs"), chars);
            books[i] = book;
        }
        root.insert(QStringLiteral("UcBooks"), books);
        return pk::readSignInPayload(root);
    }();
    return payload;
}

class School : public ::testing::Test {
protected:
    void TearDown() override
    {
        inst.reset();
        EXPECT_EQ(pk::currentTask(), nullptr);
    }

    // A task of two grades and two campuses with their kind groups.
    void open(const QString &grades = QStringLiteral("高一,高二"), const QString &xiaos = QStringLiteral("东校,西校"))
    {
        QJsonObject jo = taskObject(calenObject(2, 5, 0, 4, 3, 2, {{4, 8}}));
        jo.insert(QStringLiteral("Grades"), grades);
        jo.insert(QStringLiteral("Xiaos"), xiaos);
        jo.insert(QStringLiteral("CSNEnabled"), true);
        addKindGroups(jo);
        inst = pk::TInst::CreateFromJosn(jo);
    }

    pk::TGrade *grade(const char *name) { return pk::TGrade::GetItem(QString::fromUtf8(name)); }
    pk::TXiao *xiao(const char *name) { return pk::TXiao::GetItem(QString::fromUtf8(name)); }

    pk::TBan *ban(const char *name, pk::TGrade *g, pk::TXiao *x)
    {
        pk::TBan *b = pk::TBan::MNT_New(QString::fromUtf8(name));
        b->MNT_年级Change(g);
        b->MNT_校区Change(x);
        return b;
    }

    // An element of the course's subdivision (nullptr: its first one) with
    // `regular` lessons a week in every week.
    pk::TElem *elem(pk::TCourse *course, const QList<pk::TBan *> &bans, const QList<pk::TTeacher *> &teachers,
                    int regular, pk::TCoursub *coursub = nullptr, pk::TRes *room = nullptr)
    {
        pk::TElem::TSeedInfo seed;
        seed.Course = course;
        seed.Coursub = coursub ? coursub : course->FCoursubs.first();
        seed.Bans = bans;
        seed.Teachers = teachers;
        if (room)
            seed.ResNeeds.append({room, qint16(bans.size())});
        for (pk::QType q : pk::AllQTypes)
            seed.课节数[q] = pk::TWTASInt::Create(2, {0});
        seed.课节数[pk::QType::正] = pk::TWTASInt::Create(2, {regular});
        seed.课节数[pk::QType::晚] = pk::TWTASInt::Create(2, {1, 0});
        auto *e = new pk::TElem(seed);
        e->ApplyCountsAsLessons();
        return e;
    }

    // The oracle finds nothing, and the task saved, read back and saved again
    // gives the same object with nothing for the oracle either. Building and
    // tearing down the run-time state (even of a task the validation would
    // refuse) changes nothing that is saved.
    void expectConsistent(const char *step)
    {
        EXPECT_EQ(entityFaults(*inst), QStringList()) << step;
        const QJsonObject saved = inst->SaveToJosn();
        inst->战阵开场();
        inst->战阵收场();
        EXPECT_EQ(jsonDiff(inst->SaveToJosn(), saved), QStringList()) << step << ": after the run-time state";
        try {
            std::unique_ptr<pk::TInst> back = pk::TInst::CreateFromJosn(saved);
            EXPECT_EQ(entityFaults(*back), QStringList()) << step;
            EXPECT_EQ(jsonDiff(back->SaveToJosn(), saved), QStringList()) << step;
        } catch (const pk::Fault &f) {
            ADD_FAILURE() << step << ": the saved task does not read back: " << f.where().toStdString();
        }
        pk::setCurrentTask(inst.get());
    }

    pk::ScopedSignIn signIn{QStringLiteral("tester"), subdividingPayload()};
    std::unique_ptr<pk::TInst> inst;
};

} // namespace pktest
