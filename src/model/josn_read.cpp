#include "model/josn_read.h"

#include <QJsonDocument>

namespace pk {

namespace {

// A value as it stood in the file, cut short: the message must stay readable
// whatever the file holds.
QString shown(const QJsonValue &v)
{
    QString text;
    if (v.isString())
        text = v.toString();
    else if (v.isUndefined())
        text = QStringLiteral("(无)");
    else if (v.isObject())
        text = QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    else if (v.isArray())
        text = QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    else
        text = v.toVariant().toString();
    const int limit = 80;
    if (text.size() > limit)
        text = text.left(limit) + QStringLiteral("…");
    return text;
}

[[noreturn]] void refuse(const QString &arrayKey, int index, const QString &key, const QJsonValue &value,
                         const QString &why)
{
    QString where = QStringLiteral("\"%1\" 第%2项").arg(arrayKey).arg(index + 1);
    if (!key.isEmpty())
        where += QStringLiteral(" \"%1\"").arg(key);
    throw TJosnError(QStringLiteral("任务数据有误：%1 的值 \"%2\" 不能接受（%3）").arg(where, shown(value), why));
}

} // namespace

QString TJosnItem::Text(const QString &key) const
{
    const QJsonValue v = FJo.value(key);
    if (v.isUndefined())
        return QString();
    if (!v.isString())
        Refuse(key, QStringLiteral("应为文本"));
    return v.toString();
}

bool TJosnItem::Bool(const QString &key) const
{
    const QJsonValue v = FJo.value(key);
    if (v.isUndefined())
        return false;
    if (!v.isBool())
        Refuse(key, QStringLiteral("应为 true 或 false"));
    return v.toBool();
}

QJsonObject TJosnItem::Obj(const QString &key, bool &present) const
{
    const QJsonValue v = FJo.value(key);
    present = v.isObject();
    if (!v.isUndefined() && !present)
        Refuse(key, QStringLiteral("应为对象"));
    return v.toObject();
}

void TJosnItem::Refuse(const QString &key, const QString &why) const
{
    refuse(FArrayKey, FIndex, key, FJo.value(key), why);
}

void refuseJosnArray(const QString &arrayKey, const QString &why)
{
    throw TJosnError(QStringLiteral("任务数据有误：\"%1\" %2").arg(arrayKey, why));
}

void refuseJosnSetting(const QString &key, const QString &subKey, const QJsonValue &value, const QString &why)
{
    QString where = QStringLiteral("\"%1\"").arg(key);
    if (!subKey.isEmpty())
        where += QStringLiteral(" \"%1\"").arg(subKey);
    throw TJosnError(QStringLiteral("任务数据有误：%1 的值 \"%2\" 不能接受（%3）").arg(where, shown(value), why));
}

QList<TJosnItem> josnItems(const QJsonObject &jo, const QString &key)
{
    const QJsonValue v = jo.value(key);
    QList<TJosnItem> items;
    if (v.isUndefined())
        return items;
    // A list holding something else would be written back empty.
    if (!v.isArray())
        refuseJosnArray(key, QStringLiteral("应为数组"));
    const QJsonArray a = v.toArray();
    for (int i = 0; i < a.size(); ++i) {
        if (!a.at(i).isObject())
            refuse(key, i, QString(), a.at(i), QStringLiteral("应为对象"));
        items.append(TJosnItem(key, i, a.at(i).toObject()));
    }
    return items;
}

} // namespace pk
