/*
 * Checks the list helpers, the weighted choice and the vector conversions on small fixed inputs.
 * Random results are tested by what must hold for any draw, such as the same elements after
 * sorting, or by frequency over many draws from a fixed seed.
 */
#include "foundation/util/array_extention.h"

#include <gtest/gtest.h>

#include "foundation/util/array_random_extention.h"
#include "foundation/util/vector_extension.h"
#include "platform/math/random.h"

namespace {

struct Weighted : IRandomObject {
  explicit Weighted(float w) : weight(w) {}
  float Weight() const override { return weight; }
  float weight;
};

TEST(ArrayExtentionTest, LookUpsOnEmptyListsGiveNone) {
  const std::vector<int*> empty;
  EXPECT_EQ(ArrayExtention::FirstObject(empty), nullptr);
  EXPECT_EQ(ArrayExtention::LastObject(empty), nullptr);
  EXPECT_EQ(ArrayExtention::RandomObject(empty), nullptr);
  int only = 3;
  // With one element, each draw must return it, whatever the generator gives.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(ArrayExtention::RandomObject(std::vector<int*>{&only}), &only);
  EXPECT_TRUE(ArrayExtention::IndexExist(std::vector<int>{1, 2}, 1));
  EXPECT_FALSE(ArrayExtention::IndexExist(std::vector<int>{1, 2}, 2));
  EXPECT_FALSE(ArrayExtention::IndexExist(std::vector<int>{1, 2}, -1));
}

TEST(ArrayExtentionTest, EnsureLengthKeepsOrReplaces) {
  const std::vector<int> array(10, 7);
  EXPECT_EQ(ArrayExtention::EnsureLength(array, 8, true), array);
  EXPECT_EQ(ArrayExtention::EnsureLength(array, 10, false), array);
  // Too long for exactly 8: a new empty array, the caller's kept as it was.
  EXPECT_EQ(ArrayExtention::EnsureLength(array, 8, false), std::vector<int>(8, 0));
  // Too short for 12: the result is twelve zeros, not the ten sevens padded.
  EXPECT_EQ(ArrayExtention::EnsureLength(array, 12, true), std::vector<int>(12, 0));
  EXPECT_EQ(array, std::vector<int>(10, 7));
}

TEST(ArrayExtentionTest, DiffShuffleAndEquality) {
  // 1 and 3 are missing from the second list, then 4 from the first.
  EXPECT_EQ(ArrayExtention::Diff(std::vector<int>{1, 2, 3}, std::vector<int>{2, 4}),
            (std::vector<int>{1, 3, 4}));
  std::vector<int> list{1, 2, 3, 4};
  std::vector<int> shuffled = ArrayExtention::ShuffleList(list);
  EXPECT_TRUE(list.empty());
  std::sort(shuffled.begin(), shuffled.end());
  EXPECT_EQ(shuffled, (std::vector<int>{1, 2, 3, 4}));

  int a = 1, b = 2;
  const std::vector<int*> x{&a, nullptr}, y{&a, &b};
  EXPECT_TRUE(ArrayExtention::ArrayEqual(&x, &y));  // none in the first list is not compared
  // Swapped, &b is compared with null and differs, so this equality isn't symmetric.
  EXPECT_FALSE(ArrayExtention::ArrayEqual(&y, &x));
  EXPECT_FALSE(ArrayExtention::ArrayEqual<int>(nullptr, &y));
}

TEST(ArrayExtentionTest, WeightedChoiceSkipsZeroWeights) {
  platform::Random::InitState(3);
  Weighted first(1), never(0), third(3);
  // The weights add up to 4. A draw up to 1 takes the first, and never leaves the sum at 1, so the
  // rest, 3 / 4 = 0.75, goes to the third.
  const std::vector<Weighted*> list{&first, &never, &third};
  int thirdCount = 0;
  for (int i = 0; i < 4000; ++i) {
    Weighted* pick = ArrayRandomExtention::RandomObjectWithWeights(list);
    EXPECT_NE(pick, &never);
    thirdCount += pick == &third;
  }
  // The standard deviation over 4000 draws is about 0.007, so 0.05 leaves ample room.
  EXPECT_NEAR(thirdCount / 4000.0, 0.75, 0.05);
  EXPECT_EQ(ArrayRandomExtention::RandomObjectWithWeights(std::vector<Weighted*>{}), nullptr);
}

TEST(ArrayExtentionTest, GridVectorsMapToTheGround) {
  // The grid's y becomes the world's z, with height 0.
  EXPECT_EQ(Vector2IntExtension::ToVector3({2, 3}), platform::Vector3(2, 0, 3));
  EXPECT_EQ(VectorExtension::ToVector2({1, 2, 3}), platform::Vector2(1, 2));
}

}  // namespace
