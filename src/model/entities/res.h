#pragma once

#include "core/chain.h"
#include "core/calen_arrays.h"
#include "core/enums.h"
#include "core/rule_gate.h"
#include "model/object.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>

namespace pk {

struct TError2;
class TElem;
class TPatt;
class TParket;
class TResDHour;
class TResWDHour;
class TResHour;
class TResWHour;
class TRG日节警戒表;
class TJosnItem;

// A room or other shared resource (场地): its capacity setting (how many
// lessons may use it at one time), its not-scheduled table and its timetable
// cells. Room names are unique among rooms only.
class TRes : public TObject {
public:
    struct TSeedInfo {
        QString Name;
        QString KJMSpecified;
        DGType Importance;
        TRuleGate RG容量上限;

        static TSeedInfo CreateDefault(const QString &name);
        // Reads one object of "Reses"; a bad or taken name, a bad importance
        // or capacity text refuses the item.
        static TSeedInfo CreateFromJosn(const TJosnItem &item);
    };

    // A name taken raises "TRes.Create" before anything is made.
    explicit TRes(const TSeedInfo &seed);
    explicit TRes(const QString &name) : TRes(TSeedInfo::CreateDefault(name)) {}
    ~TRes() override;

    // Raises "TRes.GetItem" for a name that no room has.
    static TRes *GetItem(const QString &vName);
    static bool FindItem(const QString &resName, TRes *&aItem);
    static void CreateItemsFromJosn(const QJsonObject &joInst);
    static QJsonArray WriteItemsToJosnArray();
    // The room's period cells in the task's dictionaries; nullptr: the cells
    // of lessons without a room.
    static void ConstructRellEleans(TRes *res);
    static void DestructRellEleans(TRes *res);

    static bool UISCheck_Name(const QString &rewritedUIS, TError2 &err);
    static bool MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err);
    static bool MNTCheckBefore_Del(TRes *res, TError2 &err);
    static TRes *MNT_New(const QString &name);
    static void MNT_Del(TRes *res);

    const QString &Name() const { return FName; }
    int Index() const;
    QString KJM() const;
    bool KJMAuto() const { return FKJMSpecified.isEmpty(); }
    const QList<TResHour *> &HArray_Rell() const;
    const QList<QList<TResWHour *>> &WAHArray_Rean() const;

    // Element bookkeeping; the element's other hooks mean nothing to a room.
    void AddElem(TElem *elem) { FElems.append(elem); }
    void RemoveElem(TElem *elem) { FElems.removeOne(elem); }

    bool MNTCheckBefore_Rename(const QString &name2, TError2 &err) const;
    void MNT_Rename(const QString &name2);
    void MNT_ReKJMSpecified(const QString &valueAfter);
    void MNT_ImportanceChange(const DGType &value);
    void MNT_不排DHSet(int d, int h, EType value);
    // The capacity: off, a limit (switching it on softly), or its level.
    // Each answers whether it changed anything.
    bool MNT_资源容量上限G();
    bool MNT_资源容量上限Set(int n);
    bool MNT_资源容量上限YR(EType yr);
    void MNT_MoveForward();
    void MNT_MoveBackward();

    bool CheckInArray(const QList<TRes *> &ary) const { return ary.contains(const_cast<TRes *>(this)); }
    // Appends each class, then each teacher, of every element, once.
    void GetKithObjs(QList<TObject *> &items) const;
    QList<TParket *> GetWaitingParkets() const;

    QString FName;
    QString FKJMSpecified;
    TRuleGate FRG容量上限;
    std::unique_ptr<TRG日节警戒表> FRG不排表;
    DGType FImportance;
    CalArray<TResWDHour *, 3> FArrayWDHours;
    CalArray<TResDHour *, 2> FArrayDHours;
    QList<TElem *> FElems;
    TQArray<TChain<TPatt>> FPatts;
    TChain<TParket> FParkets;
};

} // namespace pk
