/*
 * Gives the rotation between two sets of Euler angles: Euler interpolates the angles and converts
 * the result, any other type converts both ends first and interpolates the rotations.
 */
#include "foundation/tween/mtween_transform.h"

namespace MTweens {

platform::Quaternion TweenRotation(RotationType type, const platform::Vector3& a,
                                   const platform::Vector3& b, float t) {
  if (type == RotationType::Euler) {
    return platform::Quaternion::Euler(platform::Vector3::Slerp(a, b, t));
  }
  return platform::Quaternion::LerpUnclamped(platform::Quaternion::Euler(a),
                                             platform::Quaternion::Euler(b), t);
}

}  // namespace MTweens
