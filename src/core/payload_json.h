#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <stdexcept>

namespace pk {

// A sign-in payload that cannot be used: a key missing or of the wrong type,
// a repeated name, a book rule naming no character. The message is shown to
// the user as it is.
class PayloadError : public std::runtime_error {
public:
    explicit PayloadError(const QString &message);
    QString message() const { return m_message; }

private:
    QString m_message;
};

// Strict readers of the payload's objects: `where` names the object in the
// message ("ClientUser.高中").
namespace payload {

QJsonValue required(const QJsonObject &o, const QString &key, const QString &where);
QString text(const QJsonObject &o, const QString &key, const QString &where);
double number(const QJsonObject &o, const QString &key, const QString &where);
// A weight or conversion rate kept as a 32-bit float: one the float cannot
// hold, or a negative one, is an error, as in a task.
float weightNumber(const QJsonObject &o, const QString &key, const QString &where);
bool boolean(const QJsonObject &o, const QString &key, const QString &where);
QJsonObject object(const QJsonObject &o, const QString &key, const QString &where);
QJsonArray array(const QJsonObject &o, const QString &key, const QString &where);
// An array item that must be an object.
QJsonObject item(const QJsonValue &v, const QString &where);
// A value from the payload as a message shows it: cut short past 80
// characters, never inside one, so that the message stays readable
// whatever the value holds.
QString shownValue(const QString &value);
// A code or grade the key cannot hold: names the key, the value as it stood
// and what the key may hold (`allowed`, "应为 11、12 或 22"), as a task's
// refusals do.
[[noreturn]] void refuseValue(const QString &where, const QString &key, const QString &value,
                              const QString &allowed);

// Lenient forms for the account's descriptive fields: absent gives empty or
// false, a value of another type is still an error.
QString optionalText(const QJsonObject &o, const QString &key, const QString &where);
bool optionalBoolean(const QJsonObject &o, const QString &key, const QString &where);

} // namespace payload

} // namespace pk
