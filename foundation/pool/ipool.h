// The interfaces shared by every pool and every pooled item.
//
// A pool keeps idle items oldest first, hands out the oldest and trims the oldest.
// Items receive OnAfterPop when handed out and OnBeforePush when given back.
#pragma once

#include <string>

#include "foundation/pool/pool_settings.h"

class IPool {
 public:
  virtual ~IPool() = default;
  virtual const std::string& Identifier() const = 0;
  virtual void SetIdentifier(const std::string& identifier) = 0;
  virtual PoolSettings& Settings() = 0;
  virtual void SetSettings(const PoolSettings& settings) = 0;
  // Drops every idle item.
  virtual void Clear() = 0;
  // Fills up to minItems, then trims down to threshold, at once.
  virtual void Reset() = 0;
  // Time-sliced upkeep: at most one item per whole `speed` interval.
  virtual void Update() = 0;
  // Idle items.
  virtual int Count() const = 0;
};

class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnBeforePush() = 0;
  virtual void OnAfterPop() = 0;
};

// A pooled scene component that knows its pool.
class IPoolableComponent : public IPoolable {
 public:
  // False when the item has no live pool to go back to.
  virtual bool ReturnToPool() = 0;
};
