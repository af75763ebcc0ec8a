/*
 * Keeps the UI's input dispatcher object switched off while somebody holds an input lock.
 * Component holders sit in the instance's disablesInput list, token holders in a class-wide list
 * that works before a root exists. ApplyDispatcherState combines the two lists, so releasing the
 * last component does not unlock input while a token is held. The screen and popup calls fetch
 * their manager from the instance and log an error when there is none.
 */
#include "ui/gui_manager.h"

#include <algorithm>

#include "foundation/util/common_utility.h"
#include "platform/device/device.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/render/camera.h"
#include "ui/content_unlock_screen.h"
#include "ui/popup_manager.h"
#include "ui/screen_manager.h"

GUIManager::GUIManager(const GUIManager& other)
    : SingletonComponent<GUIManager>(other),
      inputDispatcher(other.inputDispatcher),
      screenManager(other.screenManager),
      popupManager(other.popupManager),
      guiCamera(other.guiCamera) {}

// disablesInput is left out because a clone starts with an empty list.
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

namespace {

// Allocated once and never deleted, so the list stays usable during static destruction; a test
// reset empties it in place.
std::vector<const void*>& LockTokens() {
  static std::vector<const void*>* tokens = [] {
    auto* list = new std::vector<const void*>();
    platform::RegisterTestReset([list] { list->clear(); });
    return list;
  }();
  return *tokens;
}

}  // namespace

void GUIManager::InputDisableToken(const void* token) {
  if (!token) return;
  std::vector<const void*>& tokens = LockTokens();
  if (std::find(tokens.begin(), tokens.end(), token) == tokens.end()) tokens.push_back(token);
  if (GUIManager* gui = InstanceIfExist()) gui->ApplyDispatcherState();
}

void GUIManager::InputEnableToken(const void* token) {
  std::vector<const void*>& tokens = LockTokens();
  tokens.erase(std::remove(tokens.begin(), tokens.end(), token), tokens.end());
  if (GUIManager* gui = InstanceIfExist()) gui->ApplyDispatcherState();
}

bool GUIManager::IsInputLocked() {
  if (!LockTokens().empty()) return true;
  GUIManager* gui = InstanceIfExist();
  return gui && !gui->disablesInput.empty();
}

void GUIManager::OnCreate() {
  SingletonComponent<GUIManager>::OnCreate();
  ContentUnlockScreen::InstallPresenter();
  // A token taken before this root existed found no dispatcher to switch off, so its lock takes
  // effect here.
  if (!LockTokens().empty()) ApplyDispatcherState();
}

void GUIManager::ApplyDispatcherState() {
  bool locked = !disablesInput.empty() || !LockTokens().empty();
  CommonUtility::SetObjectActive(inputDispatcher.Get(), !locked);
}

void GUIManager::Input(const platform::Component* sender, bool enable) {
  if (!sender) return;
  auto same = [sender](const platform::Handle<platform::Component>& h) {
    // The id is compared as well as the address, because a new component may be allocated where an
    // old holder used to be.
    return h.Raw() == sender && h.Id() == sender->Id();
  };
  auto it = std::find_if(disablesInput.begin(), disablesInput.end(), same);
  if (enable) {
    if (it != disablesInput.end()) disablesInput.erase(it);
    // Runs even if the sender held nothing: with both lists empty, a stranger's release switches
    // the dispatcher on.
    if (disablesInput.empty()) ApplyDispatcherState();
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
  // Reached on a repeated lock too, so the dispatcher is switched off again even if other code had
  // turned it on.
  CommonUtility::SetObjectActive(inputDispatcher.Get(), false);
}

void GUIManager::ShowScreen(CustomUI::ScreenType screenType, ScreenCallback onShowStart,
                            ScreenCallback onShowComplete) {
  // Collects before the manager lookup, so a call that ends in the error below has still paid for
  // a collection.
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
