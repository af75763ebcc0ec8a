/*
 * Swaps a renderer's material for a listed one with the same shader while keeping its look.
 * MaterialsOptimizer feeds the renderers to Optimize, which finds the shared material and copies
 * the old one's listed values into the property block. Without a manager or a matching material,
 * the renderer is left as it was.
 */
#include "foundation/util/materials_manager.h"

#include "platform/render/material_property_block.h"
#include "platform/scene/game_object.h"

namespace {
// Property ids, looked up once.
struct PropertyIds {
  int colors[5];
  int floats[5];
};
const PropertyIds& Ids() {
  static const PropertyIds ids = [] {
    PropertyIds result{};
    for (int i = 0; i < 5; ++i) {
      result.colors[i] = platform::Shader::PropertyToID(MaterialsManager::COLOR_PROPERTIES[i]);
      result.floats[i] = platform::Shader::PropertyToID(MaterialsManager::FLOAT_PROPERTIES[i]);
    }
    return result;
  }();
  return ids;
}
}  // namespace

std::shared_ptr<platform::Material> MaterialsManager::FindMaterial(
    const std::shared_ptr<platform::Shader>& shader) const {
  for (const auto& material : materials) {
    // Shaders are compared by pointer, so an equal-looking but separate shader object does not
    // match. Empty list entries are skipped.
    if (material && material->GetShader() == shader) return material;
  }
  return nullptr;
}

void MaterialsManager::Optimize(platform::Renderer* renderer) {
  if (!renderer) return;
  // Taken before the swap and held by shared pointer, so its values can still be read once the
  // renderer has let go of it.
  const std::shared_ptr<platform::Material> old = renderer->SharedMaterial();
  if (!old) return;
  std::shared_ptr<platform::Material> shared = FindMaterial(old->GetShader());
  if (!shared) return;
  renderer->SetSharedMaterial(shared);
  platform::MaterialPropertyBlock block;
  // Starting from the renderer's current block carries over entries outside the two property
  // lists.
  renderer->GetPropertyBlock(block);
  const PropertyIds& ids = Ids();
  for (int id : ids.colors) {
    // Properties the old material lacks are not written, leaving the shared material's own
    // behaviour in place.
    if (old->HasProperty(id)) block.SetColor(id, old->GetColor(id));
  }
  for (int id : ids.floats) {
    if (old->HasProperty(id)) block.SetFloat(id, old->GetFloat(id));
  }
  renderer->SetPropertyBlock(block);
}

void MaterialsOptimizer::OnFirstFrame() {
  MaterialsManager* manager = MaterialsManager::Instance();
  if (!manager) return;
  for (platform::Renderer* renderer :
       GetGameObject().GetComponentsInChildren<platform::Renderer>(true)) {
    manager->Optimize(renderer);
  }
}
