/*
 * Manages rooms in the current task. A seed comes from defaults or from one JSON item. The
 * constructor copies the seed, builds the cells and only then adds the room to the task's list and
 * name dictionary; the destructor removes it and frees the cells. Each MNTCheckBefore_ check is
 * meant to run before its MNT_ operation, and those operations keep the name dictionary in step.
 * JSON is read in file order and written in list order.
 */
#include "model/entities/res.h"

#include "core/calendar.h"
#include "core/errors.h"
#include "core/notifier.h"
#include "core/text_utils.h"
#include "model/lessons/cells.h"
#include "model/lessons/parket.h"
#include "model/rules/rules.h"
#include "model/entities/ban.h"
#include "model/entities/entity_support.h"
#include "model/entities/names.h"
#include "model/entities/teacher.h"
#include "model/josn_read.h"
#include "model/plan/elem.h"
#include "model/registry.h"
#include "model/tables/warning_table.h"

namespace pk {

namespace {

// One message covers every shape fault, whether that is a bad character, an excess width or an
// empty name.
const QString kBadName = QStringLiteral("场地名称") + QStringLiteral("不得包含中英文及数字之外的非法字符，且须尽量简短！");
const QString kTaken = QStringLiteral("场地名称不得与其他场地重复！");

} // namespace

// ---- seed

TRes::TSeedInfo TRes::TSeedInfo::CreateDefault(const QString &name)
{
    TSeedInfo s;
    s.Name = name;
    s.Importance.Set中();
    s.RG容量上限 = TRuleGate::CreateGreen();
    return s;
}

TRes::TSeedInfo TRes::TSeedInfo::CreateFromJosn(const TJosnItem &item)
{
    TSeedInfo s;
    const QString nameKey = QStringLiteral("Name");
    s.Name = item.Text(nameKey);
    TError2 err;
    // Shape and uniqueness are checked separately, each with its own message. The lookup sees
    // every room already registered, including those made earlier in the same load.
    if (!UISCheck_Name(s.Name, err))
        item.Refuse(nameKey, err.Keynote);
    TRes *other = nullptr;
    if (FindItem(s.Name, other))
        item.Refuse(nameKey, kTaken);
    s.KJMSpecified = item.Text(QStringLiteral("KJMSpecified"));
    const QString importance = QStringLiteral("Importance");
    // Each field is parsed through item.Read under its own key, so the parse is tied to that key
    // of the item.
    item.Read(importance, [&] { s.Importance.FNSTo(item.Text(importance)); });
    const QString gate = QStringLiteral("RG容量上限");
    item.Read(gate, [&] { s.RG容量上限.FNSTo(rule<TRU资源单时用量不超限>(), item.Text(gate)); });
    return s;
}

// ---- lifetime

TRes::TRes(const TSeedInfo &seed)
{
    TInst &inst = taskFor("TRes.Create");
    // The duplicate check comes before any state is built, so a taken name leaves nothing
    // half-made.
    if (inst.FNames_Res.contains(seed.Name))
        raise("TRes.Create");
    FName = seed.Name;
    FKJMSpecified = seed.KJMSpecified;
    FImportance = seed.Importance;
    FRG容量上限 = seed.RG容量上限;
    // The not-scheduled table starts empty; CreateItemsFromJosn fills it after construction.
    FRG不排表 = std::make_unique<TRG日节警戒表>();
    buildDayCells(this, FArrayDHours, FArrayWDHours, "TRes.Create");
    // Registration last: nothing after it can fail.
    ConstructRellEleans(this);
    inst.FReses.append(this);
    inst.FNames_Res.insert(FName, this);
}

TRes::~TRes()
{
    // Without a current task there is no registry to leave, so only the day cells are freed.
    if (TInst *inst = currentInst()) {
        unregisterNamed(inst->FReses, inst->FNames_Res, this, FName);
        DestructRellEleans(this);
    }
    freeDayCells(FArrayDHours, FArrayWDHours);
}

void TRes::ConstructRellEleans(TRes *res)
{
    TInst &inst = taskFor("TRes.ConstructRellEleans");
    const TCalen &calen = gridCalen("TRes.ConstructRellEleans");
    // The cells are sized by the week and period counts of the grid calendar and are stored under
    // this room in the task's two dictionaries.
    constructCells(inst.FReses_HArray_Rell, inst.FReses_WAHArray_Rean, res, calen.NUM_W(), calen.NUM_H());
}

void TRes::DestructRellEleans(TRes *res)
{
    TInst &inst = taskFor("TRes.DestructRellEleans");
    destructCells(inst.FReses_HArray_Rell, inst.FReses_WAHArray_Rean, res);
}

const QList<TResHour *> &TRes::HArray_Rell() const
{
    // The const_cast only adapts this to the dictionary's key type.
    return taskFor("TRes.HArray_Rell").FReses_HArray_Rell[const_cast<TRes *>(this)];
}

const QList<QList<TResWHour *>> &TRes::WAHArray_Rean() const
{
    return taskFor("TRes.WAHArray_Rean").FReses_WAHArray_Rean[const_cast<TRes *>(this)];
}

// ---- lookups

bool TRes::FindItem(const QString &resName, TRes *&aItem)
{
    aItem = namedIn(&TInst::FNames_Res, resName, "TRes.FindItem");
    return aItem != nullptr;
}

TRes *TRes::GetItem(const QString &vName) { return namedOrRaise(&TInst::FNames_Res, vName, "TRes.GetItem"); }

int TRes::Index() const { return taskIndexOf(&TInst::FReses, this); }

// An empty specified code means automatic: the code is derived from the name each time it is read.
QString TRes::KJM() const { return FKJMSpecified.isEmpty() ? MakeKJM(FName) : FKJMSpecified; }

// ---- names, new, delete, edits

bool TRes::UISCheck_Name(const QString &rewritedUIS, TError2 &err)
{
    // Rooms allow a width of up to 8, which is 4 CJK characters, and a leading digit. Any fault
    // gives kBadName.
    return refuseUnless(checkNameShape(rewritedUIS, 8, true) == TNameFault::None, kBadName, err);
}

bool TRes::MNTCheckBefore_New(const QString &rewritedUIS, TError2 &err)
{
    TRes *other = nullptr;
    // && stops at the first refusal, so a bad shape is reported before the duplicate lookup runs.
    return UISCheck_Name(rewritedUIS, err) && refuseUnless(!FindItem(rewritedUIS, other), kTaken, err);
}

bool TRes::MNTCheckBefore_Rename(const QString &name2, TError2 &err) const
{
    TRes *other = nullptr;
    // Keeping the current name is allowed, because finding this same room is not a conflict.
    return UISCheck_Name(name2, err) && refuseUnless(!FindItem(name2, other) || other == this, kTaken, err);
}

bool TRes::MNTCheckBefore_Del(TRes *res, TError2 &err)
{
    // A room that elements still use cannot be deleted.
    return refuseUnless(res->FElems.isEmpty(), QStringLiteral("该场地已制定有相关教学计划，当前不可以删除！"), err);
}

TRes *TRes::MNT_New(const QString &name) { return new TRes(TSeedInfo::CreateDefault(name)); }

void TRes::MNT_Del(TRes *res)
{
    // An element still needing the room would keep a freed room.
    if (!res->FElems.isEmpty())
        raise("TRes.MNT_Del");
    delete res;
}

void TRes::MNT_Rename(const QString &name2)
{
    // An unchanged name returns early, so the dictionary entry is not removed and put back.
    if (name2 == FName)
        return;
    TInst &inst = taskFor("TRes.MNT_Rename");
    // The old key is removed before FName changes, because the dictionary is keyed by that string.
    inst.FNames_Res.remove(FName);
    FName = name2;
    inst.FNames_Res.insert(FName, this);
}

void TRes::MNT_ReKJMSpecified(const QString &valueAfter)
{
    if (FKJMSpecified != valueAfter)
        FKJMSpecified = valueAfter;
}

void TRes::MNT_ImportanceChange(const DGType &value)
{
    // Setting the same importance value raises, whereas the KJM setter simply ignores a no-op.
    if (value.Value == FImportance.Value)
        raise("TRes.MNT_ImportanceChange");
    FImportance = value;
}

void TRes::MNT_不排DHSet(int d, int h, EType value)
{
    setLevelOnce(*FRG不排表, d, h, value, "TRes.MNT_不排DHSet");
}

bool TRes::MNT_资源容量上限G()
{
    // Returns false and changes nothing when the gate is not enabled.
    if (!FRG容量上限.Enabled())
        return false;
    FRG容量上限.Level = EType::G;
    return true;
}

bool TRes::MNT_资源容量上限Set(int n)
{
    // A disabled gate is switched on at level Y with mode ' ' and the limit n. For example, Set(3)
    // on a disabled gate gives Y, NWant 3 and true.
    if (!FRG容量上限.Enabled()) {
        FRG容量上限.Level = EType::Y;
        FRG容量上限.Mode = u' ';
        FRG容量上限.NWant = float(n);
        return true;
    }
    // On an enabled gate only the number changes. The same integer answers false and leaves the
    // level as it is.
    if (FRG容量上限.NWantAsInteger() == n)
        return false;
    FRG容量上限.NWant = float(n);
    return true;
}

bool TRes::MNT_资源容量上限YR(EType yr)
{
    if (!FRG容量上限.Enabled()) {
        // A disabled limit cannot take a level; the user is told to set the limit first.
        notifier().information(QStringLiteral("提示"), QStringLiteral("请先设置上限！"));
        return false;
    }
    if (FRG容量上限.Level == yr)
        return false;
    FRG容量上限.Level = yr;
    return true;
}

// Moves the room one place in the task's list; -1 is toward the front.
void TRes::MNT_MoveForward() { moveInList(taskFor("TRes.MNT_MoveForward").FReses, this, -1); }

void TRes::MNT_MoveBackward() { moveInList(taskFor("TRes.MNT_MoveBackward").FReses, this, 1); }

// ---- queries

void TRes::GetKithObjs(QList<TObject *> &items) const
{
    for (TElem *elem : FElems) {
        appendOnce(items, elem->FBans);
        appendOnce(items, elem->FTeachers);
    }
}

QList<TParket *> TRes::GetWaitingParkets() const
{
    QList<TParket *> r;
    // Only unsettled parkets are returned, in FParkets order.
    for (TParket *p : FParkets)
        if (!p->Settled())
            r.append(p);
    return r;
}

// ---- JSON

void TRes::CreateItemsFromJosn(const QJsonObject &joInst)
{
    for (const TJosnItem &item : josnItems(joInst, QStringLiteral("Reses"))) {
        // Each room is registered as soon as it is made, so later items in the file see its name
        // as taken.
        auto *res = new TRes(TSeedInfo::CreateFromJosn(item));
        const QString text = item.Text(QStringLiteral("RG不排"));
        // An empty or absent RG不排 leaves the new table as it is and is not parsed.
        if (!text.isEmpty())
            item.Read(QStringLiteral("RG不排"), [&] { res->FRG不排表->ReadFromFNS(text); });
    }
}

QJsonArray TRes::WriteItemsToJosnArray()
{
    QJsonArray a;
    for (TRes *r : taskFor("TRes.WriteItemsToJosnArray").FReses) {
        QJsonObject o;
        o.insert(QStringLiteral("Name"), r->FName);
        o.insert(QStringLiteral("KJMSpecified"), r->FKJMSpecified);
        o.insert(QStringLiteral("Importance"), r->FImportance.ToFNS());
        o.insert(QStringLiteral("RG容量上限"), r->FRG容量上限.ToFNS(rule<TRU资源单时用量不超限>()));
        // The reader skips an empty RG不排 text, so a table saved as empty reads back as a new
        // table.
        o.insert(QStringLiteral("RG不排"), r->FRG不排表->SaveToFNS());
        a.append(o);
    }
    return a;
}

} // namespace pk
