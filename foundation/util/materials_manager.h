// MaterialsManager: shares materials between renderers that differ only in a few tint and
// shading values. Optimize gives a renderer the first listed material with its shader and
// moves those values into the renderer's property block.
#pragma once

#include <memory>
#include <vector>

#include "foundation/singleton/singleton_component.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/shader.h"

class MaterialsManager : public SingletonComponent<MaterialsManager> {
  PLATFORM_COMPONENT(MaterialsManager)

 public:
  static constexpr const char* COLOR_PROPERTIES[] = {"_ShadowColor", "_ShadeColor", "_TintColor",
                                                     "_HighliteColor", "_SpecularColor"};
  static constexpr const char* FLOAT_PROPERTIES[] = {"_ShadeMin", "_ShadeMax", "_Shininess",
                                                     "_AlphaX", "_AlphaY"};

  // Shared materials set at design time.
  std::vector<std::shared_ptr<platform::Material>> materials;

  void Optimize(platform::Renderer* renderer);
  // The first listed material with this shader, or none.
  std::shared_ptr<platform::Material> FindMaterial(
      const std::shared_ptr<platform::Shader>& shader) const;

  MaterialsManager() = default;
  MaterialsManager(const MaterialsManager& other)
      : SingletonComponent<MaterialsManager>(other), materials(other.materials) {}
};

// At its first frame, optimises every renderer below it.
class MaterialsOptimizer : public platform::Component {
  PLATFORM_COMPONENT(MaterialsOptimizer)

 public:
  void OnFirstFrame() override;
};
