/*
 * Turns what a manual move would do into a map target's colour, hint lines and acceptance, and
 * provides the plain move port that serves while no other is set. DropLadder checks blocking facts
 * before evaluation, so the first refusal names a grey target. TPlainMovePort judges a target only
 * by the lesson's own place and locked lodgers there, and its Complete clears the target before
 * putting the lesson on.
 */
#include "studio/boards/drop_map.h"

#include "model/lessons/parket.h"
#include "model/lessons/pigure.h"

namespace pk::boards {

TDropVerdict DropLadder(bool hasPosition, const TMoveFacts &facts)
{
    const QColor grey(192, 192, 192);
    if (!hasPosition)
        return {grey, {QStringLiteral("时间越界")}, false};
    if (!facts.HasMove)
        return {grey, {QStringLiteral("目标位置相关锁定或禁止变动")}, false};
    if (!facts.Passable)
        return {grey, {QStringLiteral("目标位置相关“连课/合班/组合”截断")}, false};
    if (!facts.StrictHints.isEmpty())
        return {grey, facts.StrictHints, false};
    // Exact comparisons on the stored values: no tolerance.
    if (facts.错 < 0)
        return {QColor(255, 128, 128), {QStringLiteral("不太建议")}, true};
    if (facts.错 > 0)
        return {QColor(0, 255, 0), {QStringLiteral("好")}, true};
    // With a move, passable, no strict hints, 错 = 0 and 矬 = -0.5, this row gives an acceptable 可以;
    // 错 = 0.1 stops one row up at 好 whatever 矬 is.
    if (facts.矬 < 0)
        return {QColor(198, 255, 0), {QStringLiteral("可以")}, true};
    return {QColor(0, 255, 0), {QStringLiteral("好")}, true};
}

// An empty TMoveFacts, so a grey target, for a missing or fixed lesson, its own position, or a
// target where another lodger is fixed; a null target is the pool move, which exists only while
// the lesson is placed.
TMoveFacts TPlainMovePort::Facts(TParket *parket, TPosite *target)
{
    TMoveFacts f;
    if (!parket || parket->Fixed())
        return f;
    if (!target) {
        f.HasMove = f.Passable = parket->Settled();
        return f;
    }
    if (target == parket->Posite())
        return f;
    for (const auto &[lodger, count] : target->Lodgers())
        if (lodger != parket && lodger->Fixed())
            return f;
    f.HasMove = f.Passable = true;
    return f;
}

QList<TParket *> TPlainMovePort::Complete(TParket *parket, TPosite *target)
{
    QList<TParket *> displaced;
    // Asks Facts again, so a refused target changes nothing and yields an empty list.
    if (!Facts(parket, target).HasMove)
        return displaced;
    if (target)
        for (const auto &[lodger, count] : target->Lodgers())
            if (lodger != parket)
                displaced.append(lodger);
    // The other lodgers come off before PutOn, so none remains on the target.
    for (TParket *p : displaced)
        p->TakeOff();
    if (parket->Settled())
        parket->TakeOff();
    if (target)
        parket->PutOn(target);
    return displaced;
}

namespace {
TManualMovePort *g_port = nullptr;
}

// The function-local plain port is built on first call and serves while no port is set.
TManualMovePort &manualMovePort()
{
    static TPlainMovePort plain;
    return g_port ? *g_port : plain;
}

void setManualMovePort(TManualMovePort *port) { g_port = port; }

} // namespace pk::boards
