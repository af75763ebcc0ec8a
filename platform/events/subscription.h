// Subscriptions: the right to end one connection (an event listener, an observer, a timer,
// a stream).
//
// Dispose() ends the connection at once; a connection disposed while it is being notified is
// not called again. Disposing twice, or an empty subscription, does nothing.
//
// Connections never copy: copying a Subscription (or an Event, or a ReactiveProperty's
// observers) yields an empty one. This is what lets components holding them be cloned: a clone
// starts with no connections, like a freshly made component. Move a Subscription to hand it on
// (every API that takes one takes it by rvalue).
#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

// Shared state behind a Subscription. The connection's owner (an event, a timer list) keeps the
// same state and checks IsDisposed(); DisposeImpl lets it detach eagerly.
class Disposable {
 public:
  virtual ~Disposable() = default;
  void Dispose() {
    if (_disposed) return;
    _disposed = true;
    DisposeImpl();
  }
  bool IsDisposed() const { return _disposed; }

 protected:
  virtual void DisposeImpl() {}

 private:
  bool _disposed = false;
};

}  // namespace detail

class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::shared_ptr<detail::Disposable> state) : _state(std::move(state)) {}
  // A subscription that runs `dispose` once when disposed.
  static Subscription FromFunction(std::function<void()> dispose);

  Subscription(const Subscription&) noexcept {}
  Subscription& operator=(const Subscription&) noexcept { return *this; }
  Subscription(Subscription&& other) noexcept = default;
  Subscription& operator=(Subscription&& other) noexcept = default;
  ~Subscription() = default;  // not disposing: see ScopedSubscription

  void Dispose();
  // True for an empty subscription too.
  bool IsDisposed() const { return !_state || _state->IsDisposed(); }
  bool Empty() const { return !_state; }

 private:
  std::shared_ptr<detail::Disposable> _state;
};

// Disposes its subscription when destroyed or reassigned.
class ScopedSubscription {
 public:
  ScopedSubscription() = default;
  ScopedSubscription(Subscription&& s) noexcept : _sub(std::move(s)) {}  // NOLINT: implicit
  ScopedSubscription(const ScopedSubscription&) noexcept {}
  ScopedSubscription& operator=(const ScopedSubscription&) noexcept { return *this; }
  ScopedSubscription(ScopedSubscription&& other) noexcept = default;
  ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
    if (this != &other) {
      _sub.Dispose();
      _sub = std::move(other._sub);
    }
    return *this;
  }
  ScopedSubscription& operator=(Subscription&& s) noexcept {
    _sub.Dispose();
    _sub = std::move(s);
    return *this;
  }
  ~ScopedSubscription() { _sub.Dispose(); }

  void Dispose() { _sub.Dispose(); }
  bool IsDisposed() const { return _sub.IsDisposed(); }

 private:
  Subscription _sub;
};

// A set of subscriptions disposed together (a component's tracked connections, a screen's).
class SubscriptionBag {
 public:
  SubscriptionBag() = default;
  SubscriptionBag(const SubscriptionBag&) noexcept {}
  SubscriptionBag& operator=(const SubscriptionBag&) noexcept { return *this; }
  SubscriptionBag(SubscriptionBag&&) noexcept = default;
  SubscriptionBag& operator=(SubscriptionBag&&) noexcept = default;
  ~SubscriptionBag() { DisposeAll(); }

  void Add(Subscription&& s);
  // Disposes everything added so far; the bag stays usable.
  void DisposeAll();
  size_t Size() const { return _subs.size(); }

 private:
  std::vector<Subscription> _subs;
};

}  // namespace platform
