/*
 * Checks the random choice helpers both by what they return and by how many numbers they take from
 * the engine's generator. Each test seeds that shared generator first, which also restarts its
 * draw count, so results repeat from run to run and the statistical bounds do not flicker. Draw
 * counts matter because an extra or missing draw would shift every later result of a seeded run.
 */
#include "utils/RandomExt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <list>
#include <ranges>
#include <span>
#include <stdexcept>
#include <vector>

using Plugins::VantoUtils::RandomExt;

namespace {

// Absolute comparisons hold only when the test has seeded just before; after other draws, tests
// compare the difference between two readings.
uint64_t Draws() { return engine::Random::DrawCount(); }

// Used through pointers, so that the empty value is nullptr and the filter has a field to read.
struct Enemy {
  bool alive = true;
};

TEST(RandomExtTest, ChooseOneOfNothingIsTheEmptyValueWithoutADraw) {
  engine::Random::Seed(1);
  // The empty value is the element type's zero value: 0 for int, nullptr for a pointer. For int it
  // cannot be told from a chosen 0.
  EXPECT_EQ(RandomExt::ChooseOne(std::vector<int>{}), 0);
  EXPECT_EQ(RandomExt::ChooseOne(std::vector<Enemy*>{}), nullptr);
  EXPECT_EQ(RandomExt::ChooseOne(std::span<const int>()), 0);
  EXPECT_EQ(Draws(), 0u);
  // One element: that element, with exactly one draw.
  EXPECT_EQ(RandomExt::ChooseOne(std::array<int, 1>{7}), 7);
  // The count is still 1 after four calls, because the three empty ones above took nothing.
  EXPECT_EQ(Draws(), 1u);
}

TEST(RandomExtTest, ChooseOneReachesEveryElementOfEachKindOfSequence) {
  engine::Random::Seed(2);
  const int raw[] = {1, 2, 3};
  const std::vector<int> vec{1, 2, 3};
  const std::list<int> list{1, 2, 3};
  std::vector<int> seenRaw, seenVec, seenList, seenSpan;
  // With three elements, the chance of missing one in 200 picks is vanishingly small. The list
  // matters because it has no random access, unlike the array, vector and span.
  for (int i = 0; i < 200; ++i) {
    seenRaw.push_back(RandomExt::ChooseOne(raw));
    seenVec.push_back(RandomExt::ChooseOne(vec));
    seenList.push_back(RandomExt::ChooseOne(list));
    seenSpan.push_back(RandomExt::ChooseOne(std::span<const int>(vec)));
  }
  for (auto* seen : {&seenRaw, &seenVec, &seenList, &seenSpan})
    for (int v : {1, 2, 3}) EXPECT_NE(std::count(seen->begin(), seen->end(), v), 0) << v;
}

TEST(RandomExtTest, ChooseOneOfAFilterEnumeratesItOnceAndPicksAmongThePassingElements) {
  engine::Random::Seed(3);
  Enemy enemies[4];
  // Only enemies[1] and enemies[3] stay alive, so a correct choice has two possible results.
  enemies[0].alive = false;
  enemies[2].alive = false;
  std::vector<Enemy*> all{&enemies[0], &enemies[1], &enemies[2], &enemies[3]};
  int predicateCalls = 0;
  for (int i = 0; i < 50; ++i) {
    // A fresh view each time: a filter caches where it begins.
    auto alive = all | std::views::filter([&](Enemy* e) {
                   ++predicateCalls;
                   return e->alive;
                 });
    // Cleared after the view is made, so that the count covers ChooseOne alone.
    predicateCalls = 0;
    const uint64_t before = Draws();
    Enemy* chosen = RandomExt::ChooseOne(alive);
    EXPECT_TRUE(chosen == &enemies[1] || chosen == &enemies[3]);
    // One walk tests each of the four enemies once. Counting first and then walking again to
    // enemies[3] would take at least six calls, and a reused view with its cached start would take
    // only two.
    EXPECT_EQ(predicateCalls, 4) << "the filter is walked exactly once";
    EXPECT_EQ(Draws() - before, 1u);
  }
  // Nothing passes: the empty value, no draw.
  auto none = all | std::views::filter([](Enemy*) { return false; });
  // The generator has not been seeded again since the loop, so the count is compared with a
  // reading taken here.
  const uint64_t before = Draws();
  EXPECT_EQ(RandomExt::ChooseOne(none), nullptr);
  EXPECT_EQ(Draws(), before);
}

TEST(RandomExtTest, ChooseManyDrawsWithReplacement) {
  engine::Random::Seed(4);
  // An empty source still yields the requested number of entries, each the empty value, so the
  // size of the result does not show whether anything was there to choose from.
  EXPECT_EQ(RandomExt::ChooseMany(std::vector<int>{}, 3), (std::vector<int>{0, 0, 0}));
  EXPECT_TRUE(RandomExt::ChooseMany(std::vector<int>{1, 2}, 0).empty());
  EXPECT_EQ(Draws(), 0u);

  // Forty picks from two elements must repeat, and the count below shows one draw per pick.
  const auto many = RandomExt::ChooseMany(std::vector<int>{5, 6}, 40);
  ASSERT_EQ(many.size(), 40u);
  EXPECT_EQ(Draws(), 40u);
  EXPECT_GT(std::count(many.begin(), many.end(), 5), 1) << "elements repeat";
  EXPECT_GT(std::count(many.begin(), many.end(), 6), 1);
  EXPECT_TRUE(std::all_of(many.begin(), many.end(), [](int v) { return v == 5 || v == 6; }));
}

TEST(RandomExtTest, ChooseManyWithANegativeAmountIsAnInvalidArgument) {
  EXPECT_THROW(RandomExt::ChooseMany(std::vector<int>{1}, -1), std::invalid_argument);
  // A negative amount is refused even for an empty source, whereas ChooseManyUnique answers one
  // with an empty result.
  EXPECT_THROW(RandomExt::ChooseMany(std::vector<int>{}, -5), std::invalid_argument);
}

// An empty expectedSet means that the exact contents are not checked, as when two of {1, 2, 3, 4}
// are asked for and any pair will do. Size, distinctness and membership are checked for every row.
struct UniqueCase {
  std::vector<int> values;
  int amount;
  size_t expectedSize;
  std::vector<int> expectedSet;  // sorted
};

// The rows with duplicates guard termination: drawing from {7, 7, 7} until three distinct values
// turned up would never end.
TEST(RandomExtTest, ChooseManyUniqueGivesDistinctElementsAndAlwaysEnds) {
  const UniqueCase cases[] = {
      {{1, 2, 3, 4}, 10, 4, {1, 2, 3, 4}},  // all of them, in random order
      {{1, 2, 3, 4}, 4, 4, {1, 2, 3, 4}},
      {{1, 2, 3, 4}, 2, 2, {}},
      {{}, 3, 0, {}},
      {{1, 2, 3}, 0, 0, {}},
      {{1, 2, 3}, -2, 0, {}},
      // Duplicates: fewer distinct elements than asked for gives the distinct ones.
      {{7, 7, 7}, 3, 1, {7}},
      {{1, 1, 2, 2}, 4, 2, {1, 2}},
      {{1, 1, 2, 3}, 2, 2, {}},
  };
  engine::Random::Seed(5);
  for (const UniqueCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.values.size() << " values, amount " << c.amount);
    auto result = RandomExt::ChooseManyUnique(c.values, c.amount);
    ASSERT_EQ(result.size(), c.expectedSize);
    // Sorted in a copy, which puts equal values side by side for adjacent_find and makes the order
    // of the picks irrelevant to the comparison with expectedSet.
    auto sorted = result;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "pairwise distinct";
    for (int v : result) EXPECT_NE(std::find(c.values.begin(), c.values.end(), v), c.values.end());
    if (!c.expectedSet.empty()) {
      EXPECT_EQ(sorted, c.expectedSet);
    }
  }
}

