/*
 * Keeps a list of handles to the popups it created and looks there before making another. Showing
 * creates a popup when needed, while hiding works only on one that already exists and destroys it
 * once its hide completes. Handles may go empty when a popup dies elsewhere, so lookups skip such
 * entries.
 */
#include "ui/popup_manager.h"

#include <algorithm>

#include "platform/log/log.h"

PopupManager::PopupManager(const PopupManager& other)
    : SingletonComponent<PopupManager>(other),
      popupTemplates(other.popupTemplates),
      popupParent(other.popupParent) {}

void PopupManager::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(popupTemplates);
  map.RemapInPlace(popupParent);
}

std::vector<Popup*> PopupManager::ActivePopups() const {
  std::vector<Popup*> out;
  for (const auto& p : _activePopups) {
    if (p) out.push_back(p.Get());
  }
  return out;
}

Popup* PopupManager::FindLive(PopupType type) const {
  for (const auto& p : _activePopups) {
    if (p && p->Type() == type) return p.Get();
  }
  return nullptr;
}

Popup* PopupManager::GetPopup(PopupType type) {
  // This lookup keeps one instance per type: a second request for Shop returns the same popup.
  // Otherwise the first template of that type is used.
  if (Popup* live = FindLive(type)) return live;
  for (const auto& templ : popupTemplates) {
    if (!templ || templ->Type() != type) continue;
    platform::Transform* parent = popupParent ? popupParent.Get() : &GetTransform();
    Popup* popup = platform::Instantiate(*templ, parent);
    if (!popup) return nullptr;
    // Forget dead entries before adding the new one.
    std::erase_if(_activePopups, [](const platform::Handle<Popup>& p) { return !p; });
    _activePopups.emplace_back(popup);
    return popup;
  }
  return nullptr;
}

Popup* PopupManager::ShowPopup(PopupType type, std::function<void()> onShowCallback) {
  Popup* popup = GetPopup(type);
  if (!popup) {
    platform::LogWarning("PopupManager.ShowPopup: no template for popup type ",
                         static_cast<int>(type));
    return nullptr;
  }
  popup->Show(std::move(onShowCallback));
  return popup;
}

void PopupManager::HidePopup(PopupType type, std::function<void()> onHideCallback) {
  Popup* popup = FindLive(type);
  if (!popup) {
    if (onHideCallback) onHideCallback();
    return;
  }
  // The hide can finish many frames later, so the callback holds handles and copes with the
  // manager or the popup being gone by then. Until it runs, the popup stays listed: a ShowPopup of
  // the same type reuses it and drops this pending hide, so neither the destruction nor
  // onHideCallback follows.
  platform::Handle<PopupManager> self(this);
  platform::Handle<Popup> handle(popup);
  popup->Hide([self, handle, onHideCallback = std::move(onHideCallback)] {
    if (PopupManager* manager = self.Get()) {
      manager->DestroyPopup(handle.Get());
    } else if (Popup* p = handle.Get()) {
      platform::Destroy(&p->GetGameObject());
    }
    if (onHideCallback) onHideCallback();
  });
}

void PopupManager::DestroyPopup(Popup* popup) {
  if (!popup) return;
  // Unlisted before it is destroyed, so FindLive cannot return it any more; empty entries go in
  // the same pass.
  std::erase_if(_activePopups,
                [popup](const platform::Handle<Popup>& p) { return !p || p.Get() == popup; });
  platform::Destroy(&popup->GetGameObject());
}
