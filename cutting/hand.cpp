/*
 * Places a hand model under an anchor and shows one of its pose objects. A template name is
 * resolved through TemplateRegistry, the template is cloned, its local pose is reset, and the
 * clone's Hand then switches to the anchor's handPose.
 */
#include "cutting/hand.h"

#include "platform/log/log.h"
#include "platform/scene/clone_map.h"
#include "platform/scene/template_registry.h"

// Two passes, because an object listed under two poses could otherwise be switched off again after
// it was switched on. A type that is not listed leaves the whole hand hidden.
void Hand::SetPose(PoseType poseType) {
  for (const HandPose& pose : _handPoses) {
    if (platform::GameObject* object = pose.handObject.Get()) object->SetActive(false);
  }
  for (const HandPose& pose : _handPoses) {
    if (pose.poseType != poseType) continue;
    if (platform::GameObject* object = pose.handObject.Get()) object->SetActive(true);
    break;
  }
}

// A clone's handles start out naming the template's pose objects; unmapped, SetPose would switch
// those.
void Hand::RemapReferences(const platform::CloneMap& map) {
  for (HandPose& pose : _handPoses) map.RemapInPlace(pose.handObject);
}

Hand* HandPlace::CreateHand(const platform::GameObject* handTemplate) {
  if (!handTemplate) return nullptr;
  platform::GameObject* hand = platform::Instantiate(*handTemplate, &GetTransform(), false);
  if (!hand) return nullptr;
  platform::Transform& t = hand->GetTransform();
  t.SetLocalPosition(platform::Vector3::Zero);
  t.SetLocalRotation(platform::Quaternion::Identity);
  t.SetLocalScale(platform::Vector3::One);
  Hand* component = hand->GetComponent<Hand>();
  if (component) component->SetPose(handPose);
  // Null here means a clone without a Hand, which stays in the scene.
  return component;
}

Hand* HandPlace::CreateHand(const std::string& handTemplateName) {
  if (handTemplateName.empty()) return nullptr;
  const platform::GameObject* handTemplate = platform::TemplateRegistry::Find(handTemplateName);
  if (!handTemplate) {
    platform::LogError("HandPlace: no hand template named '", handTemplateName, "'");
    return nullptr;
  }
  return CreateHand(handTemplate);
}
