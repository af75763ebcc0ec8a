/*
 * Drives the popup manager through showing and hiding one Shop popup that has no timeline, a show
 * timeline only, or both. MakeTemplate registers a template and gives it to root.popups; a test
 * then shows and hides through the manager and runs frames to let timelines end. The popup's hooks
 * write to the shared HookLog, so the looping tests clear that log and the template registry
 * before each pass.
 */
#include "ui/popup_manager.h"

#include <gtest/gtest.h>

#include "ui/ui_test_support.h"

namespace {

using ui_testing::HookLog;
using ui_testing::MakeTimeline;

// Writes to the shared log and not to a member, so a test can read the hook order without holding
// the instance that ran the hooks.
class RecordingPopup : public Popup {
  PLATFORM_COMPONENT(RecordingPopup)

 public:
  RecordingPopup() { type = PopupType::Shop; }
  RecordingPopup(const RecordingPopup&) = default;
  void ShowStart() override { HookLog().push_back("ShowStart"); }
  void ShowFinish() override { HookLog().push_back("ShowFinish"); }
  void HideStart() override { HookLog().push_back("HideStart"); }
  void HideFinish() override { HookLog().push_back("HideFinish"); }
};

enum class Timelines { None, ShowOnly, Both };

class PopupManagerTest : public ui_testing::UiFixture {
 protected:
  RecordingPopup* MakeTemplate(Timelines timelines) {
    auto templ = platform::GameObject::CreateTemplate("shop_popup");
    auto* popup = templ->AddComponent<RecordingPopup>();
    if (timelines != Timelines::None) popup->showAnimation = MakeTimeline(*templ, "show", 0.2f);
    if (timelines == Timelines::Both) popup->hideAnimation = MakeTimeline(*templ, "hide", 0.2f);
    // The pointer is taken before the move, because templ no longer owns the object once the
    // registry has it. The returned component belongs to that registered object.
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("shop_popup", std::move(templ));
    // Assigns the whole list, so a second pass does not keep a template from the registry that was
    // just cleared.
    root.popups->popupTemplates = {raw->GetComponent<Popup>()};
    return raw->GetComponent<RecordingPopup>();
  }
  ui_testing::UiRoot root = ui_testing::MakeUiRoot();
};

// With no timeline both callbacks run inside the calls. ShowOnly expects its hide to take frames
// too, although it has no hide timeline.
TEST_F(PopupManagerTest, ShowAndHideByTimelineKind) {
  struct Case {
    Timelines timelines;
    bool completesInCall;
  };
  for (const Case& c : {Case{Timelines::None, true}, Case{Timelines::ShowOnly, false},
                        Case{Timelines::Both, false}}) {
    SCOPED_TRACE(static_cast<int>(c.timelines));
    platform::TemplateRegistry::Clear();
    HookLog().clear();
    MakeTemplate(c.timelines);
    int shown = 0, hidden = 0, classShown = 0, classHidden = 0;
    // These listeners capture counters local to this pass. The RemoveAll calls at the end of the
    // loop body keep the next pass from writing to counters that no longer exist.
    Popup::OnShow().Add([&](Popup*) { ++classShown; });
    Popup::OnHide().Add([&](Popup*) { ++classHidden; });
    Popup* popup = GUIManager::ShowPopup(PopupType::Shop, [&] { ++shown; });
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(shown, c.completesInCall ? 1 : 0);
    RunFrames(30);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(classShown, 1);
    EXPECT_EQ(root.popups->ActivePopups().size(), 1u);
    EXPECT_EQ(root.popups->GetPopup(PopupType::Shop), popup);  // one instance per type
    root.popups->HidePopup(PopupType::Shop, [&] { ++hidden; });
    EXPECT_EQ(hidden, c.completesInCall ? 1 : 0);
    RunFrames(30);
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(classHidden, 1);
    EXPECT_TRUE(root.popups->ActivePopups().empty());
    const std::vector<std::string> expected = {"ShowStart", "ShowFinish", "HideStart",
                                               "HideFinish"};
    EXPECT_EQ(HookLog(), expected);
    Popup::OnShow().RemoveAll();
    Popup::OnHide().RemoveAll();
  }
}

// Timelines::None is left out because its show completes inside the call, which leaves nothing
// pending to drop.
TEST_F(PopupManagerTest, HideDuringShowDropsThePendingShowCompletion) {
  for (Timelines t : {Timelines::ShowOnly, Timelines::Both}) {
    SCOPED_TRACE(static_cast<int>(t));
    platform::TemplateRegistry::Clear();
    HookLog().clear();
    MakeTemplate(t);
    int shown = 0, hidden = 0;
    root.popups->ShowPopup(PopupType::Shop, [&] { ++shown; });
    // Two frames leave the 0.2 s show unfinished when the hide arrives.
    RunFrames(2);
    root.popups->HidePopup(PopupType::Shop, [&] { ++hidden; });
    RunFrames(40);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(hidden, 1);
    const std::vector<std::string> expected = {"ShowStart", "HideStart", "HideFinish"};
    EXPECT_EQ(HookLog(), expected);
  }
}

// MakeTemplate is not called here. A failed show returns null and skips its callback, while hiding
// nothing still calls back, so a caller waiting for the hide can go on.
TEST_F(PopupManagerTest, UnknownTypeAndHideOfNothing) {
  int shown = 0, hidden = 0;
  EXPECT_EQ(root.popups->ShowPopup(PopupType::Shop, [&] { ++shown; }), nullptr);
  EXPECT_EQ(shown, 0);
  root.popups->HidePopup(PopupType::Shop, [&] { ++hidden; });
  EXPECT_EQ(hidden, 1);
}

// The same pointer comes back, yet the second callback runs as well, which brings shown to 2.
TEST_F(PopupManagerTest, ShowingALivePopupAgainRestartsTheSameInstance) {
  MakeTemplate(Timelines::ShowOnly);
  int shown = 0;
  Popup* first = root.popups->ShowPopup(PopupType::Shop, [&] { ++shown; });
  RunFrames(30);
  Popup* second = root.popups->ShowPopup(PopupType::Shop, [&] { ++shown; });
  EXPECT_EQ(first, second);
  RunFrames(30);
  EXPECT_EQ(shown, 2);
}

}  // namespace
