/*
 * Implements a controller rig that pushes a body toward its own pose, and a search that groups
 * scene objects by component type name.
 */
#include "foundation/util/design_helpers.h"

#include <algorithm>

#include "foundation/util/common_utility.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"

void PDControllerTest::PhysicsTick() {
  platform::Rigidbody* target = body.Get();
  if (!target) return;
  // The target velocity is zero, so the velocity term acts purely as a brake.
  CommonUtility::MovePDControllerBody(GetTransform().Position(), platform::Vector3(),
                                      positionFrequency, positionDamping, target);
  CommonUtility::RotatePDControllerBody(GetTransform().Rotation(), angleFrequency, angleDamping,
                                        target);
}

void ScriptFinder::FindScrips() {
  std::vector<platform::Handle<platform::GameObject>> found;
  for (platform::Component* component :
       platform::GameObject::FindObjectsOfType<platform::Component>(true)) {
    if (component->TypeName() != scriptName) continue;
    platform::Handle<platform::GameObject> object(&component->GetGameObject());
    // An object with two matching components is listed once.
    if (std::find(found.begin(), found.end(), object) == found.end()) found.push_back(object);
  }
  if (found.empty()) {
    platform::LogError("Error type name");
    return;
  }
  // Replaces any earlier list for this name; a failed search returns before this and keeps it.
  _objectsDict[scriptName] = std::move(found);
}
