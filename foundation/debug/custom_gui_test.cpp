/*
 * Drives the debug overlay with simulated pointers and stepped frames, then compares its flags,
 * the console, the drawing component and the recorded drawing passes. Touch support decides which
 * gesture a test exercises, and the build override decides whether the gesture counts at all. A
 * frame has to run after each input change, because the overlay only sees input in its Tick. The
 * last test needs no engine and covers the console's option list alone.
 */
#include "foundation/debug/custom_gui.h"

#include <gtest/gtest.h>

#include "foundation/debug/debug_console.h"
#include "foundation/debug/immediate_gui.h"
#include "platform/input/input.h"
#include "platform/log/log.h"
#include "platform/scene/engine_fixture.h"
#include "platform/scene/game_object.h"

namespace {

using platform::Input;

class CustomGUITest : public platform::EngineFixture {
 protected:
  // Input state is static; it is reset before and after each test so that a pointer left down
  // cannot act as a gesture in the next.
  CustomGUITest() { Input::Reset(); }
  ~CustomGUITest() override { Input::Reset(); }

  void Touches(int count) {
    for (int i = 0; i < count; ++i) Input::PointerDown(i, {10.0f * i, 10.0f});
  }
  // Ids match those given by Touches, so Lift(3, 1) raises only the fourth finger.
  void Lift(int first, int count) {
    for (int i = first; i < first + count; ++i) Input::PointerUp(i, {10.0f * i, 10.0f});
  }
  void RightClick() {
    // Pointer id 1 stands for the right button. The frame after the release is needed too: it
    // opens the overlay's latch, so that the next click toggles again.
    Input::PointerDown(1, {5, 5});
    RunFrames(1);
    Input::PointerUp(1, {5, 5});
    RunFrames(1);
  }
};

TEST_F(CustomGUITest, FourTouchesToggleOnceAndAgainAfterAFingerComesBack) {
  CustomDebug::SetDebugBuildOverride(true);
  Input::SetTouchSupported(true);
  ASSERT_NE(CustomGUI::Instance(), nullptr);

  Touches(4);
  // Without the latch, five held frames would flip the flag five times; here it flips once.
  RunFrames(5);  // held for several frames
  EXPECT_TRUE(CustomGUI::needShowDebugGUI);
  EXPECT_TRUE(DebugConsole::IsVisible());
  EXPECT_EQ(DebugConsole::ActiveTab(), DebugConsole::Tab::kOptions);
  EXPECT_TRUE(CustomGUI::Instance()->GuiDebug()->Enabled());

  Lift(3, 1);
  RunFrames(2);
  // With three touches left the gesture had ended, so the returning finger completes a new one and
  // toggles the overlay off.
  Input::PointerDown(3, {30, 10});
  RunFrames(2);
  EXPECT_FALSE(CustomGUI::needShowDebugGUI);
  EXPECT_FALSE(DebugConsole::IsVisible());
  EXPECT_FALSE(CustomGUI::Instance()->GuiDebug()->Enabled());
}

TEST_F(CustomGUITest, RightClickTogglesOnTheDesktop) {
  CustomDebug::SetDebugBuildOverride(true);
  Input::SetTouchSupported(false);
  CustomGUI::Instance();
  RightClick();
  EXPECT_TRUE(CustomGUI::needShowDebugGUI);
  RightClick();
  EXPECT_FALSE(CustomGUI::needShowDebugGUI);
}

TEST_F(CustomGUITest, ReleaseBuildWithoutTheRemoteSwitchIgnoresTheGesture) {
  CustomDebug::SetDebugBuildOverride(false);
  EXPECT_FALSE(CustomGUI::needShowDebugForced);  // off by default outside debug builds
  Input::SetTouchSupported(false);
  CustomGUI::Instance();
  RightClick();
  EXPECT_FALSE(CustomGUI::needShowDebugGUI);
  EXPECT_FALSE(DebugConsole::IsVisible());

  CustomGUI::needShowDebugForced = true;  // the remote setting allows it
  // The click made before permission left no trace, so this one is the first toggle and turns the
  // overlay on.
  RightClick();
  EXPECT_TRUE(CustomGUI::NeedShowDebugGUI());
  CustomGUI::needShowDebugForced = false;  // and takes it back: everything hides
  // NeedShowDebugGUI() changes as soon as the forced flag does, but the console and the component
  // are hidden by the next Tick.
  RunFrames(1);
  EXPECT_FALSE(CustomGUI::NeedShowDebugGUI());
  EXPECT_FALSE(DebugConsole::IsVisible());
  EXPECT_FALSE(CustomGUI::Instance()->GuiDebug()->Enabled());
}

TEST_F(CustomGUITest, SubscriptionCreatesTheOverlayAndItsPassDrawsTheControls) {
  CustomDebug::SetDebugBuildOverride(true);
  Input::SetTouchSupported(false);
  // No overlay exists yet, so the one found below was made by the subscription.
  ASSERT_EQ(CustomGUI::InstanceIfExist(), nullptr);
  int levelsSkipped = 0;
  const auto id = CustomGUI::AddOnDebugGUI([&] {
    if (ImmediateGui::Button("NextLevel")) ++levelsSkipped;
  });
  // 0 is the id returned when a listener is refused.
  EXPECT_NE(id, 0u);
  CustomGUI* gui = CustomGUI::InstanceIfExist();
  ASSERT_NE(gui, nullptr);
  EXPECT_EQ(gui->GetTransform().Parent()->GetGameObject().Name(), "AutoSingletons");

  RunFrames(1);
  EXPECT_EQ(ImmediateGui::PassCount(), 0);  // hidden: no pass
  RightClick();
  EXPECT_EQ(ImmediateGui::LastPass(), std::vector<std::string>{"Button:NextLevel"});
  // The queued click makes Button return true in the next pass, which is what raises levelsSkipped
  // to 1.
  ImmediateGui::QueueClick("NextLevel");
  RunFrames(1);
  EXPECT_EQ(levelsSkipped, 1);
  CustomGUI::RemoveOnDebugGUI(id);
  RunFrames(1);
  // The overlay is still on, so a pass ran after the removal, but with nobody to draw in it.
  EXPECT_TRUE(ImmediateGui::LastPass().empty());
}

TEST_F(CustomGUITest, ListenersAreRemovedQuietlyAfterTheOverlayIsGone) {
  const auto draw = CustomGUI::AddOnDebugGUI([] {});
  const auto enter = CustomGUI::AddOnDebugGUIEnter([] {});
  const auto exit = CustomGUI::AddOnDebugGUIExit([] {});
  CustomGUI* gui = CustomGUI::InstanceIfExist();
  ASSERT_NE(gui, nullptr);
  platform::Destroy(&gui->GetGameObject());
  RunFrames(1);
  // Capturing starts after the overlay is destroyed, so only messages from the removals themselves
  // would be counted.
  platform::LogCapture log;
  CustomGUI::RemoveOnDebugGUI(draw);
  CustomGUI::RemoveOnDebugGUIEnter(enter);
  CustomGUI::RemoveOnDebugGUIExit(exit);
  EXPECT_TRUE(log.Entries().empty());
  EXPECT_EQ(CustomGUI::onDebugGUI.Count(), 0);
  EXPECT_EQ(CustomGUI::onDebugGUIEnter.Count(), 0);
  EXPECT_EQ(CustomGUI::onDebugGUIExit.Count(), 0);
  // Removing listeners must not bring the overlay back, as going through Instance() could.
  EXPECT_EQ(CustomGUI::InstanceIfExist(), nullptr);
}

TEST(DebugConsoleTest, GameRegistersLevelOptions) {
  int level = 5;
  DebugConsole::AddOption("NextLevel", [&] { ++level; });
  DebugConsole::AddOption("PreviousLevel", [&] { --level; });
  EXPECT_EQ(DebugConsole::OptionNames(), (std::vector<std::string>{"NextLevel", "PreviousLevel"}));
  EXPECT_TRUE(DebugConsole::InvokeOption("NextLevel"));
  EXPECT_TRUE(DebugConsole::InvokeOption("NextLevel"));
  EXPECT_TRUE(DebugConsole::InvokeOption("PreviousLevel"));
  // Two steps up and one down from 5 give 6.
  EXPECT_EQ(level, 6);
  EXPECT_FALSE(DebugConsole::InvokeOption("Missing"));
  EXPECT_TRUE(DebugConsole::RemoveOption("NextLevel"));
  EXPECT_FALSE(DebugConsole::HasOption("NextLevel"));
  // Options are registered statically, so the remaining one is removed to keep it out of other
  // tests.
  DebugConsole::RemoveOption("PreviousLevel");
}

}  // namespace
