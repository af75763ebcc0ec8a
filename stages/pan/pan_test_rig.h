// Test support: a pan rig (controller, pan with a grill, the five strategies, one quick-time
// template per kind) and an application manager for the time scale.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "foundation/tween/mtween_transform.h"
#include "game/application_manager.h"
#include "game/manager_test_fixture.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"
#include "stages/pan/pan_controller.h"
#include "stages/pan/pan_controller_strategies.h"

namespace pan_test {

// Any type that is not a swipe, None included, ends in the default branch and yields a tap event.
inline QuickTimeEvent* AddTemplate(platform::GameObject& parent, QuickTimeEventType type) {
  platform::GameObject* o = platform::GameObject::Create("qte", &parent.GetTransform());
  switch (type) {
    case QuickTimeEventType::SwipeUp:
      return o->AddComponent<SwipeUpQuickTimeEvent>();
    case QuickTimeEventType::SwipeRight:
      return o->AddComponent<SwipeRightQuickTimeEvent>();
    case QuickTimeEventType::SwipeLeft:
      return o->AddComponent<SwipeLeftQuickTimeEvent>();
    case QuickTimeEventType::SwipeDown:
      return o->AddComponent<SwipeDownQuickTimeEvent>();
    default:
      return o->AddComponent<TapQuickTimeEvent>();
  }
}

// Plain pointers into the scene for tests to reach the parts. The struct frees nothing, so they
// are usable only while the rig's objects exist.
struct Rig {
  PanController* controller = nullptr;
  Pan* pan = nullptr;
  Grill* grill = nullptr;
  PanControllerStrategy1* one = nullptr;
  PanControllerStrategy2* two = nullptr;
  PanControllerStrategy3* three = nullptr;
  PanControllerStrategy4* four = nullptr;
  PanControllerStrategy5* five = nullptr;
};

// Slow motion 0.25 while an event runs, back to 1 after; both at once (duration 0).
inline Rig BuildRig(platform::GameObject* parent = nullptr) {
  Rig rig;
  platform::GameObject* root =
      platform::GameObject::Create("PanRig", parent ? &parent->GetTransform() : nullptr);
  // The root stays inactive while components are added and fields are filled. Activating it
  // earlier would run their creation steps with references still unset.
  root->SetActive(false);
  platform::GameObject* templates =
      platform::GameObject::Create("Templates", &root->GetTransform());
  // The templates carry their own inactive flag, so they stay dormant when the root is activated
  // at the end; they serve only as sources to copy.
  templates->SetActive(false);
  std::vector<platform::Handle<QuickTimeEvent>> qtes;
  for (QuickTimeEventType t :
       {QuickTimeEventType::SwipeUp, QuickTimeEventType::SwipeRight, QuickTimeEventType::SwipeLeft,
        QuickTimeEventType::SwipeDown, QuickTimeEventType::Tap}) {
    qtes.emplace_back(AddTemplate(*templates, t));
  }
  platform::GameObject* panObject = platform::GameObject::Create("Pan", &root->GetTransform());
  platform::GameObject* hot = platform::GameObject::Create("Hot", &panObject->GetTransform());
  // As a trigger the box reports overlaps without pushing bodies away.
  hot->AddComponent<platform::BoxCollider>()->SetIsTrigger(true);
  auto* trigger = hot->AddComponent<TriggerHandler>();
  rig.grill = panObject->AddComponent<Grill>();
  rig.grill->grillTrigger = trigger;
  rig.pan = panObject->AddComponent<Pan>();
  rig.pan->grill = rig.grill;
  // One transform plays several roles: idle animation root, default pose and, further down, the
  // controller's panTransform. A test that turns the pan object therefore changes all of them
  // together.
  rig.pan->idleAnimationRotateRoot = &panObject->GetTransform();
  rig.pan->defaultTransform = &panObject->GetTransform();
  rig.controller = root->AddComponent<PanController>();
  rig.controller->pan = rig.pan;
  rig.controller->quickTimeEvents = qtes;
  rig.controller->panTransform = &panObject->GetTransform();
  // The strategies sit on the same object as the controller. Only the first gets time scales here;
  // the others keep their own settings.
  rig.one = root->AddComponent<PanControllerStrategy1>();
  rig.one->onQteTriggered.resultTimeScale = 0.25f;
  rig.one->onQteFinished.resultTimeScale = 1.0f;
  rig.two = root->AddComponent<PanControllerStrategy2>();
  rig.three = root->AddComponent<PanControllerStrategy3>();
  rig.four = root->AddComponent<PanControllerStrategy4>();
  rig.five = root->AddComponent<PanControllerStrategy5>();
  // Last step of the wiring: creation steps run from here, with the references above in place.
  root->SetActive(true);
  return rig;
}

class PanFixture : public ManagerTestFixture {
 protected:
  // Built in the constructor because the test framework runs it before SetUp, so the manager
  // exists by the time a derived fixture builds its rig there.
  PanFixture() {
    platform::GameObject* app = platform::GameObject::Create("ApplicationManager");
    app->AddComponent<ApplicationManager>();
  }
  // One frame of 1/60 s of unscaled time.
  void Frame(int n = 1) { RunFrames(n); }
};

}  // namespace pan_test
