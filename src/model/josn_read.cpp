/*
 * Turns bad entity data of a task object into TJosnError messages that name where the value stood,
 * what it held and why it was refused, and implements the typed readers of TJosnItem. josnItems
 * splits an array into items that remember their array key and position. The item readers accept
 * absent values with a default and refuse a wrong type through refuse, which formats the place and
 * a shortened value. readingFaultText maps the routine name carried by a lower-level fault to a
 * message for the user.
 */
#include "model/josn_read.h"

#include "core/enums.h"

#include <QJsonDocument>

namespace pk {

namespace {

// A value as it stood in the file, cut short: the message must stay readable
// whatever the file holds.
QString shown(const QJsonValue &v)
{
    // Strings appear as they are, objects and arrays as compact JSON, an absent value as a
    // placeholder and other values through QVariant. Text over 80 characters keeps the first 80
    // and gets an ellipsis.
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
    // The position counts from one, so index 0 reads 第1项. With an empty key, as for a whole array
    // element, the key part is left out.
    QString where = QStringLiteral("\"%1\" 第%2项").arg(arrayKey).arg(index + 1);
    if (!key.isEmpty())
        where += QStringLiteral(" \"%1\"").arg(key);
    throw TJosnError(QStringLiteral("任务数据有误：%1 的值 \"%2\" 不能接受（%3）").arg(where, shown(value), why));
}

// The readers' faults by the routine (or its prefix) that met the value.
struct FaultText {
    const char *where;
    const char16_t *text;
};

const FaultText kFaultTexts[] = {
    {"TTGKHelper.FNSTo", u"教师组类型应为 ALL、ZHUREN、GRADE、COURSE、COURSUB 或 CUSTOM"},
    {"TBGKHelper.FNSTo", u"班级组类型应为 ALL、XIAO、GRADE 或 CUSTOM"},
    {"TXiao.GetItem", u"所指的校区不存在"},
    {"TGrade.GetItem", u"所指的年级不存在"},
    {"TCourse.GetItem", u"所指的科目不存在"},
    {"TCoursub.GetItem", u"所指的科目分型不存在"},
    {"TBan.GetItem", u"所指的班级不存在"},
    {"TTeacher.GetItem", u"所指的教师不存在"},
    {"TTeacher.TryGetItem", u"所指的教师不存在"},
    {"TRes.GetItem", u"所指的场地不存在"},
    {"TElean.GetItem", u"所指的班级不在这一教学计划之中"},
    {"TRuleGate.FNSParse", u"不是这条规则可用的设定：应为空或 ~（自动），或级别符号后接这条规则的方式和数值"},
    {"DGType.FNSTo", kDGTypeFNSRange},
    {"TKexHelper.ParseCHCHAR", u"课性应为 文、理、体 或 趣"},
    {"ETypeHelper.ParseChar", u"标记应为 √、○ 或 ×"},
    {"QTypeHelper.CHCHARTo", u"课型应为 正、补、早 或 晚"},
    {"FNSToWArray", u"应为一个数，或每周一个数以\"|\"隔开"},
    {"TDay.", u"时间应写作 D天序号H节序号，天序号在课表的天数之内"},
    {"THour.", u"时间应写作 D天序号H节序号，节序号在一天的节数之内"},
    {"TDHour.", u"时间应写作 D天序号H节序号，且在课表之内"},
    {"TRG预排", u"预排表的每项应为课表之内的时间加所排的科目，两周的表每周一段以\"|\"隔开"},
    {"TRG日节警戒", u"时间表的每项应为课表之内的时间加 √、○ 或 × 标记，两周的表每周一段以\"|\"隔开"},
    {"TTimapDH.", u"时间范围应为课表之内的时间"},
};

} // namespace

QString readingFaultText(const QString &where)
{
    // Entries are tried in table order and match by prefix, so those ending in a dot cover every
    // routine of that class. A routine matching none gets the generic text below.
    for (const FaultText &f : kFaultTexts)
        if (where.startsWith(QString::fromUtf8(f.where)))
            return QString::fromUtf16(f.text);
    return QStringLiteral("写法不对，不是这一项可以取的值");
}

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
    // JSON null is neither undefined nor Boolean, so it is refused rather than read as false; Text
    // and Obj treat null the same way.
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
    // present is false for an absent key and for a wrong type, but the wrong type never returns.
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
        // An element that is not an object refuses the whole array with its position and no key.
        if (!a.at(i).isObject())
            refuse(key, i, QString(), a.at(i), QStringLiteral("应为对象"));
        items.append(TJosnItem(key, i, a.at(i).toObject()));
    }
    return items;
}

} // namespace pk
