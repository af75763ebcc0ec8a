// Renderer: the base of components that draw something with materials.
//
// Shared materials are shared with every other user (and with templates: a clone shares its
// template's materials); GetMaterial() gives this renderer its own copy of the first one on
// first use. Property blocks carry per-renderer values over the shared materials. Drawing is
// headless here: the renderer holds what a GPU renderer will need.
#pragma once

#include <memory>
#include <vector>

#include "platform/math/bounds.h"
#include "platform/render/material.h"
#include "platform/render/material_property_block.h"
#include "platform/scene/component.h"

namespace platform {

enum class ShadowCastingMode { kOff, kOn, kTwoSided, kShadowsOnly };

class Renderer : public Component {
 public:
  Renderer() = default;
  Renderer(const Renderer& other);

  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  // The first material, or null.
  std::shared_ptr<Material> SharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copy of the first material (made on first call); null without one.
  std::shared_ptr<Material> GetMaterial();

  void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
  void GetPropertyBlock(MaterialPropertyBlock& out) const { out = _block; }
  // The block itself, read without a copy (drawing).
  const MaterialPropertyBlock& PropertyBlock() const { return _block; }
  bool HasPropertyBlock() const { return !_block.IsEmpty(); }

  ShadowCastingMode GetShadowCastingMode() const { return _shadows; }
  void SetShadowCastingMode(ShadowCastingMode mode) { _shadows = mode; }
  bool ReceiveShadows() const { return _receiveShadows; }
  void SetReceiveShadows(bool receive) { _receiveShadows = receive; }
  int SortingOrder() const { return _sortingOrder; }
  void SetSortingOrder(int order) { _sortingOrder = order; }

  // World-space bounds of what it draws.
  virtual Bounds GetBounds() const;

 private:
  std::vector<std::shared_ptr<Material>> _materials;
  bool _ownsFirstMaterial = false;
  MaterialPropertyBlock _block;
  ShadowCastingMode _shadows = ShadowCastingMode::kOn;
  bool _receiveShadows = true;
  int _sortingOrder = 0;
};

}  // namespace platform
