/*
 * Keeps one cell's selection state and look in step with its shop item. A click passes through
 * OnClick, which asks the item whether it is open, to Select, which sets the flag, shows the frame
 * and raises the class-wide event. Unselecting, the roulette highlight and the open or closed look
 * are changed from outside and raise nothing. Visual parts are reached through handles that may be
 * empty, and an empty one is skipped.
 */
#include "shop/ui/shop_screen_cell.h"

#include "foundation/util/common_utility.h"
#include "platform/render/sprite.h"
#include "shop/shop_item_base.h"
#include "ui/class_event.h"

// Passes the same static pointer on every call, so all cells share one event and a listener needs
// no cell to subscribe.
platform::Event<ShopScreenCell*>& ShopScreenCell::OnSelected() {
  static platform::Event<ShopScreenCell*>* event = nullptr;
  return ClassWideEvent(event);
}

// Selection, item and listener id are left at their defaults. A clone that copied the id would
// later remove a listener it never added.
ShopScreenCell::ShopScreenCell(const ShopScreenCell& other)
    : platform::Component(other),
      selectButton(other.selectButton),
      showAnimation(other.showAnimation),
      iconImageEnable(other.iconImageEnable),
      iconImageDisable(other.iconImageDisable),
      openIconImage(other.openIconImage),
      skinOpenAnimation(other.skinOpenAnimation),
      skinOpenEffect(other.skinOpenEffect),
      rouletteSelectAnimation(other.rouletteSelectAnimation) {}

// The copied handles still point into the template. A handle added to the copy constructor must be
// added here too, or clones would drive the template's parts.
void ShopScreenCell::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(selectButton);
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(iconImageEnable);
  map.RemapInPlace(iconImageDisable);
  map.RemapInPlace(openIconImage);
  map.RemapInPlace(skinOpenAnimation);
  map.RemapInPlace(skinOpenEffect);
  map.RemapInPlace(rouletteSelectAnimation);
}

void ShopScreenCell::OnCreate() {
  if (platform::Button* button = selectButton.Get()) {
    _clickListener = button->OnClick.Add(*this, [this] { OnClick(); });
  }
}

void ShopScreenCell::OnRemove() {
  if (platform::Button* button = selectButton.Get()) button->OnClick.Remove(_clickListener);
  _clickListener = 0;
}

bool ShopScreenCell::ItemIsOpen() const { return _shopItem && _shopItem->IsOpen(); }

void ShopScreenCell::OnClick() {
  if (ItemIsOpen()) Select(true);
}

// The item is stored first because ItemIsOpen reads it. A null item gives the closed look and no
// sprite.
void ShopScreenCell::Initialize(ShopItemBase* shopItem) {
  _shopItem = shopItem;
  IsOpened(ItemIsOpen());
  if (MTweens::MTweenAnimation* frame = showAnimation.Get()) frame->SetBeginState();
  if (MTweens::MTweenAnimation* roulette = rouletteSelectAnimation.Get()) roulette->SetBeginState();
  if (platform::Image* icon = openIconImage.Get()) {
    icon->SetSprite(shopItem ? platform::Sprite::Create(shopItem->OpenIcon(), nullptr, {})
                             : nullptr);
  }
}

void ShopScreenCell::Select(bool immediately) {
  if (isSelected) return;
  isSelected = true;
  if (MTweens::MTweenAnimation* frame = showAnimation.Get()) {
    if (immediately) {
      frame->SetEndState();
    } else {
      frame->PlayForwardFromStart();
    }
  }
  OnSelected().Raise(this);
}

void ShopScreenCell::Unselect(bool immediately) {
  if (!isSelected) return;
  isSelected = false;
  if (MTweens::MTweenAnimation* frame = showAnimation.Get()) {
    if (immediately) {
      frame->SetBeginState();
    } else {
      frame->PlayBackward();
    }
  }
}

void ShopScreenCell::SelectRoulette() {
  if (MTweens::MTweenAnimation* roulette = rouletteSelectAnimation.Get()) roulette->SetEndState();
}

void ShopScreenCell::UnselectRoulette() {
  if (MTweens::MTweenAnimation* roulette = rouletteSelectAnimation.Get()) roulette->SetBeginState();
}

void ShopScreenCell::PlaySkinOpen() {
  // Jumps to the end of the animation; only the particle effect plays over time.
  if (MTweens::MTweenAnimation* open = skinOpenAnimation.Get()) open->SetEndState();
  if (platform::ParticleSystem* effect = skinOpenEffect.Get()) effect->Play();
}

// Changes the look only. Clicks are decided by the item's own state, so showing the open look does
// not make a closed item selectable.
void ShopScreenCell::IsOpened(bool opened) {
  CommonUtility::SetObjectActive(iconImageEnable.Get(), opened);
  CommonUtility::SetObjectActive(iconImageDisable.Get(), !opened);
}

void ShopScreenCell::IsInteractable(bool interactable) {
  if (platform::Button* button = selectButton.Get()) button->SetInteractable(interactable);
}
