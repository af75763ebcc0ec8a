// PopupManager: makes popups from their templates on demand (one live instance per type) and
// destroys them after hiding. It owns the live instances it made.
#pragma once

#include <functional>
#include <vector>

#include "foundation/singleton/singleton_component.h"
#include "platform/scene/handle.h"
#include "ui/popup.h"

class PopupManager : public SingletonComponent<PopupManager> {
  PLATFORM_COMPONENT(PopupManager)

 public:
  // Design-time fields.
  std::vector<platform::Handle<Popup>> popupTemplates;
  platform::Handle<platform::Transform> popupParent;  // the manager's own object when absent

  PopupManager() = default;
  // A clone takes the templates and parent only; it starts with no live popup.
  PopupManager(const PopupManager& other);

  // GetPopup, then Show(onShowCallback) on it; null (and no callback) for a type without a
  // template.
  Popup* ShowPopup(PopupType type, std::function<void()> onShowCallback = nullptr);
  // Hides the live popup of the type, then destroys it and calls back; with none, calls back
  // at once.
  void HidePopup(PopupType type, std::function<void()> onHideCallback = nullptr);
  // The live popup of the type, else a new one made from its template; null when none.
  Popup* GetPopup(PopupType type);
  void DestroyPopup(Popup* popup);

  std::vector<Popup*> ActivePopups() const;

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  Popup* FindLive(PopupType type) const;

  std::vector<platform::Handle<Popup>> _activePopups;
};
