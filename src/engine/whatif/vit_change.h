#pragma once
#include "engine/above_model.h"

// Helpers of the teacher, room and exclusion group what-if nodes: the rule
// switches a value is computed under, a rule's change and an item found or
// made for the tree node it mirrors.

#include "core/evaluation.h"
#include "engine/tree/hit.h"
#include "engine/whatif/vit.h"
#include "engine/whatif/vito.h"

namespace pk {

// The task's rule switches as the tree read them: a what-if value is
// computed under the same switches as the value it replaces.
inline const THITRuleSwitches &vitRules(const TVITEM *node) { return node->VITStation->VITO()->HITO()->Rules(); }

// A rule's value after the move less the tree's value now.
inline TEVHaonao vitChange(const TEVHaonao &after, const TEVHaonao &now)
{
    TEVHaonao c = after;
    c.Minus(now);
    return c;
}

// The station's item for a tree node, made and listed on first use.
template <typename Item, typename Station, typename Hit>
Item *vitGetItem(Station *s, TVITVec<Item *> &list, Hit *hit)
{
    if (Item *it = vitFind(list, hit))
        return it;
    TArena &arena = s->VITO()->Arena();
    Item *it = arena.template New<Item>(s, hit);
    list.Append(arena, it);
    return it;
}

} // namespace pk
