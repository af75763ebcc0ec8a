/*
 * Leads the player through opening a delivered box, following the state of the room. Present asks
 * the GUI manager for the screen and hands it the room through Initialize, which subscribes to the
 * room's state and current item. The ContentBoxShown state brings up the gift button, whose click
 * has the room open the box; ContentBoxOpened brings up the collect button, whose click has the
 * room collect the reward.
 */
#include "ui/content_unlock_screen.h"

#include "platform/scene/game_object.h"
#include "shop/content_item.h"
#include "shop/content_room.h"
#include "ui/gui_manager.h"
#include "ui/ui_animated_button_wrapper.h"

// The cached room, its subscriptions and the gift listener keep their defaults, so a clone is
// bound to no room until its own Initialize.
ContentUnlockScreen::ContentUnlockScreen(const ContentUnlockScreen& other)
    : CustomUI::Screen(other),
      collectRewardButton(other.collectRewardButton),
      openGiftButton(other.openGiftButton),
      itemNameLabel(other.itemNameLabel),
      tutorTapShowAnimation(other.tutorTapShowAnimation),
      tutorTapHideAnimation(other.tutorTapHideAnimation),
      titleTextShowAnimation(other.titleTextShowAnimation),
      titleTextHideAnimation(other.titleTextHideAnimation),
      giftTextShowAnimation(other.giftTextShowAnimation),
      giftTextHideAnimation(other.giftTextHideAnimation) {}

void ContentUnlockScreen::RemapReferences(const platform::CloneMap& map) {
  CustomUI::Screen::RemapReferences(map);
  map.RemapInPlace(collectRewardButton);
  map.RemapInPlace(openGiftButton);
  map.RemapInPlace(itemNameLabel);
  map.RemapInPlace(tutorTapShowAnimation);
  map.RemapInPlace(tutorTapHideAnimation);
  map.RemapInPlace(titleTextShowAnimation);
  map.RemapInPlace(titleTextHideAnimation);
  map.RemapInPlace(giftTextShowAnimation);
  map.RemapInPlace(giftTextHideAnimation);
}

namespace {
void PlayFromStart(MTweens::MTweenAnimation* tween) {
  if (tween) tween->PlayForwardFromStart();
}
}  // namespace

void ContentUnlockScreen::Present(ContentRoom& room) {
  // The callback captures a handle instead of the reference, so a room that is gone by the time
  // the screen is delivered is skipped.
  platform::Handle<ContentRoom> handle(&room);
  GUIManager::ShowScreen(CustomUI::ScreenType::ContentUnlockScreen,
                         [handle](CustomUI::Screen* screen) {
                           auto* delivery = dynamic_cast<ContentUnlockScreen*>(screen);
                           if (delivery && handle) delivery->Initialize(handle.Get());
                         });
}

void ContentUnlockScreen::InstallPresenter() {
  class Presenter final : public IContentRoomScreens {
   public:
    void ShowDeliveryScreen(ContentRoom& room) override { ContentUnlockScreen::Present(room); }
  };
  // Being static, the presenter outlives this call, which it must because SetScreens receives its
  // address.
  static Presenter presenter;
  ContentRoom::SetScreens(&presenter);
}

void ContentUnlockScreen::OnCreate() {
  if (platform::Button* gift = openGiftButton.Get()) {
    // The button stays hidden until the room reports ContentBoxShown.
    gift->GetGameObject().SetActive(false);
    _giftListener = gift->OnClick.Add(*this, [this] { OnGiftClicked(); });
  }
  if (UIAnimatedButtonWrapper* collect = collectRewardButton.Get()) {
    collect->OnClick().Add(*this, [this] { OnCollectClicked(); });
  }
}

void ContentUnlockScreen::OnRemove() {
  _roomSubscriptions.DisposeAll();
  if (platform::Button* gift = openGiftButton.Get()) gift->OnClick.Remove(_giftListener);
  if (UIAnimatedButtonWrapper* collect = collectRewardButton.Get()) collect->OnClick().RemoveAll();
}

void ContentUnlockScreen::ShowStart() {
  if (UIAnimatedButtonWrapper* collect = collectRewardButton.Get()) collect->Hide(true);
  PlayFromStart(titleTextShowAnimation.Get());
}

void ContentUnlockScreen::Initialize(ContentRoom* contentRoom) {
  // Dropping the old subscriptions first keeps a repeated Initialize from reacting twice, or to
  // two rooms; a null room simply unbinds the screen.
  _roomSubscriptions.DisposeAll();
  _cachedContentRoom = contentRoom;
  if (!contentRoom) return;
  _roomSubscriptions.Add(contentRoom->CurrentState.Subscribe([this](ContentRoom::State state) {
    if (state == ContentRoom::State::ContentBoxShown) {
      if (platform::Button* gift = openGiftButton.Get()) gift->GetGameObject().SetActive(true);
      PlayFromStart(tutorTapShowAnimation.Get());
    } else if (state == ContentRoom::State::ContentBoxOpened) {
      if (UIAnimatedButtonWrapper* collect = collectRewardButton.Get()) collect->Show(false);
      if (MTweens::MTweenAnimation* hide = titleTextHideAnimation.Get()) {
        platform::Handle<MTweens::MTweenAnimation> handle(hide);
        platform::Handle<ContentUnlockScreen> self(this);
        // The gift text starts only when the title has finished hiding. The listener clears
        // itself, so the next opened box adds a fresh one and does not stack a second start.
        hide->OnSetEndState().Add(*this, [handle, self] {
          if (MTweens::MTweenAnimation* h = handle.Get()) h->OnSetEndState().RemoveAll();
          if (ContentUnlockScreen* s = self.Get()) PlayFromStart(s->giftTextShowAnimation.Get());
        });
        hide->PlayForwardFromStart();
      } else {
        // With no hide timeline there is no end event to wait for, so the gift text starts at
        // once.
        PlayFromStart(giftTextShowAnimation.Get());
      }
    }
  }));
  _roomSubscriptions.Add(contentRoom->CurrentContentItem.Subscribe([this](const ContentItem* item) {
    // A null item leaves the last name on the label.
    if (!item) return;
    if (platform::Text* label = itemNameLabel.Get()) label->SetText(item->ItemName());
  }));
}

void ContentUnlockScreen::OnGiftClicked() {
  // Hiding the button first keeps a second click from opening the same box again; the next
  // ContentBoxShown brings it back.
  if (platform::Button* gift = openGiftButton.Get()) gift->GetGameObject().SetActive(false);
  PlayFromStart(tutorTapHideAnimation.Get());
  if (ContentRoom* room = _cachedContentRoom.Get()) room->OpenCurrentContentBox();
}

void ContentUnlockScreen::OnCollectClicked() {
  if (UIAnimatedButtonWrapper* collect = collectRewardButton.Get()) collect->Hide(false);
  if (ContentRoom* room = _cachedContentRoom.Get()) room->CollectReward();
}
