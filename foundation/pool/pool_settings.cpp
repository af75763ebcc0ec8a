/*
 * Keeps a pool's settings within their limits however they arrive: through a setter, a copy or
 * JSON. The lower limit of threshold is the current minItems, so wherever the clamped values are
 * written together, minItems goes first. Reading JSON fills a fresh object and then assigns it, so
 * none of the target's former values survive and absent fields end up at their defaults.
 */
#include "foundation/pool/pool_settings.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "platform/log/log.h"

PoolSettings::PoolSettings(const PoolSettings& source)
    : prewarm(source.prewarm),
      autoCreate(source.autoCreate),
      autoEnableDisable(source.autoEnableDisable),
      _debug(source._debug) {
  SetMinItems(source._minItems);
  SetThreshold(source._threshold);
  SetSpeed(source._speed);
}

PoolSettings& PoolSettings::operator=(const PoolSettings& source) {
  // In a self-assignment the resets below would wipe the three clamped values before the setters
  // read them.
  if (this != &source) {
    prewarm = source.prewarm;
    autoCreate = source.autoCreate;
    autoEnableDisable = source.autoEnableDisable;
    _debug = source._debug;
    _minItems = 0;
    _threshold = 0;
    _speed = 1.0f;
    SetMinItems(source._minItems);
    SetThreshold(source._threshold);
    SetSpeed(source._speed);
  }
  return *this;
}

void PoolSettings::SetMinItems(int value) {
  value = std::max(0, value);
  if (value != _minItems) _minItems = value;
}

void PoolSettings::SetThreshold(int value) {
  // With minItems 3 a request for 1 gives 3. The limit is read at the moment of the call and
  // SetMinItems leaves threshold alone, so set minItems first or call OnValidate afterwards.
  value = std::max(_minItems, value);
  if (value != _threshold) _threshold = value;
}

void PoolSettings::SetSpeed(float value) {
  // NaN would stall maintenance forever without saying so; treat it as "stopped".
  if (std::isnan(value)) value = 0.0f;
  value = std::max(0.0f, value);
  if (value != _speed) _speed = value;
}

void PoolSettings::OnValidate() {
  SetMinItems(_minItems);
  SetThreshold(_threshold);
  SetSpeed(_speed);
}

void to_json(nlohmann::json& json, const PoolSettings& settings) {
  // The keys must match those in from_json: a renamed key would count as absent there, which gives
  // the default without a log message.
  json = nlohmann::json{{"prewarm", settings.prewarm},
                        {"autoCreate", settings.autoCreate},
                        {"autoEnableDisable", settings.autoEnableDisable},
                        {"minItems", settings.MinItems()},
                        {"threshold", settings.Threshold()},
                        {"speed", settings.Speed()},
                        {"debug", settings.Debug()}};
}

namespace {
// Takes a field when present with the right type; anything else keeps the default.
template <class V>
V Read(const nlohmann::json& json, const char* key, V fallback) {
  auto it = json.find(key);
  if (it == json.end()) return fallback;
  if constexpr (std::is_same_v<V, bool>) {
    if (it->is_boolean()) return it->get<bool>();
  } else if (it->is_number()) {
    // Going through double lets an int field accept 2.7 (cast to 2) or 1e30 (cut to 2000000000).
    const double value = it->get<double>();
    if (std::isfinite(value)) {
      return static_cast<V>(std::clamp(value, -2.0e9, 2.0e9));  // keeps int casts defined
    }
  }
  platform::LogError("PoolSettings: field \"", key, "\" has the wrong type, using ", fallback);
  return fallback;
}
}  // namespace

void from_json(const nlohmann::json& json, PoolSettings& settings) {
  PoolSettings result;
  if (!json.is_object()) {
    platform::LogError("PoolSettings: expected an object, using the defaults");
    settings = result;
    return;
  }
  result.prewarm = Read(json, "prewarm", result.prewarm);
  result.autoCreate = Read(json, "autoCreate", result.autoCreate);
  result.autoEnableDisable = Read(json, "autoEnableDisable", result.autoEnableDisable);
  result.SetMinItems(Read(json, "minItems", result.MinItems()));
  result.SetThreshold(Read(json, "threshold", result.Threshold()));
  result.SetSpeed(Read(json, "speed", result.Speed()));
  result.SetDebug(Read(json, "debug", result.Debug()));
  settings = result;
}
