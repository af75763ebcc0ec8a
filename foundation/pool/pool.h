// Pool<T>: a pool of plain objects of one type, owned by the pool manager's type map.
//
// Ownership moves with the item: Pop hands out a std::unique_ptr and Push (or
// ReturnToPool) takes it back. An item outlives its pool safely: its pool handle
// then reads as none and ReturnToPool simply frees it. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>

#include "foundation/pool/ipool.h"
#include "foundation/pool/pool_clock.h"
#include "foundation/pool/pool_settings.h"
#include "foundation/util/dt_time.h"
#include "platform/log/log.h"

template <class T>
class Pool;

namespace pool_detail {
// The readable full name of a type ("PoolableIntList", "Kerfwright::FastHullTest").
std::string DemangledName(const std::type_info& type);
}  // namespace pool_detail

// Weak reference to a Pool<T>: Get() is none once the pool is gone.
template <class T>
class PoolHandle {
 public:
  PoolHandle() = default;
  Pool<T>* Get() const {
    auto anchor = _anchor.lock();
    return anchor ? *anchor : nullptr;
  }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  friend class Pool<T>;
  explicit PoolHandle(std::weak_ptr<Pool<T>*> anchor) : _anchor(std::move(anchor)) {}
  std::weak_ptr<Pool<T>*> _anchor;
};

// A plain pooled object that knows the pool which made it.
template <class T>
class ITypePoolable : public IPoolable {
 public:
  virtual Pool<T>* CurrentPool() const = 0;
  virtual void Initialize(Pool<T>* pool) = 0;
};

template <class T>
class Pool final : public IPool {
  static_assert(std::is_default_constructible_v<T>, "pooled types need a default constructor");

 public:
  // No settings: a default record.
  explicit Pool(std::optional<PoolSettings> settings = std::nullopt)
      : _identifier(pool_detail::DemangledName(typeid(T))),
        _settings(settings.value_or(PoolSettings())),
        _anchor(std::make_shared<Pool*>(this)) {
    _clock.Start(_settings.Speed());
    if (_settings.prewarm) Reset();
  }
  ~Pool() override { *_anchor = nullptr; }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  const std::type_info& Type() const { return typeid(T); }
  PoolHandle<T> Handle() const { return PoolHandle<T>(_anchor); }

  const std::string& Identifier() const override { return _identifier; }
  void SetIdentifier(const std::string& identifier) override {
    if (identifier != _identifier) _identifier = identifier;
  }
  PoolSettings& Settings() override { return _settings; }
  void SetSettings(const PoolSettings& settings) override {
    _settings = settings;
    _settings.OnValidate();
  }
  int Count() const override { return static_cast<int>(_objects.size()); }
  const PoolClock& Clock() const { return _clock; }

  // The oldest idle item, else a new one when autoCreate is on, else none.
  std::unique_ptr<T> Pop() {
    std::unique_ptr<T> item;
    if (!_objects.empty()) {
      item = std::move(_objects.front());
      _objects.pop_front();
    } else if (!_settings.autoCreate) {
      return nullptr;
    } else {
      Log("Auto create item");
      item = Create();
    }
    if constexpr (std::is_base_of_v<IPoolable, T>) item->OnAfterPop();
    if (_settings.Debug()) Log("Pop " + ItemName());
    return item;
  }

  // Takes an item back as the newest idle one. The same object given twice is kept once.
  void Push(std::unique_ptr<T> item) {
    if (_settings.Debug()) Log("Push " + ItemName());
    if (!item || !DTTime::IsPlaying()) return;
    if (std::any_of(_objects.begin(), _objects.end(),
                    [&](const std::unique_ptr<T>& idle) { return idle.get() == item.get(); })) {
      platform::LogWarning("[", _identifier, "] the item is already in the pool; ignored");
      (void)item.release();  // the pool already owns it
      return;
    }
    if constexpr (std::is_base_of_v<IPoolable, T>) item->OnBeforePush();
    _objects.push_back(std::move(item));
  }

  void Clear() override {
    Log("Clear");
    _objects.clear();
  }

  void Reset() override {
    if (!DTTime::IsPlaying()) return;
    while (Count() < _settings.MinItems()) _objects.push_back(Create());
    while (Count() > _settings.Threshold()) _objects.pop_front();
    Log("Prewarm/Reset");
  }

  void Update() override {
    const int intervals = _clock.TakeIntervals(_settings.Speed());
    if (Count() > _settings.Threshold()) {
      const int drop = std::min(intervals, Count() - _settings.Threshold());
      for (int i = 0; i < drop; ++i) {
        _objects.pop_front();
        Log("Threshold exceeded: Deleting item");
      }
    } else if (Count() < _settings.MinItems()) {
      const int add = std::min(intervals, _settings.MinItems() - Count());
      for (int i = 0; i < add; ++i) {
        _objects.push_back(Create());
        Log("Below MinItems: Adding item");
      }
    }
  }

 private:
  std::unique_ptr<T> Create() {
    auto item = std::make_unique<T>();
    if constexpr (std::is_base_of_v<ITypePoolable<T>, T>) item->Initialize(this);
    return item;
  }
  std::string ItemName() const { return pool_detail::DemangledName(typeid(T)); }
  void Log(std::string_view message) const {
    LogPoolStep(_settings, _identifier, Count(), message);
  }

  std::deque<std::unique_ptr<T>> _objects;
  PoolClock _clock;
  std::string _identifier;
  PoolSettings _settings;
  std::shared_ptr<Pool*> _anchor;
};

// Gives a plain pooled item back to the pool that made it; without a live pool it is freed.
template <class T>
void ReturnToPool(std::unique_ptr<T> item) {
  static_assert(std::is_base_of_v<ITypePoolable<T>, T>, "the item must know its pool");
  if (!item) return;
  if (Pool<T>* pool = item->CurrentPool()) pool->Push(std::move(item));
}
