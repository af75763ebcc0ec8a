// Per-renderer material values: floats and colours by property id (or name) that a renderer
// applies over its shared materials without changing them.
//
// A block is a value: Renderer::SetPropertyBlock copies it in, GetPropertyBlock copies it out.
#pragma once

#include <string_view>
#include <unordered_map>

#include "platform/math/color.h"
#include "platform/render/shader.h"

namespace platform {

class MaterialPropertyBlock {
 public:
  void SetFloat(int id, float value) { _floats[id] = value; }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  void SetColor(int id, const Color& value) { _colors[id] = value; }
  void SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
  }
  // 0 / clear when not set.
  float GetFloat(int id) const {
    auto it = _floats.find(id);
    return it == _floats.end() ? 0.0f : it->second;
  }
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  Color GetColor(int id) const {
    auto it = _colors.find(id);
    return it == _colors.end() ? Color(0, 0, 0, 0) : it->second;
  }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  bool HasFloat(int id) const { return _floats.count(id) != 0; }
  bool HasColor(int id) const { return _colors.count(id) != 0; }

  bool IsEmpty() const { return _floats.empty() && _colors.empty(); }
  void Clear() {
    _floats.clear();
    _colors.clear();
  }

 private:
  std::unordered_map<int, float> _floats;
  std::unordered_map<int, Color> _colors;
};

}  // namespace platform
