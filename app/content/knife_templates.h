// The shop's knife and hand templates: one design record per knife (blade size and colour, rage
// levels) and the builders that turn it into a template for the TemplateRegistry.
//
// A knife template: the root carries the Knife, both movers (reaching a whole board) and the two
// timelines; its "Lift" child is lowered by the move timeline; the "Blade" below it (the rage
// yaw's rotate transform, chopped up and down by the chop timeline) is a kinematic body with the
// body collider on the "Knife" layer, the back and front faces on "KnifeBackward" and
// "KnifeForward" and the edge's trigger cutter. The hand is created on the root's "HandPlace"
// child.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cutting/rage_settings.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace platform {
class GameObject;
}

namespace content {

struct KnifeDesign {
  std::string templateName;
  platform::Vector3 bladeSize{1.6f, 0.5f, 0.05f};
  platform::Color bladeColor;
  platform::Color handleColor;
  // Seconds of one chop stroke at time scale 1.
  float chopDuration = 0.5f;
  std::vector<RageSettings> rageSettings;
  RageSettings cleanSettings;
};

inline constexpr const char* DEFAULT_HAND_TEMPLATE = "HandDefault";
// A knife's shop preview model (blade and handle only) is its template name + this.
inline constexpr const char* PREVIEW_SUFFIX = "Preview";

const std::vector<KnifeDesign>& KnifeDesigns();

std::unique_ptr<platform::GameObject> BuildKnifeTemplate(const KnifeDesign& design);
std::unique_ptr<platform::GameObject> BuildKnifePreviewTemplate(const KnifeDesign& design);
std::unique_ptr<platform::GameObject> BuildHandTemplate();

// Registers every knife template, its preview template and the hand template.
void RegisterKnifeTemplates();

}  // namespace content
