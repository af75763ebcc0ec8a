// The drinks' stage templates: the fridge (a 3 x 2 grid of fruit containers on a shelf, one
// template per container kind), the blender (a jar with its liquid, the scales the fridge sends
// fruit onto, and a tip-over played by its animator) and the glass (a glass with its liquid).
//
// Register them (RegisterDrinkTemplates) after the ingredient templates and before the first
// level is built; the container templates clone the ingredient templates.
#pragma once

#include <memory>
#include <string>

#include "platform/render/animator.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "stages/fridge/fridge_recipe_stage.h"

namespace platform {
class GameObject;
}

namespace content {

inline constexpr const char* FRIDGE_STAGE_TEMPLATE = "StageFridge";
inline constexpr const char* BLENDER_STAGE_TEMPLATE = "StageBlender";
inline constexpr const char* GLASS_STAGE_TEMPLATE = "StageGlass";

// "FridgeContainer" + the kind's value.
std::string FridgeContainerTemplateName(FridgeContainerType type);

std::unique_ptr<platform::GameObject> BuildFridgeContainerTemplate(FridgeContainerType type);
std::unique_ptr<platform::GameObject> BuildFridgeStageTemplate();
std::unique_ptr<platform::GameObject> BuildBlenderStageTemplate();
std::unique_ptr<platform::GameObject> BuildGlassStageTemplate();

void RegisterDrinkTemplates();

}  // namespace content

// Tips the blender's jar over while its animator plays "Unload": the jar turns about the
// forward axis up to maxAngle over the first riseShare of the clip, and stands up again in any
// other state.
class BlenderTipOver : public platform::Component {
  PLATFORM_COMPONENT(BlenderTipOver)

 public:
  BlenderTipOver() = default;
  BlenderTipOver(const BlenderTipOver& other)
      : platform::Component(other),
        animator(other.animator),
        jar(other.jar),
        maxAngle(other.maxAngle),
        riseShare(other.riseShare) {}

  platform::Handle<platform::Animator> animator;
  platform::Handle<platform::Transform> jar;
  float maxAngle = 100.0f;
  float riseShare = 0.8f;

  void Tick() override;
  void RemapReferences(const platform::CloneMap& map) override {
    map.RemapInPlace(animator);
    map.RemapInPlace(jar);
  }
};
