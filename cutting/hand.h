// Hand: the hand model that comes with the equipped knife item; it shows one pose object at a
// time. HandPlace: the anchor on which a stage creates the hand.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class Hand : public platform::Component {
  PLATFORM_COMPONENT(Hand)

 public:
  enum class PoseType : int { Default = 0 };
  struct HandPose {
    PoseType poseType = PoseType::Default;
    platform::Handle<platform::GameObject> handObject;
  };

  Hand() = default;
  Hand(const Hand& other) = default;

  // Design data: the pose objects.
  std::vector<HandPose>& HandPoses() { return _handPoses; }

  // Every pose object off, then the first pose of that type on.
  void SetPose(PoseType poseType);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  std::vector<HandPose> _handPoses;
};

class HandPlace : public platform::Component {
  PLATFORM_COMPONENT(HandPlace)

 public:
  HandPlace() = default;
  HandPlace(const HandPlace& other) = default;

  Hand::PoseType handPose = Hand::PoseType::Default;

  // Clones the template under the anchor (identity local pose) and sets its pose. A template
  // without a Hand is still placed; a null template makes nothing.
  Hand* CreateHand(const platform::GameObject* handTemplate);
  // The same by template name (TemplateRegistry); an unknown name logs an error.
  Hand* CreateHand(const std::string& handTemplateName);
};
