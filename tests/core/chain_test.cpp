/*
 * Tests TChain, a list whose links live inside the items: Item carries two links, a and b, so one
 * item can sit in two chains at once. A random walk of appends and removals is compared with
 * std::list in both directions after every step. Faults on misuse, and unlinking when an item or a
 * chain is destroyed, are checked directly.
 */
#include "core/chain.h"
#include "core/fault.h"

#include "expect_fault.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <memory>
#include <random>
#include <vector>

using namespace pk;

namespace {

// An item that can be in two lists at once.
struct Item {
    explicit Item(int i) : id(i) {}
    int id;
    // Link a is for the chain first and link b for the chain second in the random test.
    TChainLink<Item> a;
    TChainLink<Item> b;
};

QList<int> ids(const TChain<Item> &chain)
{
    QList<int> r;
    for (const Item *i : chain)
        r.append(i->id);
    return r;
}

QList<int> idsBackwards(const TChain<Item> &chain)
{
    QList<int> r;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        r.append((*it)->id);
    return r;
}

QList<int> ids(const std::list<Item *> &list)
{
    QList<int> r;
    for (const Item *i : list)
        r.append(i->id);
    return r;
}

} // namespace

// Random appends, removals from anywhere and moves between two lists keep
// both lists equal to a plain list in both directions after every step.
TEST(Chain, KeepsOrderThroughRandomAppendsAndRemovals)
{
    // A fixed seed makes every run take the same steps, so a failing step number can be replayed.
    std::mt19937 rng(20240611);
    std::vector<std::unique_ptr<Item>> items;
    for (int i = 0; i < 40; ++i)
        items.push_back(std::make_unique<Item>(i));
    TChain<Item> first, second;
    std::list<Item *> firstOracle, secondOracle;
    for (int step = 0; step < 3000; ++step) {
        Item *item = items[std::size_t(rng() % items.size())].get();
        // A link's Linked state alone tells whether the item is in that chain, so each step
        // toggles membership: remove if linked, otherwise append.
        const bool inFirst = item->a.Linked();
        if (rng() % 2 == 0) {
            if (inFirst) {
                first.remove(item->a);
                firstOracle.remove(item);
            } else {
                first.append(item->a, item);
                firstOracle.push_back(item);
            }
        } else {
            if (item->b.Linked()) {
                second.remove(item->b);
                secondOracle.remove(item);
            } else {
                second.append(item->b, item);
                secondOracle.push_back(item);
            }
        }
        ASSERT_EQ(ids(first), ids(firstOracle)) << step;
        ASSERT_EQ(ids(second), ids(secondOracle)) << step;
        QList<int> back = ids(firstOracle);
        std::reverse(back.begin(), back.end());
        ASSERT_EQ(idsBackwards(first), back) << step;
        ASSERT_EQ(first.size(), int(firstOracle.size()));
        // last() is null on an empty chain; both sides use -1 for that case.
        ASSERT_EQ(first.last() ? first.last()->id : -1, firstOracle.empty() ? -1 : firstOracle.back()->id);
    }
}

TEST(Chain, ALinkIsInOneListAtATimeAndLeavesWhenItsItemGoes)
{
    TChain<Item> chain, other;
    auto one = std::make_unique<Item>(1);
    auto two = std::make_unique<Item>(2);
    chain.append(one->a, one.get());
    chain.append(two->a, two.get());
    // Appending a link that is already in a chain faults, as does removing a link from a chain it
    // is not in.
    EXPECT_FAULT(chain.append(one->a, one.get()), "TChain.append");
    EXPECT_FAULT(other.remove(one->a), "TChain.remove");
    // Destroying an item takes its link out of the chain, leaving the other items in order.
    one.reset();
    EXPECT_EQ(ids(chain), QList<int>{2});
    EXPECT_EQ(chain.first(), two.get());
    EXPECT_EQ(chain.toList(), QList<Item *>{two.get()});
    // A list that goes first leaves its items unlinked.
    {
        TChain<Item> shortLived;
        shortLived.append(two->b, two.get());
    }
    EXPECT_FALSE(two->b.Linked());
}
