/*
 * Plays deliveries in a small engine scene, with recipe days, box templates and road data made up
 * for the purpose. The fixture registers these and records the room's state changes; a test picks
 * a recipe index, calls Show(), then presses the buttons and runs frames. The index selects the
 * road day, and with it whether items are shown, skipped or absent.
 */
#include "shop/content_room.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/storage/stored_settings.h"
#include "foundation/tween/mtween.h"
#include "foundation/tween/mtween_animation.h"
#include "platform/resources/resources.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"
#include "platform/scene/template_registry.h"
#include "shop/content_box.h"
#include "shop/content_manager.h"

namespace {

using State = ContentRoom::State;

// Animates nothing; it gives a timeline a length, so the box's steps take time and the states
// between them can be observed.
class StepTween : public MTweens::MTween {
  PLATFORM_COMPONENT(StepTween)

 public:
  StepTween() = default;
  StepTween(const StepTween&) = default;

 protected:
  void UpdateInternal(float) override {}
};

// Builds a child object whose timeline holds one tween of duration 0.2 starting at 0.
MTweens::MTweenAnimation* Timeline(platform::GameObject& parent, const char* name) {
  platform::GameObject* o = platform::GameObject::Create(name, &parent.GetTransform());
  auto* tween = o->AddComponent<StepTween>();
  tween->duration = 0.2f;
  auto* timeline = o->AddComponent<MTweens::MTweenAnimation>();
  timeline->AddTween(tween, 0.0f);
  return timeline;
}

// With `complete` false the collect animation is left unset, which makes the room reject the box.
// The factory runs later and keeps `name` as a bare pointer, so callers must pass text that lives
// on, such as a literal.
void RegisterBox(const char* name, bool complete) {
  platform::TemplateRegistry::Register(name, [name, complete] {
    auto templ = platform::GameObject::CreateTemplate(name);
    auto* box = templ->AddComponent<ContentBox>();
    box->showBoxAnimation = Timeline(*templ, "show");
    box->openBoxAnimation = Timeline(*templ, "open");
    box->showContentItemAnimation = Timeline(*templ, "item");
    if (complete) box->collectContentItemAnimation = Timeline(*templ, "collect");
    box->contentItemTransform =
        &platform::GameObject::Create("Anchor", &templ->GetTransform())->GetTransform();
    return templ;
  });
}

// Recipe index -> (day, recipe set): indexes 0..2 are day 0, 3..5 day 1, and so on.
class ThreeADay : public IContentRecipeDays {
 public:
  int index = 0;
  int CurrentRecipeIndex() override { return index; }
  // The address in `sets` is the recipe set's identity. Days 0 and 8 share a slot, but
  // neighbouring days differ, and neighbours are what the room compares.
  bool DayOf(int i, int& day, const void*& set) override {
    day = i / 3;
    set = &sets[static_cast<std::size_t>(day % 8)];
    return true;
  }
  int sets[8] = {};
};

class ContentRoomTest : public platform::EngineFixture {
 protected:
  // Day 1 can be delivered in full. Day 2 has one good item, the pan, among a broken box, a
  // missing box and an unknown key. Day 3 has only the broken box, and day 4 has no entry.
  void SetUp() override {
    platform::Resources::RegisterEmbedded("ContentManager", R"({
      "contentItemsDescs": [
        {"contentItem": {"itemName": "Pan", "itemKey": "pan", "itemType": "FryingPan",
                         "itemTemplate": "PanModel"}, "contentBox": "Box"},
        {"contentItem": {"itemName": "Blender", "itemKey": "blender", "itemType": "Blender"},
         "contentBox": "Box"},
        {"contentItem": {"itemName": "Oven", "itemKey": "oven", "itemType": "Baker"},
         "contentBox": "BrokenBox"},
        {"contentItem": {"itemName": "Nothing", "itemKey": "none"}, "contentBox": "Missing"}],
      "unlockContentRoad": {"days": [
        {"dayNumber": 1, "unlockedItems": ["pan", "blender"]},
        {"dayNumber": 2, "unlockedItems": ["oven", "none", "pan", "ghost"]},
        {"dayNumber": 3, "unlockedItems": ["oven"]}]}})");
    RegisterBox("Box", true);
    RegisterBox("BrokenBox", false);
    platform::TemplateRegistry::Register(
        "PanModel", [] { return platform::GameObject::CreateTemplate("PanModel"); });
    ContentRoom::SetRecipeDays(&days);
    room = platform::GameObject::Create("Room")->AddComponent<ContentRoom>();
    // Subscribing reports the current value at once, so `seen` begins with None.
    states = room->CurrentState.Subscribe([this](State s) { seen.push_back(s); });
  }

  // Plays the room as a player would until it calls back or `frames` pass.
  void PlayThrough(int frames = 600) {
    // Both buttons are pressed each frame, since a press in the wrong state does nothing. The
    // frame limit ends the loop if the room gets stuck, and the check on `finished` then fails.
    for (int i = 0; i < frames && finished == 0; ++i) {
      room->OpenCurrentContentBox();
      room->CollectReward();
      RunFrames(1);
    }
  }

  ThreeADay days;
  ContentRoom* room = nullptr;
  std::vector<State> seen;
  platform::Subscription states;
  int finished = 0;
};

