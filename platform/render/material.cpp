/*
 * Stores a material's values in four maps keyed by property id, one each for floats, colours,
 * textures and texture placements. Name overloads turn the name into an id first, and getters look
 * it up without inserting, so reading never makes HasProperty true. An atomic counter follows
 * every construction and destruction.
 */
#include "platform/render/material.h"

#include <atomic>

#include "platform/log/log.h"

namespace platform {

namespace {
std::atomic<std::size_t> g_liveMaterials{0};
}

Material::Material(std::shared_ptr<Shader> shader) : _shader(std::move(shader)) {
  ++g_liveMaterials;
  if (!_shader) LogError("Material: made without a shader");
  if (_shader) _name = _shader->Name();
}

// Shader and textures are shared with the original, the values are copied. The count must go up
// here too, as the destructor lowers it for copies as well.
Material::Material(const Material& other)
    : _name(other._name),
      _shader(other._shader),
      _floats(other._floats),
      _colors(other._colors),
      _textures(other._textures),
      _placements(other._placements) {
  ++g_liveMaterials;
}

Material::~Material() { --g_liveMaterials; }

std::size_t Material::LiveCount() { return g_liveMaterials.load(); }

std::shared_ptr<Material> Material::Create(std::shared_ptr<Shader> shader) {
  if (!shader) {
    LogError("Material::Create: no shader");
    return nullptr;
  }
  return std::make_shared<Material>(std::move(shader));
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName) {
  return Create(Shader::Find(shaderName));
}

bool Material::HasProperty(int id) const {
  return _floats.count(id) || _colors.count(id) || _textures.count(id) || _placements.count(id);
}

float Material::GetFloat(int id) const {
  auto it = _floats.find(id);
  return it == _floats.end() ? 0.0f : it->second;
}

Color Material::GetColor(int id) const {
  auto it = _colors.find(id);
  return it == _colors.end() ? Color(0, 0, 0, 0) : it->second;
}

// A null texture is stored as an entry, so HasProperty is true afterwards.
void Material::SetTexture(int id, std::shared_ptr<Texture> texture) {
  _textures[id] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(int id) const {
  auto it = _textures.find(id);
  return it == _textures.end() ? nullptr : it->second;
}

// Creates the placement if needed, with scale (1, 1), and leaves a scale set earlier as it is.
void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  _placements[Shader::PropertyToID(name)].offset = offset;
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto it = _placements.find(Shader::PropertyToID(name));
  return it == _placements.end() ? Vector2(0, 0) : it->second.offset;
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  _placements[Shader::PropertyToID(name)].scale = scale;
}

Vector2 Material::GetTextureScale(std::string_view name) const {
  auto it = _placements.find(Shader::PropertyToID(name));
  return it == _placements.end() ? Vector2(1, 1) : it->second.scale;
}

// Values set only here stay, as do name and shader. A placement is copied whole: if `other` set
// just an offset, its scale (1, 1) replaces this material's scale.
void Material::CopyPropertiesFrom(const Material& other) {
  for (const auto& [k, v] : other._floats) _floats[k] = v;
  for (const auto& [k, v] : other._colors) _colors[k] = v;
  for (const auto& [k, v] : other._textures) _textures[k] = v;
  for (const auto& [k, v] : other._placements) _placements[k] = v;
}

}  // namespace platform
