/*
 * Checks the input lock and the screen call through GUIManager's static methods, on a UI root that
 * MakeUiRoot builds. The table test compares the dispatcher's active flag with IsInputLocked after
 * each step, so the object and the lock lists cannot drift apart unseen. The click test then sends
 * pointer events to show that an inactive dispatcher really stops a button.
 */
#include "ui/gui_manager.h"

#include <gtest/gtest.h>

#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "ui/ui_test_support.h"

namespace {

using ui_testing::MakeUiRoot;
using ui_testing::UiFixture;

// Has no behaviour of its own. Three of them share one game object below, which shows that a lock
// belongs to a component and not to its object.
class Holder : public platform::Component {
  PLATFORM_COMPONENT(Holder)

 public:
  Holder() = default;
  Holder(const Holder&) = default;
};

class InputLockTest : public UiFixture {};

TEST_F(InputLockTest, LockIsASetOfHolders) {
  // Each step: holder (0 a, 1 b, 2 c), enable?, expected dispatcher activity afterwards.
  struct Step {
    int holder;
    bool enable;
    bool activeAfter;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  };
  const std::vector<Case> cases = {
      {"two holders release in turn",
       {{0, false, false}, {1, false, false}, {0, true, false}, {1, true, true}}},
      {"double lock, single release", {{0, false, false}, {0, false, false}, {0, true, true}}},
      {"release by a stranger on an empty list", {{2, true, true}}},
      {"release by a stranger keeps the lock",
       {{0, false, false}, {2, true, false}, {0, true, true}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto root = MakeUiRoot();
    platform::GameObject* o = platform::GameObject::Create("holders");
    Holder* holders[3] = {o->AddComponent<Holder>(), o->AddComponent<Holder>(),
                          o->AddComponent<Holder>()};
    for (const Step& s : c.steps) {
      if (s.enable) {
        GUIManager::InputEnable(holders[s.holder]);
      } else {
        GUIManager::InputDisable(holders[s.holder]);
      }
      EXPECT_EQ(root.dispatcher->ActiveSelf(), s.activeAfter);
      EXPECT_EQ(GUIManager::IsInputLocked(), !s.activeAfter);
    }
    // Both objects go at once and not at the end of a frame, so the next case builds its root
    // without meeting this one.
    platform::DestroyImmediate(o);
    platform::DestroyImmediate(root.root);
  }
}

TEST_F(InputLockTest, NullSenderChangesNothing) {
  auto root = MakeUiRoot();
  GUIManager::InputDisable(nullptr);
  EXPECT_TRUE(root.dispatcher->ActiveSelf());
  EXPECT_FALSE(GUIManager::IsInputLocked());
}

TEST_F(InputLockTest, HolderMayReleaseWhileBeingDestroyed) {
  auto root = MakeUiRoot();
  platform::GameObject* o = platform::GameObject::Create("holder");
  Holder* h = o->AddComponent<Holder>();
  GUIManager::InputDisable(h);
  platform::Destroy(o);
  // No frame has run since Destroy, so the holder's memory is still valid and its entry can be
  // matched and erased.
  GUIManager::InputEnable(h);  // e.g. from its removal step
  EXPECT_TRUE(root.dispatcher->ActiveSelf());
}

TEST_F(InputLockTest, LockedDispatcherSendsNoClick) {
  auto root = MakeUiRoot();
  platform::GameObject* b = platform::GameObject::Create("button", &root.root->GetTransform());
  b->AddComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 200.0f});
  b->AddComponent<platform::Image>();
  auto* button = b->AddComponent<platform::Button>();
  int clicks = 0;
  button->OnClick.Add([&] { ++clicks; });
  // Takes the button's world position through the canvas, so the pointer lands inside its 200 by
  // 200 rectangle.
  const platform::Vector2 at =
      root.root->GetComponent<platform::Canvas>()->WorldToScreenPoint(b->GetTransform().Position());
  GUIManager::InputDisable(root.gui);
  platform::Input::PointerDown(0, at);
  // A frame between press and release lets the input code see them as two separate states.
  RunFrames(1);
  platform::Input::PointerUp(0, at);
  RunFrames(1);
  EXPECT_EQ(clicks, 0);
  GUIManager::InputEnable(root.gui);
  platform::Input::PointerDown(0, at);
  RunFrames(1);
  platform::Input::PointerUp(0, at);
  RunFrames(1);
  // The same tap now counts, which proves that the zero above came from the lock and not from a
  // missed position.
  EXPECT_EQ(clicks, 1);
}

TEST_F(InputLockTest, ShowScreenCollectsMemoryFirst) {
  auto root = MakeUiRoot();
  ui_testing::MakeScreenTemplate(CustomUI::ScreenType::CustomerScreen, "customer", false);
  root.screens->screens = {
      platform::TemplateRegistry::Find("customer")->GetComponent<CustomUI::Screen>()};
  const int before = platform::Device::Get().GarbageCollectionCount();
  GUIManager::ShowScreen(CustomUI::ScreenType::CustomerScreen);
  EXPECT_EQ(platform::Device::Get().GarbageCollectionCount(), before + 1);
  ASSERT_NE(root.screens->ActualScreen(), nullptr);
  // Calling the screen manager directly leaves the count at before + 1, so the collection belongs
  // to GUIManager::ShowScreen alone.
  root.screens->ShowScreen(CustomUI::ScreenType::CustomerScreen);
  EXPECT_EQ(platform::Device::Get().GarbageCollectionCount(), before + 1);
}

}  // namespace
