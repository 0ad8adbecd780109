/*
 * Strict JSON field readers for the sign-in payload. Each reader looks up a key, treats missing,
 * undefined and null alike as absent, checks the JSON type, and throws PayloadError with a message
 * naming the dotted path where.key. required is the shared first step of every typed reader. The
 * optional readers instead turn absence into empty or false, but still refuse a value of the wrong
 * type.
 */
#include "core/payload_json.h"

#include <QTextBoundaryFinder>
#include <algorithm>

#include "core/numeric.h"

namespace pk {

// Keeps the QString as given for message(); what() carries its std::string conversion.
PayloadError::PayloadError(const QString &message)
    : std::runtime_error(message.toStdString()), m_message(message)
{
}

namespace payload {

namespace {

QString path(const QString &where, const QString &key)
{
    // An empty where gives the bare key, so top-level keys show no leading dot: where "ClientUser"
    // and key "x" give "ClientUser.x".
    return where.isEmpty() ? key : where + u'.' + key;
}

[[noreturn]] void wrongType(const QString &where, const QString &key)
{
    throw PayloadError(QStringLiteral("登录数据有误：“%1”的值类型不对").arg(path(where, key)));
}

} // namespace

QJsonValue required(const QJsonObject &o, const QString &key, const QString &where)
{
    const auto it = o.constFind(key);
    if (it == o.constEnd() || it->isUndefined() || it->isNull())
        throw PayloadError(QStringLiteral("登录数据有误：缺少“%1”").arg(path(where, key)));
    return *it;
}

QString text(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = required(o, key, where);
    if (!v.isString())
        wrongType(where, key);
    return v.toString();
}

double number(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = required(o, key, where);
    // isDouble holds for every JSON number, integral or not.
    if (!v.isDouble())
        wrongType(where, key);
    return v.toDouble();
}

float weightNumber(const QJsonObject &o, const QString &key, const QString &where)
{
    // An empty result from weightFloat is the out-of-range case; the message then adds
    // kWeightRange as the permitted range.
    const std::optional<float> f = weightFloat(number(o, key, where));
    if (!f)
        throw PayloadError(QStringLiteral("登录数据有误：“%1”的值超出范围（%2）")
                               .arg(path(where, key), QString::fromUtf16(kWeightRange)));
    return *f;
}

bool boolean(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = required(o, key, where);
    if (!v.isBool())
        wrongType(where, key);
    return v.toBool();
}

QJsonObject object(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = required(o, key, where);
    if (!v.isObject())
        wrongType(where, key);
    return v.toObject();
}

QJsonArray array(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = required(o, key, where);
    if (!v.isArray())
        wrongType(where, key);
    return v.toArray();
}

QJsonObject item(const QJsonValue &v, const QString &where)
{
    if (!v.isObject())
        throw PayloadError(QStringLiteral("登录数据有误：“%1”的值类型不对").arg(where));
    return v.toObject();
}

QString shownValue(const QString &value)
{
    constexpr int kShown = 80;
    // Counts UTF-16 units, not user-visible characters.
    if (value.size() <= kShown)
        return value;
    // Back to the start of the character the cut falls in: a surrogate pair
    // or a letter with its marks stays whole or goes whole.
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, value);
    characters.setPosition(kShown);
    // If unit 80 lies inside a grapheme, the cut moves back to that grapheme's start: with a
    // surrogate pair at units 79 and 80, 79 units are kept. The max guards against the -1 that
    // toPreviousBoundary gives when no earlier boundary exists.
    const qsizetype end = characters.isAtBoundary() ? kShown : characters.toPreviousBoundary();
    return value.left(std::max<qsizetype>(end, 0)) + QStringLiteral("…");
}

void refuseValue(const QString &where, const QString &key, const QString &value, const QString &allowed)
{
    throw PayloadError(QStringLiteral("登录数据有误：“%1”的值“%2”不能接受（%3）")
                           .arg(path(where, key), shownValue(value), allowed));
}

QString optionalText(const QJsonObject &o, const QString &key, const QString &where)
{
    // value() gives undefined for a missing key, so absent and null both lead to the empty result.
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return QString();
    if (!v.isString())
        wrongType(where, key);
    return v.toString();
}

bool optionalBoolean(const QJsonObject &o, const QString &key, const QString &where)
{
    const QJsonValue v = o.value(key);
    if (v.isUndefined() || v.isNull())
        return false;
    if (!v.isBool())
        wrongType(where, key);
    return v.toBool();
}

} // namespace payload

} // namespace pk
