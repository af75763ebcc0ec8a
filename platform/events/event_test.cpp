/*
 * Exercises multicast events, their subscriptions and the test-reset hooks, mostly where listeners
 * come and go while a raise is running. Listeners write to local counters, vectors or strings
 * captured by reference, and the test compares these after the raise returns. Those locals
 * therefore have to outlive the calls that use them. Several listeners alter or destroy the very
 * event that is calling them, which tests the bookkeeping a raise keeps for itself.
 */
#include "platform/events/event.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/events/subscription.h"
#include "platform/events/test_reset.h"

namespace platform {
namespace {

TEST(EventTest, RaiseCallsListenersInOrderWithArguments) {
  Event<int, std::string> ev;
  std::vector<std::string> calls;
  ev.Add([&](int n, std::string s) { calls.push_back("a" + std::to_string(n) + s); });
  ev.Add([&](int n, std::string s) { calls.push_back("b" + std::to_string(n) + s); });
  // Raise passes its arguments on as lvalues, so the second listener still receives "x" after the
  // first has taken its copy.
  ev.Raise(3, "x");
  EXPECT_EQ(calls, (std::vector<std::string>{"a3x", "b3x"}));
}

TEST(EventTest, ListenerAddedDuringRaiseWaitsForNextRaise) {
  Event<> ev;
  int late = 0;
  ev.Add([&] { ev.Add([&] { ++late; }); });
  ev.Raise();
  EXPECT_EQ(late, 0);
  // The listener count is fixed when a raise begins: the first raise sees one listener, this one
  // sees two. The first listener adds yet another here, which again has to wait, so `late` ends at
  // 1.
  ev.Raise();
  EXPECT_EQ(late, 1);
}

TEST(EventTest, ListenerRemovedDuringRaiseIsNotCalledAfterwards) {
  Event<> ev;
  int second = 0;
  ListenerId secondId = 0;
  // Captures secondId by reference, since the id is assigned only on the next line, before the
  // raise.
  ev.Add([&] { ev.Remove(secondId); });
  secondId = ev.Add([&] { ++second; });
  ev.Raise();
  EXPECT_EQ(second, 0);
  // The live count drops at removal, although the entry itself stays in the list until the raise
  // ends.
  EXPECT_EQ(ev.Count(), 1);
}

TEST(EventTest, RemoveAllDuringRaiseStopsTheRest) {
  Event<> ev;
  int calls = 0;
  ev.Add([&] {
    ++calls;
    // The running listener is among those removed. Its function is kept until it returns, and the
    // list is compacted once the raise unwinds.
    ev.RemoveAll();
  });
  ev.Add([&] { ++calls; });
  ev.Raise();
  ev.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ev.Empty());
}

TEST(EventTest, ReentrantRaiseIsSafe) {
  Event<int> ev;
  std::vector<int> seen;
  ev.Add([&](int depth) {
    seen.push_back(depth);
    // Each nested raise has its own frame and count; the list may be compacted only when the
    // outermost one ends.
    if (depth < 2) ev.Raise(depth + 1);
  });
  ev.Raise(0);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

TEST(EventTest, SubscriptionDisposeRemovesAndIsIdempotent) {
  Event<> ev;
  int calls = 0;
  Subscription sub = ev.Subscribe([&] { ++calls; });
  ev.Raise();
  sub.Dispose();
  sub.Dispose();
  ev.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(sub.IsDisposed());
  // Ids count up from 1 in each event, so this one was never handed out.
  EXPECT_FALSE(ev.Remove(12345));
}

TEST(EventTest, SubscriptionOutlivingEventDisposesQuietly) {
  Subscription sub;
  {
    Event<> ev;
    // The entry outlives the event through the subscription. The event's destructor clears the
    // entry's owner, so the later Dispose has nothing to detach from.
    sub = ev.Subscribe([] {});
  }
  sub.Dispose();
  EXPECT_TRUE(sub.IsDisposed());
}

TEST(EventTest, EventDestroyedByItsOwnListenerStopsTheRaise) {
  auto ev = std::make_unique<Event<>>();
  int after = 0;
  // Destroying the event hands the raise its own copy of the list and clears the owners, so the
  // second listener is skipped without touching the dead event.
  ev->Add([&] { ev.reset(); });
  ev->Add([&] { ++after; });
  ev->Raise();
  EXPECT_EQ(after, 0);
  EXPECT_EQ(ev, nullptr);
}

// A listener (the first of three) changes the event it is called from; the log holds every call
// of the raise ("a", "b", "c" for the three listeners, "x" for one that arrived meanwhile), then
// "|", then the calls of a second raise of the event, "/" and those of a raise of the other one.
TEST(EventTest, ListenerMayMoveAssignClearOrDestroyItsEvent) {
  struct Case {
    const char* what;
    // Both pointers go by reference so that an action can reset them as well as change the events
    // they hold.
    void (*act)(std::unique_ptr<Event<>>& ev, std::unique_ptr<Event<>>& other);
    const char* log;
  };
  // In the first case "a" moves the event, and "b" and "c" still run from the raise's own copy.
  // The old event is now empty, so nothing follows "|". The move also dropped the target's "x", so
  // its raise logs "abc". When `ev` is assigned over instead, "b" and "c" are removed and "x"
  // first runs in the second raise: "a|x/".
  const Case cases[] = {
      {"moved out: the rest still runs once, then from the new event",
       [](auto& ev, auto& other) { *other = std::move(*ev); }, "abc|/abc"},
      {"moved out, then the shell destroyed (a vector growing)",
       [](auto& ev, auto& other) {
         *other = std::move(*ev);
         ev.reset();
       },
       "abc|/abc"},
      {"moved out, then the running listener removes itself",
       [](auto& ev, auto& other) {
         *other = std::move(*ev);
         // Ids travel with a move, so 1 is still the running listener "a". It leaves the list at
         // once, but its function lives until it returns.
         other->Remove(1);
       },
       "abc|/bc"},
      {"assigned over: its listeners are gone, the new one waits",
       [](auto& ev, auto& other) { *ev = std::move(*other); }, "a|x/"},
      {"assigned over by a fresh event", [](auto& ev, auto&) { *ev = Event<>(); }, "a|/x"},
      {"cleared", [](auto& ev, auto&) { ev->RemoveAll(); }, "a|/x"},
      {"destroyed", [](auto& ev, auto&) { ev.reset(); }, "a|/x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto ev = std::make_unique<Event<>>();
    auto other = std::make_unique<Event<>>();
    std::string log;
    bool first = true;
    ev->Add([&] {
      log += "a";
      // Acts once, because after a move the same listener runs again from the other event. The
      // line below still uses captures after the event may be gone, which works because the raise
      // keeps the entry alive.
      if (first) c.act(ev, other);
      first = false;
    });
    ev->Add([&] { log += "b"; });
    ev->Add([&] { log += "c"; });
    other->Add([&] { log += "x"; });
    ev->Raise();
    log += "|";
    // Some actions leave `ev` null; the second raise is then skipped and its part of the log stays
    // empty.
    if (ev) ev->Raise();
    log += "/";
    other->Raise();
    EXPECT_EQ(log, c.log);
  }
}

TEST(EventTest, CopiesStartEmptyMovesKeepListeners) {
  Event<> ev;
  int calls = 0;
  ev.Add([&] { ++calls; });
  Event<> copy(ev);
  copy.Raise();
  EXPECT_EQ(calls, 0);
  Event<> moved(std::move(ev));
  moved.Raise();
  EXPECT_EQ(calls, 1);
}

TEST(EventTest, ThrowingListenerLeavesEventUsable) {
  Event<> ev;
  int calls = 0;
  ev.Add([] { throw std::runtime_error("boom"); });
  ev.Add([&] { ++calls; });
  EXPECT_THROW(ev.Raise(), std::runtime_error);
  // Adding and removing after the throw shows that the raise depth was unwound. Two listeners
  // remain: the throwing one and the one it caused to be skipped.
  ListenerId id = ev.Add([&] { ++calls; });
  EXPECT_TRUE(ev.Remove(id));
  EXPECT_EQ(ev.Count(), 2);
}

// The smallest type a listener can be bound to: Track is all that Event asks of an owner.
struct Owner {
  SubscriptionBag bag;
  void Track(Subscription&& s) { bag.Add(std::move(s)); }
};

TEST(EventTest, OwnerBoundListenerEndsWithOwnerBag) {
  Event<> ev;
  int calls = 0;
  {
    Owner owner;
    // The bag takes the subscription and disposes it when `owner` leaves the scope, so the raise
    // after the block finds no listener.
    ev.Subscribe(owner, [&] { ++calls; });
    ev.Raise();
  }
  ev.Raise();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(ev.Empty());
}

TEST(SubscriptionTest, ScopedDisposesAtScopeEndAndCopiesAreEmpty) {
  int disposed = 0;
  {
    ScopedSubscription scoped = Subscription::FromFunction([&] { ++disposed; });
    // Shares the counter with the scoped one: a final value of 1 shows that a plain subscription
    // does not dispose when it goes out of scope.
    Subscription plain = Subscription::FromFunction([&] { ++disposed; });
    Subscription copy(plain);  // connections never copy
    EXPECT_TRUE(copy.Empty());
    copy.Dispose();
    EXPECT_EQ(disposed, 0);
  }
  EXPECT_EQ(disposed, 1);
}

TEST(TestResetTest, HooksRunInOrderAndSurviveThrowingOnes) {
  std::vector<int> order;
  RegisterTestReset([&] { order.push_back(1); });
  // Sits between two ordinary hooks, so a 2 in the result proves that the reset carried on past
  // the exception.
  RegisterTestReset([] { throw std::runtime_error("x"); });
  RegisterTestReset([&] { order.push_back(2); });
  ResetForTests();
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  order.clear();
}

}  // namespace
}  // namespace platform
