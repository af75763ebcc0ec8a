/*
 * Converts the maths value types to and from JSON through the to_json and from_json overloads that
 * nlohmann finds by argument-dependent lookup. Each component is read on its own with ReadField,
 * so one bad component is logged and gets its fallback while the others are still read. Curves
 * build on this: their keys convert through the Keyframe overloads, and tangents take a detour
 * through two helpers because they may be infinite.
 */
#include "platform/storage/json_math.h"

#include <cmath>

namespace platform {

void to_json(Json& json, const Vector2& v) { json = Json{{"x", v.x}, {"y", v.y}}; }
void from_json(const Json& json, Vector2& v) {
  ReadField(json, "x", v.x, 0.0f, "Vector2");
  ReadField(json, "y", v.y, 0.0f, "Vector2");
}

void to_json(Json& json, const Vector3& v) { json = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}}; }
void from_json(const Json& json, Vector3& v) {
  ReadField(json, "x", v.x, 0.0f, "Vector3");
  ReadField(json, "y", v.y, 0.0f, "Vector3");
  ReadField(json, "z", v.z, 0.0f, "Vector3");
}

void to_json(Json& json, const Vector4& v) {
  json = Json{{"x", v.x}, {"y", v.y}, {"z", v.z}, {"w", v.w}};
}
void from_json(const Json& json, Vector4& v) {
  ReadField(json, "x", v.x, 0.0f, "Vector4");
  ReadField(json, "y", v.y, 0.0f, "Vector4");
  ReadField(json, "z", v.z, 0.0f, "Vector4");
  ReadField(json, "w", v.w, 0.0f, "Vector4");
}

void to_json(Json& json, const Quaternion& q) {
  json = Json{{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}};
}
void from_json(const Json& json, Quaternion& q) {
  ReadField(json, "x", q.x, 0.0f, "Quaternion");
  ReadField(json, "y", q.y, 0.0f, "Quaternion");
  ReadField(json, "z", q.z, 0.0f, "Quaternion");
  ReadField(json, "w", q.w, 1.0f, "Quaternion");
  // Runs after the fallbacks are in place, so stored values that are not of unit length are
  // normalised together with any default.
  q = Quaternion::Normalize(q);
}

void to_json(Json& json, const Color& c) {
  json = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}
void from_json(const Json& json, Color& c) {
  ReadField(json, "r", c.r, 0.0f, "Color");
  ReadField(json, "g", c.g, 0.0f, "Color");
  ReadField(json, "b", c.b, 0.0f, "Color");
  ReadField(json, "a", c.a, 1.0f, "Color");
}

void to_json(Json& json, const Color32& c) {
  json = Json{{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}};
}
void from_json(const Json& json, Color32& c) {
  // The target type sets the accepted range: 300 does not fit std::uint8_t, so it is logged and
  // becomes 0 instead of wrapping to 44.
  ReadField(json, "r", c.r, std::uint8_t{0}, "Color32");
  ReadField(json, "g", c.g, std::uint8_t{0}, "Color32");
  ReadField(json, "b", c.b, std::uint8_t{0}, "Color32");
  ReadField(json, "a", c.a, std::uint8_t{255}, "Color32");
}

namespace {

// Stepped keys have infinite tangents, which JSON numbers cannot hold.
Json TangentToJson(float tangent) {
  if (std::isfinite(tangent)) return tangent;
  // nlohmann writes a NaN as null, which would be logged as a wrong type on reading; 0 reads back
  // quietly.
  if (std::isnan(tangent)) return 0.0f;
  return tangent > 0.0f ? "Infinity" : "-Infinity";
}

void ReadTangent(const Json& json, const char* name, float& out) {
  const auto it = json.find(name);
  if (it != json.end() && it->is_string()) {
    const std::string text = it->get<std::string>();
    if (text == "Infinity" || text == "-Infinity") {
      out = text[0] == '-' ? -Mathf::Infinity : Mathf::Infinity;
      return;
    }
  }
  // Numbers, missing fields and other strings end up here; a string such as "inf" is logged and
  // gives 0.
  ReadField(json, name, out, 0.0f, "Keyframe");
}

}  // namespace

void to_json(Json& json, const Keyframe& k) {
  json = Json{{"time", k.time},
              {"value", k.value},
              {"inTangent", TangentToJson(k.inTangent)},
              {"outTangent", TangentToJson(k.outTangent)}};
}
void from_json(const Json& json, Keyframe& k) {
  ReadField(json, "time", k.time, 0.0f, "Keyframe");
  ReadField(json, "value", k.value, 0.0f, "Keyframe");
  // The two reads above have already logged a value that is not an object; going on would log two
  // more errors. The tangents stay as they were.
  if (!json.is_object()) return;
  ReadTangent(json, "inTangent", k.inTangent);
  ReadTangent(json, "outTangent", k.outTangent);
}

void to_json(Json& json, const AnimationCurve& curve) {
  Json keys = Json::array();
  for (const Keyframe& k : curve.Keys()) keys.push_back(k);
  json = Json{{"keys", std::move(keys)}};
}
void from_json(const Json& json, AnimationCurve& curve) {
  std::vector<Keyframe> keys;
  ReadField(json, "keys", keys, std::vector<Keyframe>{}, "AnimationCurve");
  // Runs even when the read failed, passing the empty fallback list.
  curve.SetKeys(std::move(keys));
}

}  // namespace platform
