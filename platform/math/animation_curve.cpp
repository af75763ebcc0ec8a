/*
 * Builds and evaluates a float curve from keys held in time order. Evaluation finds its segment by
 * binary search, so every edit has to leave the keys sorted: SetKeys sorts the whole list, while
 * AddKey and MoveKey insert at a searched position.
 */
#include "platform/math/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool KeyBefore(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  _keys = std::move(keys);
  std::stable_sort(_keys.begin(), _keys.end(), KeyBefore);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  // With both inner tangents equal to the slope of the chord, the cubic reduces to a straight
  // line. Equal times were handled above because they would divide by zero here.
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, 0.0f, slope), Keyframe(t1, v1, slope, 0.0f)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, value)});
  return AnimationCurve({Keyframe(t0, value), Keyframe(t1, value)});
}

float AnimationCurve::Evaluate(float t) const {
  if (_keys.empty()) return 0.0f;
  // NaN fails both range checks below, and the search would then return end(), which must not be
  // dereferenced.
  if (std::isnan(t)) return _keys.front().value;
  if (t <= _keys.front().time) return _keys.front().value;
  if (t >= _keys.back().time) return _keys.back().value;
  // First key strictly after t; t lies in [prev.time, next.time).
  const auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe(t, 0.0f), KeyBefore);
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0.0f) return k1.value;
  // Tested before the polynomial, where an infinite tangent would give infinity or NaN. The step
  // ends exactly at k1.time, where the next segment or the end check takes over.
  if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
  const float s = (t - k0.time) / dt;
  const float s2 = s * s;
  const float s3 = s2 * s;
  // Hermite weights for s in [0, 1). Tangents are per unit of time, so they are scaled by dt. With
  // flat keys (0, 0) and (1, 1), s = 0.25 gives h01 = 0.15625, which is the result.
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

int AnimationCurve::AddKey(const Keyframe& key) {
  const auto at = std::lower_bound(_keys.begin(), _keys.end(), key, KeyBefore);
  if (at != _keys.end() && at->time == key.time) return -1;
  const auto index = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(index);
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= Length()) return -1;
  _keys.erase(_keys.begin() + index);
  // The new index counts positions after the removal: moving key 0 of times 0, 1, 2 to 1.5 returns
  // 1. Unlike AddKey, an equal time is accepted and the key goes after it.
  const auto at = std::upper_bound(_keys.begin(), _keys.end(), key, KeyBefore);
  const auto newIndex = at - _keys.begin();
  _keys.insert(at, key);
  return static_cast<int>(newIndex);
}

void AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  _keys.erase(_keys.begin() + index);
}

}  // namespace platform
