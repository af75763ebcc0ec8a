// Observable values and the streams derived from them.
//
// A ReactiveProperty notifies its observers only when its value changes (operator==), and a new
// observer receives the current value at once. An observer disposed during a notification is not
// called again. Derived streams (Select, Pairwise) hold a pointer to their source: a stream must
// not outlive the property it came from, though its subscriptions may (they just go quiet).
// Copying a property copies the value, never the observers.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>

#include "platform/events/event.h"
#include "platform/events/subscription.h"

namespace platform {

// (previous, current) of a Pairwise stream.
template <class T>
struct Pair {
  T previous;
  T current;
};

// A stream of values: Subscribe(observer) connects and returns the subscription.
template <class T>
class Observable {
 public:
  using Observer = std::function<void(const T&)>;
  using SubscribeFn = std::function<Subscription(Observer)>;

  explicit Observable(SubscribeFn subscribe) : _subscribe(std::move(subscribe)) {}

  Subscription Subscribe(Observer observer) const {
    if (!observer || !_subscribe) return {};
    return _subscribe(std::move(observer));
  }
  // Bound to `owner`'s life (anything with Track(Subscription&&), e.g. a Component).
  template <class Owner>
  void Subscribe(Owner& owner, Observer observer) const {
    owner.Track(Subscribe(std::move(observer)));
  }

  // Each value mapped through `map`.
  template <class F>
  auto Select(F map) const -> Observable<std::decay_t<std::invoke_result_t<F&, const T&>>> {
    using U = std::decay_t<std::invoke_result_t<F&, const T&>>;
    SubscribeFn source = _subscribe;
    return Observable<U>([source, map](std::function<void(const U&)> observer) {
      return source(
          [map, observer = std::move(observer)](const T& v) mutable { observer(map(v)); });
    });
  }

  // (previous, current) from the second value on.
  Observable<Pair<T>> Pairwise() const {
    SubscribeFn source = _subscribe;
    return Observable<Pair<T>>([source](std::function<void(const Pair<T>&)> observer) {
      auto previous = std::make_shared<std::optional<T>>();
      return source([previous, observer = std::move(observer)](const T& v) {
        if (previous->has_value()) {
          Pair<T> pair{**previous, v};
          *previous = v;
          observer(pair);
        } else {
          *previous = v;
        }
      });
    });
  }

 private:
  SubscribeFn _subscribe;
};

template <class T>
class ReactiveProperty {
 public:
  using Observer = std::function<void(const T&)>;

  ReactiveProperty() : _value() {}
  explicit ReactiveProperty(T initial) : _value(std::move(initial)) {}
  ReactiveProperty(const ReactiveProperty& other) : _value(other._value) {}
  // Assigning sets the value (and notifies this property's own observers on change).
  ReactiveProperty& operator=(const ReactiveProperty& other) {
    if (this != &other) SetValue(other._value);
    return *this;
  }

  const T& Value() const { return _value; }
  // Stores and notifies when the new value differs from the current one.
  void SetValue(T value) {
    if (_value == value) return;
    _value = std::move(value);
    _changed.Raise(_value);
  }
  void SetValueAndForceNotify(T value) {
    _value = std::move(value);
    _changed.Raise(_value);
  }

  // Calls `observer` with the current value at once, then on every change.
  Subscription Subscribe(Observer observer) const {
    if (!observer) return {};
    Observer replay = observer;
    Subscription sub = _changed.Subscribe(std::move(observer));
    replay(_value);
    return sub;
  }
  template <class Owner>
  void Subscribe(Owner& owner, Observer observer) const {
    owner.Track(Subscribe(std::move(observer)));
  }

  Observable<T> AsObservable() const {
    const ReactiveProperty* self = this;
    return Observable<T>([self](Observer o) { return self->Subscribe(std::move(o)); });
  }
  template <class F>
  auto Select(F map) const {
    return AsObservable().Select(std::move(map));
  }
  Observable<Pair<T>> Pairwise() const { return AsObservable().Pairwise(); }

  int ObserverCount() const { return _changed.Count(); }
  // Disconnects every observer (the "clear before subscribing again" pattern).
  void RemoveAllObservers() { _changed.RemoveAll(); }

 private:
  T _value;
  mutable Event<const T&> _changed;
};

}  // namespace platform
