// Material: a shader with named float, colour and texture properties.
//
// Materials are shared (std::shared_ptr) by renderers; a change shows on every renderer that
// shares it (per-renderer values go into a MaterialPropertyBlock). Properties are addressed by
// name or by Shader::PropertyToID id. Reading a property never set gives 0 / clear / null;
// HasProperty tells whether it was set. "_Color" and "_MainTex" are the main colour and texture.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/render/shader.h"
#include "platform/render/texture.h"

namespace platform {

class Material {
 public:
  // A null shader logs an error; the material then has no shader.
  explicit Material(std::shared_ptr<Shader> shader);
  // A new material with the same shader and values.
  Material(const Material& other);
  Material& operator=(const Material&) = delete;
  ~Material();

  static std::shared_ptr<Material> Create(std::shared_ptr<Shader> shader);
  // Made from the shader of that name (null with an error when the name is empty).
  static std::shared_ptr<Material> Create(std::string_view shaderName);

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::shared_ptr<Shader>& GetShader() const { return _shader; }
  void SetShader(std::shared_ptr<Shader> shader) { _shader = std::move(shader); }

  bool HasProperty(int id) const;
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToID(name)); }

  void SetFloat(int id, float value) { _floats[id] = value; }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToID(name), value); }
  float GetFloat(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }

  void SetColor(int id, const Color& value) { _colors[id] = value; }
  void SetColor(std::string_view name, const Color& value) {
    SetColor(Shader::PropertyToID(name), value);
  }
  Color GetColor(int id) const;
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
  Color MainColor() const { return GetColor("_Color"); }
  void SetMainColor(const Color& c) { SetColor("_Color", c); }

  void SetTexture(int id, std::shared_ptr<Texture> texture);
  void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
    SetTexture(Shader::PropertyToID(name), std::move(texture));
  }
  std::shared_ptr<Texture> GetTexture(int id) const;
  std::shared_ptr<Texture> GetTexture(std::string_view name) const {
    return GetTexture(Shader::PropertyToID(name));
  }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

  // Texture placement: offset (0, 0) and scale (1, 1) unless set.
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;
  Vector2 MainTextureOffset() const { return GetTextureOffset("_MainTex"); }
  void SetMainTextureOffset(Vector2 o) { SetTextureOffset("_MainTex", o); }
  Vector2 MainTextureScale() const { return GetTextureScale("_MainTex"); }
  void SetMainTextureScale(Vector2 s) { SetTextureScale("_MainTex", s); }

  // Every property of `other` copied over this material's values (same-named ones replaced).
  void CopyPropertiesFrom(const Material& other);

  static std::size_t LiveCount();

 private:
  struct Placement {
    Vector2 offset{0.0f, 0.0f};
    Vector2 scale{1.0f, 1.0f};
  };

  std::string _name;
  std::shared_ptr<Shader> _shader;
  std::unordered_map<int, float> _floats;
  std::unordered_map<int, Color> _colors;
  std::unordered_map<int, std::shared_ptr<Texture>> _textures;
  std::unordered_map<int, Placement> _placements;
};

}  // namespace platform
