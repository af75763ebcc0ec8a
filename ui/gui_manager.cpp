#include "ui/gui_manager.h"

#include <algorithm>

#include "foundation/util/common_utility.h"
#include "platform/device/device.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "ui/popup_manager.h"
#include "ui/screen_manager.h"

GUIManager::GUIManager(const GUIManager& other)
    : SingletonComponent<GUIManager>(other),
      inputDispatcher(other.inputDispatcher),
      screenManager(other.screenManager),
      popupManager(other.popupManager),
      guiCamera(other.guiCamera) {}

void GUIManager::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(inputDispatcher);
  map.RemapInPlace(screenManager);
  map.RemapInPlace(popupManager);
  map.RemapInPlace(guiCamera);
}

void GUIManager::InputDisable(const platform::Component* sender) {
  if (GUIManager* gui = Instance()) gui->Input(sender, false);
}

void GUIManager::InputEnable(const platform::Component* sender) {
  if (GUIManager* gui = Instance()) gui->Input(sender, true);
}

bool GUIManager::IsInputLocked() {
  GUIManager* gui = InstanceIfExist();
  return gui && !gui->disablesInput.empty();
}

void GUIManager::Input(const platform::Component* sender, bool enable) {
  if (!sender) return;
  auto same = [sender](const platform::Handle<platform::Component>& h) {
    return h.Raw() == sender && h.Id() == sender->Id();
  };
  auto it = std::find_if(disablesInput.begin(), disablesInput.end(), same);
  if (enable) {
    if (it != disablesInput.end()) disablesInput.erase(it);
    if (disablesInput.empty()) CommonUtility::SetObjectActive(inputDispatcher.Get(), true);
    return;
  }
  if (it == disablesInput.end()) {
    if (sender->IsDestroyed()) {
      // A destroyed holder could never release the lock.
      platform::LogWarning("GUIManager.InputDisable: ignored for a destroyed ", sender->TypeName());
      return;
    }
    disablesInput.emplace_back(const_cast<platform::Component*>(sender));
  }
  CommonUtility::SetObjectActive(inputDispatcher.Get(), false);
}

void GUIManager::ShowScreen(CustomUI::ScreenType screenType, ScreenCallback onShowStart,
                            ScreenCallback onShowComplete) {
  platform::Device::Get().CollectGarbage();
  GUIManager* gui = Instance();
  CustomUI::ScreenManager* manager = gui ? gui->ScreenManager() : nullptr;
  if (!manager) {
    platform::LogError("GUIManager.ShowScreen: no screen manager");
    return;
  }
  manager->ShowScreen(screenType, std::move(onShowStart), std::move(onShowComplete));
}

Popup* GUIManager::ShowPopup(PopupType type, std::function<void()> onShowCallback) {
  GUIManager* gui = Instance();
  ::PopupManager* manager = gui ? gui->PopupManager() : nullptr;
  if (!manager) {
    platform::LogError("GUIManager.ShowPopup: no popup manager");
    return nullptr;
  }
  return manager->ShowPopup(type, std::move(onShowCallback));
}