TEST(RandomExtTest, ChooseManyUniqueOfEverythingIsARandomPermutation) {
  engine::Random::Seed(6);
  const std::vector<int> values{1, 2, 3, 4};
  int firstIsOne = 0;
  std::vector<std::vector<int>> orders;
  for (int i = 0; i < 100; ++i) {
    auto r = RandomExt::ChooseManyUnique(values, 4);
    if (r.front() == 1) ++firstIsOne;
    // Keeps only orders not seen before, so the size of the list counts distinct permutations.
    if (std::find(orders.begin(), orders.end(), r) == orders.end()) orders.push_back(r);
  }
  // Four values have 24 orders, and 100 even shuffles would show nearly all of them. The value 1
  // should come first about 25 times, so the bounds below leave wide room while still catching a
  // fixed or heavily biased order.
  EXPECT_GT(orders.size(), 10u) << "many different orders";
  EXPECT_GT(firstIsOne, 5);
  EXPECT_LT(firstIsOne, 50);
}

TEST(RandomExtTest, CheckComparesOneUnitDraw) {
  engine::Random::Seed(7);
  for (int i = 0; i < 500; ++i) {
    // A unit draw is never above 1 nor below 0, so these two outcomes are certain whatever is
    // drawn.
    EXPECT_TRUE(RandomExt::Check(1.f));
    EXPECT_FALSE(RandomExt::Check(-0.01f));
  }
  EXPECT_EQ(Draws(), 1000u) << "one draw per check";
  // The boundary belongs to true: the result is u <= chance for the very draw it made, so
  // Check(0) holds only when u is exactly 0.
  for (uint64_t seed = 0; seed < 200; ++seed) {
    // Seeding again before each call makes the plain draw and both checks see the same first
    // number u, so each result can be compared with u directly.
    engine::Random::Seed(seed);
    const float u = engine::Random::Value();
    engine::Random::Seed(seed);
    EXPECT_EQ(RandomExt::Check(0.f), u == 0.f);
    engine::Random::Seed(seed);
    EXPECT_EQ(RandomExt::Check(0.5f), u <= 0.5f);
  }
}

}  // namespace