// Index 2 is the last recipe of day 0 and day 1 is on the road, so the answer is true. Index 11
// also ends a day, but day 4 has no entry. Index 8 is true although nothing on day 3 can be
// presented.
TEST_F(ContentRoomTest, NeedShowOnlyAtTheLastRecipeOfADayBeforeARoadDay) {
  struct Case {
    int index;
    bool need;
  } cases[] = {{2, true}, {0, false}, {1, false}, {3, false}, {5, true}, {8, true}, {11, false}};
  for (const Case& c : cases) {
    days.index = c.index;
    EXPECT_EQ(ContentRoom::NeedShow(), c.need) << "index " << c.index;
  }
  // Index 2 gave true above, so the false here comes from the cleared pointer alone.
  ContentRoom::ClearRecipeDays(&days);
  days.index = 2;
  EXPECT_FALSE(ContentRoom::NeedShow()) << "no recipe days";
}

TEST_F(ContentRoomTest, TwoAppliancesRunTheirStatesInOrderAndCallBackOnce) {
  days.index = 2;
  const std::string key = "pan_FryingPan_is_open";
  room->Show([this] { ++finished; });
  // No frame has run yet: Show() presents the first item before it returns.
  EXPECT_EQ(room->CurrentContentItem.Value()->ItemKey(), "pan");
  ASSERT_NE(room->CurrentContentBox(), nullptr);
  EXPECT_NE(room->CurrentContentBox()->CurrentContentItem(), nullptr) << "the pan model";
  room->OpenCurrentContentBox();  // too early: the box is still coming in
  EXPECT_EQ(room->CurrentState.Value(), State::ContentBoxShowing);
  PlayThrough();
  EXPECT_EQ(finished, 1);
  const std::vector<State> one = {State::ContentBoxShowing,     State::ContentBoxShown,
                                  State::ContentBoxOpening,     State::ContentBoxOpened,
                                  State::ContentItemCollecting, State::ContentItemCollected};
  // One initial None, then the same six states for the pan and for the blender.
  std::vector<State> expected = {State::None};
  for (int i = 0; i < 2; ++i) expected.insert(expected.end(), one.begin(), one.end());
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(room->CurrentContentItem.Value()->ItemKey(), "blender");
  // Further frames and a late press must not run the finish callback again.
  RunFrames(30);
  room->CollectReward();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(StoredSettings::HasKey(key)) << "a delivery stores nothing";
}

TEST_F(ContentRoomTest, IncompleteItemsAreSkippedAndTheRoomStillFinishes) {
  // The oven and the item without a box are passed over inside Show(), so the pan is current
  // straight away. The unknown key was already dropped when the data was loaded.
  days.index = 5;  // day 2: a box without its collect tween, no box, the pan, an unknown key
  room->Show([this] { ++finished; });
  EXPECT_EQ(room->CurrentContentItem.Value()->ItemKey(), "pan");
  PlayThrough();
  EXPECT_EQ(finished, 1);

  // No frames run between Show() and the check: with nothing to present, the callback comes before
  // Show() returns.
  days.index = 8;  // day 3: nothing deliverable at all
  room->Show([this] { ++finished; });
  EXPECT_EQ(finished, 2);

  // Recipes 0 and 1 share a day, so no delivery is coming; the room still has to finish.
  days.index = 0;  // no road entry
  room->Show([this] { ++finished; });
  EXPECT_EQ(finished, 3);
}

// Walks one box through its states and presses the wrong button at each stop. With no box, before
// opening, while opening and after opening, such a press must leave the state as it was.
TEST_F(ContentRoomTest, ButtonsActOnlyInTheirOwnState) {
  room->OpenCurrentContentBox();
  room->CollectReward();
  EXPECT_EQ(room->CurrentState.Value(), State::None) << "no box";
  days.index = 2;
  room->Show([this] { ++finished; });
  // Longer than the 0.2 entrance tween, so the box is fully shown and waiting.
  RunFor(0.5f);
  room->CollectReward();
  EXPECT_EQ(room->CurrentState.Value(), State::ContentBoxShown) << "collect before opening";
  room->OpenCurrentContentBox();
  // The first press has already set ContentBoxOpening, so this one is ignored.
  room->OpenCurrentContentBox();
  EXPECT_EQ(room->CurrentState.Value(), State::ContentBoxOpening);
  RunFor(1.0f);
  EXPECT_EQ(room->CurrentState.Value(), State::ContentBoxOpened);
  room->OpenCurrentContentBox();
  EXPECT_EQ(room->CurrentState.Value(), State::ContentBoxOpened) << "opening twice";
}

class FakeRig : public IContentRoomRestaurant {
 public:
  platform::Transform* rig = nullptr;
  platform::Transform* ContentRoomCameraRig() override { return rig; }
};

// The pose has distinct x and z values, so a rig left where it was created, or given swapped axes,
// would fail.
TEST_F(ContentRoomTest, InitializeMovesTheCameraRigToTheRoomsCameraPose) {
  platform::GameObject* pose = platform::GameObject::Create("CameraPose");
  pose->GetTransform().SetPosition({6.0f, 2.0f, 14.0f});
  room->cameraTransform = &pose->GetTransform();
  FakeRig host;
  host.rig = &platform::GameObject::Create("Rig")->GetTransform();
  room->Initialize(host);
  EXPECT_FLOAT_EQ(host.rig->Position().x, 6.0f);
  EXPECT_FLOAT_EQ(host.rig->Position().z, 14.0f);
}

}  // namespace
