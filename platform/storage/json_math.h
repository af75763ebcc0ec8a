// JSON forms of the maths value types, for data assets and stored records.
//
// Vectors and quaternions are {"x", "y", "z"[, "w"]}, colours {"r", "g", "b", "a"} (floats, or
// 0..255 integers for Color32), curves {"keys": [{"time", "value", "inTangent",
// "outTangent"}]} (an infinite tangent as "Infinity" or "-Infinity"). Reading never throws: a
// missing or wrong component keeps its default.
#pragma once

#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/math/vector4.h"
#include "platform/storage/json.h"

namespace platform {

void to_json(Json& json, const Vector2& v);
void from_json(const Json& json, Vector2& v);
void to_json(Json& json, const Vector3& v);
void from_json(const Json& json, Vector3& v);
void to_json(Json& json, const Vector4& v);
void from_json(const Json& json, Vector4& v);
// A missing "w" means 1, so {} reads as the identity rotation; the result is normalised.
void to_json(Json& json, const Quaternion& q);
void from_json(const Json& json, Quaternion& q);
// A missing "a" means opaque.
void to_json(Json& json, const Color& c);
void from_json(const Json& json, Color& c);
void to_json(Json& json, const Color32& c);
void from_json(const Json& json, Color32& c);
void to_json(Json& json, const Keyframe& k);
void from_json(const Json& json, Keyframe& k);
void to_json(Json& json, const AnimationCurve& curve);
void from_json(const Json& json, AnimationCurve& curve);

}  // namespace platform
