/*
 * Polls the overlay gesture each Tick and makes the debug console and the drawing component follow
 * one static flag. Subscribers reach the drawing pass through a static event, which the component
 * raises between Begin and End while it is enabled. Permission is asked anew each Tick, so a
 * change of the forced flag takes effect without a restart. Because flags and events are static
 * and outlive the overlay, a test reset hook puts them back to their defaults.
 */
#include "foundation/debug/custom_gui.h"

#include "foundation/debug/debug_console.h"
#include "foundation/debug/immediate_gui.h"
#include "platform/events/test_reset.h"
#include "platform/input/input.h"
#include "platform/scene/game_object.h"

namespace {
// Empty means no override: IsDebugBuild then goes by NDEBUG.
std::optional<bool>& DebugBuildOverride() {
  static std::optional<bool> value;
  return value;
}
}  // namespace

bool CustomDebug::IsDebugBuild() {
  if (DebugBuildOverride()) return *DebugBuildOverride();
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void CustomDebug::SetDebugBuildOverride(std::optional<bool> debugBuild) {
  DebugBuildOverride() = debugBuild;
}

bool CustomDebug::Enable() { return IsDebugBuild() || CustomGUI::needShowDebugForced; }

void CustomGUI::EnsureResetHook() {
  // The static initialiser runs once per process, so the many callers of this function register a
  // single hook.
  static const bool hooked = [] {
    platform::RegisterTestReset([] {
      needShowDebugForced = false;
      needShowDebugGUI = false;
      needShowDebugSwitch = false;
      onDebugGUI.RemoveAll();
      onDebugGUIEnter.RemoveAll();
      onDebugGUIExit.RemoveAll();
      DebugBuildOverride().reset();
    });
    return true;
  }();
  (void)hooked;
}

namespace {
platform::ListenerId AddThroughInstance(platform::Event<>& event, std::function<void()> fn) {
  // Instance() makes the overlay if needed. It is asked before adding, so a refused listener never
  // enters the event.
  if (!CustomGUI::Instance()) return 0;
  return event.Add(std::move(fn));
}
}  // namespace

platform::ListenerId CustomGUI::AddOnDebugGUI(std::function<void()> fn) {
  EnsureResetHook();
  return AddThroughInstance(onDebugGUI, std::move(fn));
}
// Removal never needs the overlay: it runs at teardown, after the overlay may be gone.
void CustomGUI::RemoveOnDebugGUI(platform::ListenerId id) { onDebugGUI.Remove(id); }
platform::ListenerId CustomGUI::AddOnDebugGUIEnter(std::function<void()> fn) {
  EnsureResetHook();
  return AddThroughInstance(onDebugGUIEnter, std::move(fn));
}
void CustomGUI::RemoveOnDebugGUIEnter(platform::ListenerId id) { onDebugGUIEnter.Remove(id); }
platform::ListenerId CustomGUI::AddOnDebugGUIExit(std::function<void()> fn) {
  EnsureResetHook();
  return AddThroughInstance(onDebugGUIExit, std::move(fn));
}
void CustomGUI::RemoveOnDebugGUIExit(platform::ListenerId id) { onDebugGUIExit.Remove(id); }

void CustomGUI::OnCreate() {
  SingletonComponent<CustomGUI>::OnCreate();
  EnsureResetHook();
  guiDebug = GetGameObject().AddComponent<GUIDebug>();
  // Sets the right state at once instead of leaving it to the first Tick.
  if (GUIDebug* gui = guiDebug.Get()) gui->SetEnabled(NeedShowDebugGUI());
}

bool CustomGUI::GestureHeld() {
  // Exactly four: a fifth finger ends the gesture, and lifting it again counts as a new one. The
  // mouse branch is true only in the frame of the press.
  if (platform::Input::TouchSupported()) return platform::Input::TouchCount() == 4;
  return platform::Input::GetMouseButtonDown(1);
}

void CustomGUI::Tick() {
  GUIDebug* gui = guiDebug.Get();
  if (!CustomDebug::Enable()) {
    // Not allowed (any more): nothing of the overlay stays on screen.
    if (gui && gui->Enabled()) gui->SetEnabled(false);
    // The flag itself is kept. A console opened some other way while the flag is off is left
    // alone.
    if (needShowDebugGUI && DebugConsole::IsVisible()) DebugConsole::Hide();
    return;
  }
  if (GestureHeld()) {
    // needShowDebugSwitch is a latch. If the gesture is held for five frames, the first flips the
    // flag and the other four do nothing; it opens again in a frame without the gesture.
    if (!needShowDebugSwitch) {
      needShowDebugSwitch = true;
      needShowDebugGUI = !needShowDebugGUI;
      if (needShowDebugGUI) {
        DebugConsole::Show(DebugConsole::Tab::kOptions);
      } else {
        DebugConsole::Hide();
      }
    }
  } else {
    needShowDebugSwitch = false;
  }
  // Read after the gesture is handled, so the drawing component follows a toggle in the same Tick.
  const bool show = NeedShowDebugGUI();
  if (gui && gui->Enabled() != show) gui->SetEnabled(show);
}

void CustomGUI::GUIDebug::LateTick() {
  // A pass is opened even without listeners, so the controls of the previous pass do not linger as
  // the last one.
  ImmediateGui::Begin();
  onDebugGUI.Raise();
  ImmediateGui::End();
}

DebugGizmoObject* DebugGizmoObject::Create() {
  platform::GameObject* object = platform::GameObject::Create("DebugGizmoObject");
  return object ? object->AddComponent<DebugGizmoObject>() : nullptr;
}
