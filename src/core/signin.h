#pragma once

#include "core/school_kind.h"

#include <QByteArray>
#include <QChar>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <memory>

namespace pk {

class TUcBook;
class TUcBooks;

// Brand texts and pages of the account.
struct TBrandInfo {
    QString NameCH;
    QString NameEN;
    QString PageHome;
    QString PageWelcome;
    QString PageHelp;
    QString PageFenban;
    QString Producer;
    QString ServiceCall;
    QString ServiceQQ;

    static TBrandInfo CreateFromJosn(const QJsonObject &o);
};

// The signed-in account's record.
struct TClientUser {
    QString UserKind;
    QString Region;
    QString School;
    TBrandInfo BrandInfo;
    bool ImmedAutoPKAfterNewTask = false;
    QChar 存储位置 = u'地';     // archive listing: '地' local, '网' cloud, '☉' both
    QChar 默认存储位置 = u'地'; // place the new-task wizard proposes: '地' or '网'
    bool 输出班级总表含教师 = false;
    bool 输出班级分表含教师 = false;
    std::array<TSchoolKindAbout, kSchoolKindCount> SchoolKindAbouts;

    // Descriptive texts and flags may be absent (empty, false); the listing
    // places and the five school-kind objects must be there. Raises
    // PayloadError naming the key at fault.
    static TClientUser CreateFromJosn(const QJsonObject &o);

    const TSchoolKindAbout &SchoolKindAbout(TSchoolKind kind) const
    {
        return SchoolKindAbouts[size_t(kind)];
    }
    // Every school kind is enabled for every account.
    QList<TSchoolKind> QueryEnabledSchoolKinds() const;
    bool CheckSchoolKindEnabled(TSchoolKind kind) const;
    bool CheckSchoolKindNEO(TSchoolKind &kind) const;
    // The administrator kind "qorel", compared without ASCII case.
    bool IsAdministrator() const;
};

// What a sign-in payload carries.
struct TSignInPayload {
    TClientUser ClientUser;
    std::shared_ptr<const TUcBooks> UcBooks;
};

// Reads and checks a whole payload: the account record, the books, and that
// every book a school kind names exists, every rule's character exists and
// every book has its "unknown" character. A bad value is refused naming its
// key and what it may hold; an internal fault on the way becomes a
// PayloadError too, so the caller has one error to show.
TSignInPayload readSignInPayload(const QJsonObject &root);
TSignInPayload readSignInPayloadJson(const QByteArray &utf8Json);
TSignInPayload readSignInPayloadFile(const QString &path);
// The shipped sample payload (data/signin-payload.json): beside the
// executable first, then in the source tree; empty when neither exists.
QString defaultSignInPayloadPath();

// The process-wide sign-in state, set by start-up (client IP and city) and by
// the sign-in; read everywhere below the shell.
struct TSignInState {
    QString UserCode;
    QString Password;
    QString ClientIPCity;
    TClientUser ClientUser;
    std::shared_ptr<const TUcBooks> UcBooks;

    bool SignedIn() const { return !UserCode.isEmpty(); }
};

const TSignInState &signInState();
void setSignInState(TSignInState state);
void setClientIPCity(const QString &ipCity);
// Stores a successful sign-in: the codes and the payload's records.
void signIn(const QString &userCode, const QString &password, const TSignInPayload &payload);
// Back to signed out; the client IP and city stay.
void signOut();

// The course-name book the signed-in account gives a school kind; nullptr
// when no books are held or the kind's book is not among them.
const TUcBook *UcBookOfSchoolKind(TSchoolKind kind);

// Sets the sign-in state for one scope (tests, the command-line tool) and
// restores the previous state after.
class ScopedSignIn {
public:
    explicit ScopedSignIn(TSignInState state);
    // Signed in as userCode with the given payload.
    ScopedSignIn(const QString &userCode, const TSignInPayload &payload);
    ~ScopedSignIn();
    ScopedSignIn(const ScopedSignIn &) = delete;
    ScopedSignIn &operator=(const ScopedSignIn &) = delete;

private:
    TSignInState m_previous;
};

} // namespace pk
