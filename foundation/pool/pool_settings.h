// Tuning of one pool: prewarm, auto-create, activation of items, and the upkeep
// band (minItems..threshold) that maintenance holds one item per `speed` seconds.
//
// The setters clamp: minItems >= 0, threshold >= minItems, speed >= 0. A speed of
// 0 stops maintenance.
#pragma once

#include <nlohmann/json_fwd.hpp>

class PoolSettings {
 public:
  PoolSettings() = default;
  // Copies every field, the three clamped ones through their setters.
  PoolSettings(const PoolSettings& source);
  PoolSettings& operator=(const PoolSettings& source);

  bool prewarm = false;
  bool autoCreate = true;
  bool autoEnableDisable = true;

  int MinItems() const { return _minItems; }
  void SetMinItems(int value);
  int Threshold() const { return _threshold; }
  void SetThreshold(int value);
  float Speed() const { return _speed; }
  void SetSpeed(float value);
  bool Debug() const { return _debug; }
  void SetDebug(bool value) { _debug = value; }

  // Re-applies the clamping setters to the current values.
  void OnValidate();

 private:
  int _minItems = 0;
  int _threshold = 0;
  float _speed = 1.0f;
  bool _debug = false;
};

void to_json(nlohmann::json& json, const PoolSettings& settings);
void from_json(const nlohmann::json& json, PoolSettings& settings);
