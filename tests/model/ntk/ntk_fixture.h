#pragma once

#include "core/calendar.h"
#include "core/signin.h"
#include "model/ntk/ntk.h"

#include "../task_fixture.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <memory>

namespace pktest {

// The sample account with the named characters of the 中小学 book made
// subdividable (the sample has none), so that subdivisions can be decided.
inline pk::TSignInPayload payloadWithSubdivided(const QStringList &ucs)
{
    QFile f(QStringLiteral(PAIKE_SOURCE_DIR "/data/signin-payload.json"));
    f.open(QIODevice::ReadOnly);
    QJsonObject root = QJsonDocument::fromJson(f.readAll()).object();
    QJsonArray books = root.value(QStringLiteral("UcBooks")).toArray();
    for (qsizetype b = 0; b < books.size(); ++b) {
        QJsonObject book = books[b].toObject();
        QJsonArray chars = book.value(QStringLiteral("CHARs")).toArray();
        for (qsizetype c = 0; c < chars.size(); ++c) {
            QJsonObject ch = chars[c].toObject();
            if (ucs.contains(ch.value(QStringLiteral("Uc")).toString()))
                ch.insert(QStringLiteral("Subdivide"), true);
            chars[c] = ch;
        }
        book.insert(QStringLiteral("CHARs"), chars);
        books[b] = book;
    }
    root.insert(QStringLiteral("UcBooks"), books);
    return pk::readSignInPayload(root);
}

// The calendar choices a model is made with.
struct ModelCalendar {
    int weeks = 1;       // 2: an odd/even cycle
    int days = 7;
    int m = 0, a = 4, p = 3, n = 0;
    int restLastDays = 2; // the last days wholly at rest
};

// A model of the 高中 kind with its calendar record completed as the wizard
// completes it.
inline std::unique_ptr<pk::TNTKO> makeModel(const ModelCalendar &cal = {},
                                            pk::T常规节连模式 mode = pk::T常规节连模式::jlnm11)
{
    using namespace pk;
    const int nxh = cal.weeks;
    auto model = std::make_unique<TNTKO>(cal.weeks, cal.days, TDay::GetIDArray_Default(nxh, cal.days),
                                         TDay::GetTitleArray_Default(nxh, cal.days));
    model->SchoolKind = TSchoolKind::高中;
    TTimaking &t = model->Timaking;
    t.Decide一天节数MAPN(cal.m, cal.a, cal.p, cal.n);
    TDArray<TAPArray<bool>> noMakeUp({cal.days});
    t.DecideDAP正补表By补课日次(noMakeUp);
    QList<TDH> rest;
    const int hours = cal.m + cal.a + cal.p + cal.n;
    for (int d = cal.days - cal.restLastDays; d < cal.days; ++d)
        for (int h = 0; h < hours; ++h)
            rest.append(TDH::Create(d, h));
    t.DecideDH作息表By公休时间(rest);
    t.Decide大间(TArrayEx<std::int8_t>());
    t.Decide好节次(TArrayEx<std::int8_t>());
    t.Decide最好节次(TArrayEx<std::int8_t>());
    model->Decide常规节连模式(mode);
    return model;
}

// Signed in with the sample account, or one with subdividable courses; no
// model and no task left behind.
class NtkTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_EQ(pk::CurrentNTKO(), nullptr);
        EXPECT_EQ(pk::currentTask(), nullptr);
    }

    pk::ScopedSignIn signIn{QStringLiteral("tester"), payloadWithSubdivided({QStringLiteral("PHY")})};
};

} // namespace pktest
