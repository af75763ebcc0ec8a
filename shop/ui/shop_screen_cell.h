// ShopScreenCell: one shop item in a page: its icon, an open or a closed look, a selection
// frame and the roulette highlight.
//
// Select / Unselect do nothing when the cell already is in that state; only Select raises the
// class-wide OnSelected(cell), which the shop popup turns into equipping the item. A click
// selects the cell when its item is open; a closed cell ignores clicks.
#pragma once

#include "foundation/tween/mtween_animation.h"
#include "platform/events/event.h"
#include "platform/render/particle_system.h"
#include "platform/scene/component.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

class ShopItemBase;

class ShopScreenCell : public platform::Component {
  PLATFORM_COMPONENT(ShopScreenCell)

 public:
  // Design data.
  platform::Handle<platform::Button> selectButton;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;  // the selection frame
  platform::Handle<platform::GameObject> iconImageEnable;    // the open look
  platform::Handle<platform::GameObject> iconImageDisable;   // the closed look
  platform::Handle<platform::Image> openIconImage;
  platform::Handle<MTweens::MTweenAnimation> skinOpenAnimation;  // may be absent
  platform::Handle<platform::ParticleSystem> skinOpenEffect;     // may be absent
  platform::Handle<MTweens::MTweenAnimation> rouletteSelectAnimation;

  static platform::Event<ShopScreenCell*>& OnSelected();

  ShopScreenCell() = default;
  // Design data only.
  ShopScreenCell(const ShopScreenCell& other);

  ShopItemBase* ShopItem() const { return _shopItem; }
  bool IsSelected() const { return isSelected; }
  // The item is open now (read from its stored flag).
  bool ItemIsOpen() const;

  void Initialize(ShopItemBase* shopItem);
  void Select(bool immediately);
  void Unselect(bool immediately);
  void SelectRoulette();
  void UnselectRoulette();
  void PlaySkinOpen();
  // Shows the open look (true) or the closed look.
  void IsOpened(bool opened);
  void IsInteractable(bool interactable);

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnClick();

  bool isSelected = false;
  ShopItemBase* _shopItem = nullptr;
  platform::ListenerId _clickListener = 0;
};
