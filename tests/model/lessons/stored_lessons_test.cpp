// Reading a task whose stored timetable does not hold every lesson of the
// plan: missing lessons wait without a word (a new task has none placed),
// stored lessons beyond the plan are dropped with a note.

#include "lesson_fixture.h"

#include "model/josn_read.h"

#include <QJsonArray>

using namespace pk;
using namespace pktest;

namespace {

// saved() opens the task in the fixture's inst and leaves it open, so each case can make it
// current again after reading.
class StoredLessons : public LessonTest {
protected:
    // 一班 语文 with three regular lessons a week, one placed and locked.
    QJsonObject saved()
    {
        open(oneWeekCalen(), {QStringLiteral("语文")}, {QStringLiteral("一班")});
        TElem *e = elem("语文", ban("一班"), weekly({3}));
        TParket *p = well(e)->FParkets.first();
        p->PutOn(dh(1, 2));
        p->Fix();
        // The JSON of the whole task, with one lesson placed and locked and two waiting.
        return inst->SaveToJosn();
    }

    struct Read {
        std::unique_ptr<TInst> task;
        std::vector<RecordingNotifier::Message> messages;
    };
    // The notifier records only during CreateFromJosn; its messages are copied into the result
    // before it goes out of scope.
    static Read read(const QJsonObject &jo)
    {
        RecordingNotifier told;
        ScopedNotifier scope(&told);
        Read r{TInst::CreateFromJosn(jo), {}};
        r.messages = told.messages;
        return r;
    }
};

} // namespace

TEST_F(StoredLessons, MissingLessonsWaitQuietlyAndSurplusOnesAreDroppedWithANote)
{
    const QJsonObject jo = saved();
    ASSERT_EQ(jo.value(QStringLiteral("Patts")).toArray().size(), 1);
    const QJsonObject stored = jo.value(QStringLiteral("Patts")).toArray().first().toObject();
    // Three comma-separated entries, one per planned lesson: the placed, locked one first, then
    // two waiting ones.
    ASSERT_EQ(stored.value(QStringLiteral("Parkets")).toString(), QStringLiteral("&102,~,~"));

    // A copy of the task whose only stored pattern carries the given lessons string.
    const auto withParkets = [&](const QString &parkets) {
        QJsonObject patt = stored;
        patt.insert(QStringLiteral("Parkets"), parkets);
        QJsonObject changed = jo;
        changed.insert(QStringLiteral("Patts"), QJsonArray{patt});
        return changed;
    };
    QJsonObject none = jo;
    none.insert(QStringLiteral("Patts"), QJsonArray());
    QJsonObject absent = jo;
    absent.remove(QStringLiteral("Patts"));

    struct Case {
        const char *name;
        QJsonObject task;
        int placed;
        bool noted;
    };
    // Fewer stored lessons than planned leave the rest waiting with no note; one more than planned
    // is dropped with one message and one read note, and the placed lesson stays placed in every
    // case that stores it.
    const Case cases[] = {
        {"as saved", jo, 1, false},
        {"no stored lessons", none, 0, false},
        {"no \"Patts\" key", absent, 0, false},
        {"one lesson short", withParkets(QStringLiteral("&102,~")), 1, false},
        {"one lesson more", withParkets(QStringLiteral("&102,~,~,~")), 1, true},
    };
    for (const Case &c : cases) {
        Read r = read(c.task);
        TElem *e = r.task->FElems.first();
        // The plan decides the count: three lessons, whatever was stored.
        EXPECT_EQ(well(e)->FParkets.size(), 3) << c.name;
        EXPECT_EQ(well(e)->FSettledParkets.size(), c.placed) << c.name;
        EXPECT_EQ(r.task->FParkets.size(), 3) << c.name;
        EXPECT_EQ(allFaults(*r.task), QStringList()) << c.name;
        EXPECT_EQ(r.messages.size(), c.noted ? 1u : 0u) << c.name;
        EXPECT_EQ(r.task->FReadNotes.size(), c.noted ? 1 : 0) << c.name;
        if (c.noted) {
            EXPECT_TRUE(r.task->FReadNotes.first().contains(QStringLiteral("多于教学计划"))) << c.name;
        }
        r.task.reset();
        // The fixture's task becomes current again before the next case reads.
        setCurrentTask(inst.get());
    }
}

// A "Patts" refused after lessons were placed frees the partly read task
// (the sanitizer build sees any leak or dangling link).
TEST_F(StoredLessons, ReadingRefusedHalfWayThroughTheTimetableFreesWhatItBuilt)
{
    // Each case appends a faulty second entry after the good first one, so the read fails after
    // lessons were already placed.
    const QJsonObject jo = saved();
    const QJsonObject stored = jo.value(QStringLiteral("Patts")).toArray().first().toObject();
    const auto entry = [](const char *def, const char *parkets) {
        return QJsonObject{{QStringLiteral("Q"), QStringLiteral("正")},
                           {QStringLiteral("def"), QString::fromUtf8(def)},
                           {QStringLiteral("Parkets"), QString::fromUtf8(parkets)}};
    };
    const struct {
        QJsonObject second;
        const char *named;
    } cases[] = {
        {entry("7-1", "~"), "\"Patts\" 第2项 \"def\""},
        {entry("0-2", "~203,x"), "\"Patts\" 第2项 \"Parkets\""},
        {entry("(0-0,0-0)", "~"), "\"Patts\" 第2项 \"def\""},
    };
    for (const auto &c : cases) {
        QJsonObject broken = jo;
        broken.insert(QStringLiteral("Patts"), QJsonArray{stored, c.second});
        try {
            std::unique_ptr<TInst> back = TInst::CreateFromJosn(broken);
            // Reaching this line means the broken task was read, which fails the case.
            ADD_FAILURE() << c.named << ": read";
        } catch (const TJosnError &e) {
            // where() must name the second item of "Patts" and the field that was refused.
            EXPECT_TRUE(e.where().contains(QString::fromUtf8(c.named))) << e.where().toStdString();
        }
        setCurrentTask(inst.get());
        // The fixture's task must show no faults after the failed read.
        EXPECT_EQ(allFaults(*inst), QStringList()) << c.named;
    }
}
