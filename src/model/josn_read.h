#pragma once

#include "core/fault.h"
#include "core/text_utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <utility>

namespace pk {

// A task object whose entity data cannot be taken: the message names the
// array, the item, the key and the value, and why. Raised as a fault, so that
// every caller that stops on a reading fault stops on it too.
class TJosnError : public Fault {
public:
    explicit TJosnError(const QString &message) : Fault(message) {}
};

// What a value that made a reader meet `where` should have been, in the
// user's words: the fault names a routine, never shown to the user.
QString readingFaultText(const QString &where);

// One object of an entity array of the task object, while it is read.
class TJosnItem {
public:
    TJosnItem(const QString &arrayKey, int index, const QJsonObject &jo)
        : FArrayKey(arrayKey), FIndex(index), FJo(jo)
    {
    }

    const QJsonObject &Object() const { return FJo; }
    const QString &ArrayKey() const { return FArrayKey; }
    int Index() const { return FIndex; }
    bool Has(const QString &key) const { return FJo.contains(key); }
    // A text value; an absent key reads as the empty text, a value of another
    // type is refused.
    QString Text(const QString &key) const;
    // A Boolean; absent reads false.
    bool Bool(const QString &key) const;
    // An object; `present` tells whether the key holds one (absent: an empty
    // object). Another type is refused.
    QJsonObject Obj(const QString &key, bool &present) const;

    // Refuses the item because of the value under `key`.
    [[noreturn]] void Refuse(const QString &key, const QString &why) const;

    // Runs f, which reads the value under `key`; a fault or conversion error
    // inside becomes a refusal naming the key and the value.
    template <typename F>
    decltype(auto) Read(const QString &key, F &&f) const
    {
        try {
            return std::forward<F>(f)();
        } catch (const TJosnError &) {
            throw;
        } catch (const Fault &e) {
            Refuse(key, readingFaultText(e.where()));
        } catch (const ConvertError &) {
            Refuse(key, QStringLiteral("应为整数"));
        }
    }

private:
    QString FArrayKey;
    int FIndex;
    QJsonObject FJo;
};

// Refuses the array under `arrayKey` as a whole.
[[noreturn]] void refuseJosnArray(const QString &arrayKey, const QString &why);

// Refuses a setting of the task object: the value under `key`, or under
// `subKey` of the object under `key` when one is given.
[[noreturn]] void refuseJosnSetting(const QString &key, const QString &subKey, const QJsonValue &value,
                                    const QString &why);

// The items of the task object's array under `key`: absent gives none,
// anything but an array of objects is refused.
QList<TJosnItem> josnItems(const QJsonObject &jo, const QString &key);

} // namespace pk
