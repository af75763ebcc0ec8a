/*
 * Checks small helpers by exact results: closed ranges, capacity texts, pose blending, keyed
 * resource lookup and enums loaded by asset name. The enum test registers embedded resources
 * globally, so it resets the platform before and after its own work.
 */
#include <gtest/gtest.h>

#include "foundation/util/capacity_postfixes.h"
#include "foundation/util/mutable_enum.h"
#include "foundation/util/range.h"
#include "foundation/util/resource_map.h"
#include "foundation/util/transform_data.h"
#include "platform/events/test_reset.h"
#include "platform/resources/resources.h"

namespace {

TEST(RecordsTest, RangesCompareOnlyWhenValid) {
  const Range<int> outer{0, 10}, inner{2, 5}, invalid{5, 2};
  EXPECT_TRUE(outer.ContainsRange(inner));
  EXPECT_TRUE(inner.IsInsideRange(outer));
  // Both ends of the invalid range, 5 and 2, lie within 0 to 10, so it is the validity check that
  // makes this false.
  EXPECT_FALSE(outer.ContainsRange(invalid));
  EXPECT_FALSE(invalid.IsValid());
  EXPECT_TRUE(outer.ContainsValue(10));
  EXPECT_EQ(inner.ToString(), "[2; 5]");
}

TEST(RecordsTest, CapacityTextsUseTheSuffixList) {
  CapacityPostfixes postfixes;
  postfixes.capacityPostfixes = {"K", "M"};
  EXPECT_EQ(postfixes.GetStringValue(0), "0");
  EXPECT_EQ(postfixes.GetStringValue(999), "999");
  EXPECT_EQ(postfixes.GetStringValue(1500), "1.5K");
  // 2345678 / 1000000 = 2.345678, which the text rounds to two decimals.
  EXPECT_EQ(postfixes.GetStringValue(2345678), "2.35M");
  EXPECT_EQ(postfixes.GetStringValue(2000000000), "2");  // the list is too short: no suffix
  // Four divisions by 10 bring 12345 down to 1, hence 4.
  EXPECT_EQ(CapacityPostfixes::GetCapacity(12345, 10), 4);
}

TEST(RecordsTest, TransformDataLerpClampsTheFactor) {
  TransformData a, b;
  b.position = {2, 0, 0};
  b.scale = {3, 3, 3};
  const TransformData mid = TransformData::Lerp(a, b, 0.5f);
  EXPECT_EQ(mid.position, platform::Vector3(1, 0, 0));
  EXPECT_EQ(mid.scale, platform::Vector3(2, 2, 2));
  // The factor 7 is clamped to 1; unclamped, x would reach 14 instead of 2.
  EXPECT_EQ(TransformData::Lerp(a, b, 7.0f).position, b.position);
}

struct Named : IResource {
  explicit Named(std::string k) : key(std::move(k)) {}
  const std::string& ResourceKey() const override { return key; }
  std::string key;
};

TEST(RecordsTest, ResourceMapKeepsTheFirstEntryOfAKey) {
  Named a("a"), b("b"), a2("a");
  ResourceMap<Named> map;
  // The list must be complete before the first lookup, because the map is built just once. The
  // null entry is skipped, and a2 repeats the key of a, so it adds neither an entry nor a second
  // name.
  map.resourceTemplates = {&a, nullptr, &b, &a2};
  EXPECT_EQ(map.GetResource("a"), &a);
  EXPECT_EQ(map.GetResource("missing"), nullptr);
  EXPECT_EQ(map.ResourcesNames(), (std::vector<std::string>{"a", "b"}));
}

TEST(RecordsTest, MutableEnumLoadsByAssetName) {
  platform::ResetForTests();
  platform::Resources::RegisterEmbedded("Flavours", R"({"elements":["Sweet","Sour"]})");
  platform::Resources::RegisterEmbedded("Broken", R"({"elements":3})");
  std::shared_ptr<MutableEnum> asset;
  ASSERT_TRUE(MutableEnum::TryGetMutableEnum("Flavours", asset));
  EXPECT_EQ(asset->Elements(), (std::vector<std::string>{"Sweet", "Sour"}));
  EXPECT_FALSE(MutableEnum::TryGetMutableEnum("Broken", asset));
  EXPECT_FALSE(MutableEnum::TryGetMutableEnum("Nowhere", asset));
  MutableEnumAttribute attribute("Flavours");
  ASSERT_NE(attribute.Load(), nullptr);
  platform::ResetForTests();
}

}  // namespace
