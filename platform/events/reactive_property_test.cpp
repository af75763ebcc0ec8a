/*
 * Checks when observers of a ReactiveProperty run: once with the current value on subscribing,
 * then on changes, until they are disposed or removed. The observers write into locals captured by
 * reference, and the tests read those right after SetValue, so notification has to be synchronous.
 */
#include "platform/events/reactive_property.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

TEST(ReactivePropertyTest, NewObserverGetsCurrentValueThenOnlyChanges) {
  ReactiveProperty<int> level(3);
  std::vector<int> seen;
  Subscription sub = level.Subscribe([&](const int& v) { seen.push_back(v); });
  // Equal to the current value, so nothing is recorded. The value 4 is then recorded once by
  // SetValue and once by the forced call, giving 3, 4, 4.
  level.SetValue(3);
  level.SetValue(4);
  level.SetValue(4);
  level.SetValueAndForceNotify(4);
  EXPECT_EQ(seen, (std::vector<int>{3, 4, 4}));
  sub.Dispose();
  level.SetValue(5);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(ReactivePropertyTest, ObserverDisposedDuringNotificationIsNotCalledAgain) {
  ReactiveProperty<int> value(0);
  int secondCalls = 0;
  Subscription second;
  Subscription first = value.Subscribe([&](const int& v) {
    // The replay passes 0, so `second` survives until SetValue(1) disposes it in the middle of
    // that pass; its count stays at the one replay.
    if (v == 1) second.Dispose();
  });
  second = value.Subscribe([&](const int&) { ++secondCalls; });
  EXPECT_EQ(secondCalls, 1);  // replay
  value.SetValue(1);
  value.SetValue(2);
  EXPECT_EQ(secondCalls, 1);
}

TEST(ReactivePropertyTest, SelectMapsAndReplays) {
  ReactiveProperty<int> coins(10);
  std::vector<std::string> labels;
  Subscription sub = coins.Select([](int c) { return "+" + std::to_string(c); })
                         .Subscribe([&](const std::string& s) { labels.push_back(s); });
  coins.SetValue(15);
  EXPECT_EQ(labels, (std::vector<std::string>{"+10", "+15"}));
}

TEST(ReactivePropertyTest, PairwiseStartsWithTheFirstChange) {
  ReactiveProperty<float> progress(0.0f);
  std::vector<std::pair<float, float>> pairs;
  Subscription sub = progress.Pairwise().Subscribe(
      [&](const Pair<float>& p) { pairs.emplace_back(p.previous, p.current); });
  EXPECT_TRUE(pairs.empty());
  // The replayed 0 only fills the previous side, so the first pair is (0, 0.5).
  progress.SetValue(0.5f);
  progress.SetValue(1.0f);
  EXPECT_EQ(pairs, (std::vector<std::pair<float, float>>{{0.0f, 0.5f}, {0.5f, 1.0f}}));
}

TEST(ReactivePropertyTest, CopyTakesValueNotObservers) {
  ReactiveProperty<int> a(7);
  int calls = 0;
  Subscription sub = a.Subscribe([&](const int&) { ++calls; });
  ReactiveProperty<int> b(a);
  EXPECT_EQ(b.Value(), 7);
  EXPECT_EQ(b.ObserverCount(), 0);
  b.SetValue(8);
  EXPECT_EQ(calls, 1);
  a.RemoveAllObservers();
  a.SetValue(9);
  EXPECT_EQ(calls, 1);
}

TEST(ReactivePropertyTest, SetValueInsideObserverNotifiesEveryone) {
  ReactiveProperty<int> v(0);
  std::vector<int> seen;
  Subscription clamp = v.Subscribe([&](const int& x) {
    // The nested call passes 10, which fails this check, so the recursion stops after one level.
    // Whether `seen` also holds 20 is left open.
    if (x > 10) v.SetValue(10);
  });
  Subscription log = v.Subscribe([&](const int& x) { seen.push_back(x); });
  v.SetValue(20);
  EXPECT_EQ(v.Value(), 10);
  EXPECT_EQ(seen.back(), 10);
}

}  // namespace
}  // namespace platform
