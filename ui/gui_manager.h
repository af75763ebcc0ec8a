// The UI root: owns the screen manager, the popup manager, the UI camera and the input lock.
//
// Any component may lock all UI input (buttons, popups, the cooking screen's touch area) with
// GUIManager::InputDisable(this) and release it with InputEnable(this). The lock is a set of
// holders, not a counter: one InputEnable from a holder releases it however often it locked;
// input comes back when the set is empty. Every operation is class-wide and reaches the single
// instance; with no instance it does nothing. Code that is not a component (or needs two locks,
// like a stage's start and finish) holds it with a token address instead; tokens are kept
// class-wide, so a UI root made later starts locked while a token is held.
#pragma once

#include <functional>
#include <vector>

#include "foundation/singleton/singleton_component.h"
#include "platform/scene/handle.h"
#include "ui/screen_type.h"

namespace platform {
class Camera;
}
namespace CustomUI {
class Screen;
class ScreenManager;
}  // namespace CustomUI
class Popup;
class PopupManager;
enum class PopupType : int;

class GUIManager : public SingletonComponent<GUIManager> {
  PLATFORM_COMPONENT(GUIManager)

 public:
  using ScreenCallback = std::function<void(CustomUI::Screen*)>;

  // Design-time fields, in declaration order.
  platform::Handle<platform::GameObject> inputDispatcher;  // activity gates every UI touch
  platform::Handle<CustomUI::ScreenManager> screenManager;
  platform::Handle<::PopupManager> popupManager;
  platform::Handle<platform::Camera> guiCamera;

  GUIManager() = default;
  // A clone takes the references only; the lock list starts empty.
  GUIManager(const GUIManager& other);

  platform::GameObject* InputDispatcher() const { return inputDispatcher.Get(); }
  CustomUI::ScreenManager* ScreenManager() const { return screenManager.Get(); }
  ::PopupManager* PopupManager() const { return popupManager.Get(); }
  platform::Camera* GuiCamera() const { return guiCamera.Get(); }

  // Adds the holder (once) and switches the dispatcher off. A null holder is ignored.
  static void InputDisable(const platform::Component* sender);
  // Removes the holder; when no holder is left, switches the dispatcher on.
  static void InputEnable(const platform::Component* sender);
  // Token holders: any stable address. Never creates the UI root.
  static void InputDisableToken(const void* token);
  static void InputEnableToken(const void* token);
  // Whether some holder (component or token) locks input now.
  static bool IsInputLocked();
  // Forced full memory collection, then ScreenManager::ShowScreen with the same arguments.
  static void ShowScreen(CustomUI::ScreenType screenType, ScreenCallback onShowStart = nullptr,
                         ScreenCallback onShowComplete = nullptr);
  // PopupManager::ShowPopup of the root's popup manager; null when there is none.
  static Popup* ShowPopup(PopupType type, std::function<void()> onShowCallback = nullptr);

  const std::vector<platform::Handle<platform::Component>>& DisablesInput() const {
    return disablesInput;
  }

  void RemapReferences(const platform::CloneMap& map) override;
  void OnCreate() override;

 private:
  void Input(const platform::Component* sender, bool enable);
  void ApplyDispatcherState();

  std::vector<platform::Handle<platform::Component>> disablesInput;
};
