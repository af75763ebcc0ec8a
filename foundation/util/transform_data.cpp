/*
 * Blends two poses part by part with one shared factor. Clamping it once up front is what keeps
 * the unclamped vector blends from running past either pose.
 */
#include "foundation/util/transform_data.h"

#include "platform/math/mathf.h"

TransformData TransformData::Lerp(const TransformData& first, const TransformData& second,
                                  float factor) {
  const float t = platform::Mathf::Clamp01(factor);
  TransformData result;
  result.position = platform::Vector3::LerpUnclamped(first.position, second.position, t);
  result.rotation = platform::Quaternion::Lerp(first.rotation, second.rotation, t);
  result.scale = platform::Vector3::LerpUnclamped(first.scale, second.scale, t);
  return result;
}
