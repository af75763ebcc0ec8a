// Keyframed float curve set at design time and evaluated at a parameter (usually time).
//
// Keys stay sorted by time. Between two keys the curve is a cubic Hermite spline using the
// left key's outTangent and the right key's inTangent; an infinite tangent holds the left
// value (a step). Outside the key range the curve holds the first or last value. An empty
// curve evaluates to 0, a one-key curve to that key's value.
#pragma once

#include <cstddef>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}

  friend constexpr bool operator==(const Keyframe& a, const Keyframe& b) {
    return a.time == b.time && a.value == b.value && a.inTangent == b.inTangent &&
           a.outTangent == b.outTangent;
  }
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // Keys are sorted by time (keys with equal times keep their order).
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Straight line through (t0, v0) and (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // S-curve from (t0, v0) to (t1, v1) with flat ends (zero tangents).
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  // Keys (0, 0) and (1, 1) with zero tangents: 3t^2 - 2t^3 on [0, 1]. The default of design
  // records that hold a curve.
  static AnimationCurve DefaultEaseInOut() { return EaseInOut(0.0f, 0.0f, 1.0f, 1.0f); }
  static AnimationCurve Constant(float t0, float t1, float value);

  float Evaluate(float t) const;

  // Inserts in time order and returns the key's index; -1 (nothing added) when a key with the
  // same time exists. AddKey(time, value) adds flat tangents.
  int AddKey(const Keyframe& key);
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key `index` (re-sorted); returns its new index, -1 for a bad index.
  int MoveKey(int index, const Keyframe& key);
  void RemoveKey(int index);
  void ClearKeys() { _keys.clear(); }

  int Length() const { return static_cast<int>(_keys.size()); }
  const std::vector<Keyframe>& Keys() const { return _keys; }
  void SetKeys(std::vector<Keyframe> keys);
  const Keyframe& operator[](int index) const { return _keys[static_cast<std::size_t>(index)]; }

  friend bool operator==(const AnimationCurve& a, const AnimationCurve& b) {
    return a._keys == b._keys;
  }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace platform
