/*
 * Gathers a finished day's level results and presents them as a timed sequence of reaction icons,
 * a coin total and a continue button. OnCreate puts the animated parts into their begin state,
 * sums the coins, decides whether a delivery is due and raises the creation event; ShowStart then
 * schedules the visible steps. The panel takes its icons from a template pool, and they are
 * returned there when it is initialized again. Pressing the button leads under a fade either to
 * the next level or to the delivery room first. The steps after the press work on handles and
 * static functions, since the screen may be gone by then.
 */
#include "ui/day_result_screen.h"

#include <limits>
#include <string>

#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "foundation/util/transfrom_extension.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/scene/timers.h"
#include "publisher_kit/novari_manager.h"
#include "shop/content_room.h"
#include "ui/class_event.h"
#include "ui/gui_manager.h"
#include "ui/screen_manager.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_collect_effect.h"
#include "ui/ui_game_services.h"

namespace {

// A day has far fewer levels; the bound keeps a damaged day record from looping long.
constexpr int MAX_DAY_ENTRIES = 1000;

// Looks the manager up without creating a GUI. The result is null when there is no GUI, so callers
// check it each time and do not keep it.
CustomUI::ScreenManager* Screens() {
  GUIManager* gui = GUIManager::InstanceIfExist();
  return gui ? gui->ScreenManager() : nullptr;
}

// Asks the flow for entries 0, 1, 2 and so on until the first missing one, so a gap would end the
// list. The panel and the screen both read the day through this function, which keeps icons and
// coin total on the same entries.
std::vector<UILevelResult> DayEntries() {
  std::vector<UILevelResult> out;
  IUIGameFlow& flow = UIGameServices::GameFlow();
  for (int i = 0; i < MAX_DAY_ENTRIES; ++i) {
    std::optional<UILevelResult> entry = flow.DayLevelResult(i);
    if (!entry) break;
    out.push_back(*entry);
  }
  return out;
}

}  // namespace

// --- CustomerReactionIcon ---

void CustomerReactionIcon::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(iconImage);
  map.RemapInPlace(showAnimation);
}

// The first entry with a matching type wins. With no match the image keeps the sprite it had, but
// the reaction is still stored. The animation is set to its begin state here, so the icon waits
// for Show.
void CustomerReactionIcon::Initialize(CustomerReactionType customerReactionType) {
  _reaction = customerReactionType;
  for (const IconData& data : iconDatas) {
    if (data.customerReactionType != customerReactionType) continue;
    if (platform::Image* image = iconImage.Get()) image->SetSprite(data.iconSprite);
    break;
  }
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->SetBeginState();
}

void CustomerReactionIcon::Show() {
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->PlayForwardFromStart();
}

// --- DayResultPanel ---

DayResultPanel::DayResultPanel(const DayResultPanel& other)
    : platform::Component(other),
      iconTemplate(other.iconTemplate),
      iconsRoot(other.iconsRoot),
      showAnimation(other.showAnimation),
      iconsShowStartDelay(other.iconsShowStartDelay),
      delayBetweenIconsShow(other.delayBetweenIconsShow) {}

// The copy constructor leaves out the icons list, so a clone starts with none and never returns
// the source's icons to the pool. A new handle field has to be added both there and here.
void DayResultPanel::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(iconTemplate);
  map.RemapInPlace(iconsRoot);
  map.RemapInPlace(showAnimation);
}

// Can be called again: icons from an earlier call go back to the pool first, so they are not
// doubled. The list must be cleared afterwards, because returned objects may be handed out again
// by the Pop calls below.
void DayResultPanel::Initialize() {
  for (const auto& icon : icons) {
    if (icon) PoolExtension::ReturnToPoolOrDestroy(&icon->GetGameObject());
  }
  icons.clear();
  platform::GameObject* templ = iconTemplate.Get();
  if (templ) {
    PoolManager* pools = PoolManager::Instance();
    TemplatePool* pool = pools ? pools->GetTemplatePool(templ->Name(), {templ}) : nullptr;
    platform::Transform* parent = iconsRoot ? iconsRoot.Get() : &GetTransform();
    for (const UILevelResult& entry : DayEntries()) {
      platform::GameObject* o = pool ? pool->Pop(parent) : nullptr;
      auto* icon = o ? o->GetComponent<CustomerReactionIcon>() : nullptr;
      // Also reached when there is no pool or Pop gave no object. All icons come from the same
      // template, so the loop stops at the first failure and logs once per call.
      if (!icon) {
        platform::LogError("DayResultPanel: the icon template has no CustomerReactionIcon");
        if (o) PoolExtension::ReturnToPoolOrDestroy(o);
        break;
      }
      // A popped object may have served before, so its transform is reset before it is shown under
      // the new parent.
      TransfromExtension::ResetTransform(&o->GetTransform());
      icon->Initialize(entry.customerReactionType);
      icons.emplace_back(icon);
    }
  }
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->SetBeginState();
}

// Icon k appears at iconsShowStartDelay + k * delayBetweenIconsShow, counted from this call. With
// the defaults 0 and 0.2, the third icon (k = 2) starts at 0.4 s. Each timer holds its own copy of
// the handle, so it depends neither on the list staying unchanged nor on the icon still existing.
void DayResultPanel::Show() {
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->PlayForwardFromStart();
  for (std::size_t k = 0; k < icons.size(); ++k) {
    platform::Handle<CustomerReactionIcon> icon = icons[k];
    Track(platform::Timers::Once(
        this, iconsShowStartDelay + static_cast<float>(k) * delayBetweenIconsShow, [icon] {
          if (CustomerReactionIcon* i = icon.Get()) i->Show();
        }));
  }
}

// --- DayResultScreen ---

platform::Event<const DayResultScreen::ShownInfo&>& DayResultScreen::OnDayResultCreated() {
  static platform::Event<const ShownInfo&>* event = nullptr;
  return ClassWideEvent(event);
}

// The coin total, the delivery flag and _pressed are left out, so a clone starts with their
// defaults and OnCreate works out the first two. The copied handles still name the source's
// objects until RemapReferences redirects them.
DayResultScreen::DayResultScreen(const DayResultScreen& other)
    : ResultScreen(other),
      announcerShowDelay(other.announcerShowDelay),
      announcerShowAnimation(other.announcerShowAnimation),
      dayNumberLabel(other.dayNumberLabel),
      dayResultPanelShowDelay(other.dayResultPanelShowDelay),
      dayResultPanel(other.dayResultPanel),
      earnedCashPanelShowDelay(other.earnedCashPanelShowDelay),
      earnedCashPanelShowAnimation(other.earnedCashPanelShowAnimation),
      earnedCashCountLabel(other.earnedCashCountLabel),
      cashImage(other.cashImage),
      collectCashDelay(other.collectCashDelay),
      continueButtonShowDelay(other.continueButtonShowDelay),
      continueButton(other.continueButton) {}

void DayResultScreen::RemapReferences(const platform::CloneMap& map) {
  ResultScreen::RemapReferences(map);
  map.RemapInPlace(announcerShowAnimation);
  map.RemapInPlace(dayNumberLabel);
  map.RemapInPlace(dayResultPanel);
  map.RemapInPlace(earnedCashPanelShowAnimation);
  map.RemapInPlace(earnedCashCountLabel);
  map.RemapInPlace(cashImage);
  map.RemapInPlace(continueButton);
}

// The delayed steps of this screen go through here, which makes the screen the timer's owner and
// hands the timer to Track. Steps capturing a raw `this` rely on that: they must not run after the
// screen is destroyed.
void DayResultScreen::After(float seconds, std::function<void()> step) {
  Track(platform::Timers::Once(this, seconds, std::move(step)));
}

void DayResultScreen::OnCreate() {
  ResultScreen::OnCreate();
  if (MTweens::MTweenAnimation* a = announcerShowAnimation.Get()) a->SetBeginState();
  if (DayResultPanel* panel = dayResultPanel.Get()) panel->Initialize();
  if (MTweens::MTweenAnimation* a = earnedCashPanelShowAnimation.Get()) a->SetBeginState();
  if (UIAnimatedButtonWrapper* button = continueButton.Get()) button->Hide(true);

  ShownInfo info;
  earnedCashCount = 0;
  for (const UILevelResult& entry : DayEntries()) {
    info.reactions.push_back(entry.customerReactionType);
    // Entries without a positive reward add no coins but keep their place in the reactions. The
    // total therefore never drops below zero, which the overflow check below needs.
    if (entry.coinsReward > 0) {
      constexpr int MAX = std::numeric_limits<int>::max();
      // Saturates instead of overflowing: comparing with the room left avoids computing a sum that
      // does not fit. At 2147483600 only 47 is left, so a reward of 100 gives the maximum; 300 and
      // 150 simply give 450.
      earnedCashCount =
          entry.coinsReward > MAX - earnedCashCount ? MAX : earnedCashCount + entry.coinsReward;
    }
  }
  if (platform::Text* label = earnedCashCountLabel.Get()) {
    label->SetText(std::to_string(earnedCashCount));
  }
  // The balance already holds this second credit (committed with the day's last rating).
  if (earnedCashCount > 0) {
    const int count = earnedCashCount;
    platform::Handle<platform::Image> from = cashImage;
    platform::Handle<DayResultScreen> self(this);
    // The start point is looked up when the timer fires: the cash image if it still exists,
    // otherwise the screen itself. Without a collect effect nothing flies.
    After(collectCashDelay, [count, from, self] {
      CustomUI::ScreenManager* screens = Screens();
      UICollectEffect* effect = screens ? screens->CoinsCollectEffect() : nullptr;
      if (!effect) return;
      platform::Vector3 position;
      if (platform::Image* image = from.Get()) {
        position = image->GetTransform().Position();
      } else if (DayResultScreen* s = self.Get()) {
        position = s->GetTransform().Position();
      }
      effect->Collect(count, count, position, nullptr);
    });
  }
  const std::optional<UIDayInfo> day = UIGameServices::GameFlow().CurrentDay();
  // dayIndex counts from 0 and the label from 1; with no current day the screen shows day 1.
  info.dayNumber = (day ? day->dayIndex : 0) + 1;
  if (platform::Text* label = dayNumberLabel.Get()) label->SetText(std::to_string(info.dayNumber));

  // Decided once and stored, so the button's label and the path taken in OnContinue cannot
  // disagree.
  isDeliveryAvailable = ContentRoom::NeedShow();
  if (UIAnimatedButtonWrapper* button = continueButton.Get()) {
    button->OnClick().Add(*this, [this] { OnContinue(); });
    if (platform::Text* label = button->Label()) {
      label->SetText(isDeliveryAvailable ? DELIVERY_LABEL : CONTINUE_LABEL);
    }
  }
  info.earnedCash = earnedCashCount;
  info.delivery = isDeliveryAvailable;
  // Raised last, when the total, day number and delivery flag are final.
  OnDayResultCreated().Raise(info);
}

void DayResultScreen::OnRemove() {
  if (UIAnimatedButtonWrapper* button = continueButton.Get()) button->OnClick().RemoveAll();
  ResultScreen::OnRemove();
}

// These delays all count from this call and are not chained. With the defaults the announcer
// starts at 0 s, the panel at 0.3, the cash at 0.5 and the button at 1.0. The coin flight is
// separate: its delay runs from OnCreate.
void DayResultScreen::ShowStart() {
  ResultScreen::ShowStart();
  After(announcerShowDelay, [this] {
    if (MTweens::MTweenAnimation* a = announcerShowAnimation.Get()) a->PlayForwardFromStart();
  });
  After(dayResultPanelShowDelay, [this] {
    if (DayResultPanel* panel = dayResultPanel.Get()) panel->Show();
  });
  After(earnedCashPanelShowDelay, [this] {
    if (MTweens::MTweenAnimation* a = earnedCashPanelShowAnimation.Get()) a->PlayForwardFromStart();
  });
  After(continueButtonShowDelay, [this] {
    if (UIAnimatedButtonWrapper* button = continueButton.Get()) button->Show(false);
  });
}

// Static, so it can run after the screen is gone. `finish` may be null; it runs before the next
// level is created, which lets the delivery path destroy its room first. Without a screen manager
// there is no fade and the same steps run at once.
void DayResultScreen::NextLevel(std::function<void()> finish) {
  auto underCover = [finish] {
    if (NovariManager* kit = NovariManager::Instance()) {
      kit->ShowInterstitial("ad_interstitial_level_complete", [] {});
    }
    if (finish) finish();
    if (CustomUI::ScreenManager* s = Screens()) s->PlayFadeOut(nullptr);
    UIGameServices::GameFlow().CreateNextLevel();
  };
  if (CustomUI::ScreenManager* screens = Screens()) {
    screens->PlayFadeIn(underCover);
  } else {
    underCover();
  }
}

void DayResultScreen::OnContinue() {
  if (UIAnimatedButtonWrapper* button = continueButton.Get()) button->Hide(false);
  // The flag is never reset, so a second click, for instance while the button is still hiding,
  // cannot start a second transition.
  if (_pressed) return;
  _pressed = true;
  if (!isDeliveryAvailable) {
    NextLevel(nullptr);
    return;
  }
  // Everything below outlives this screen: the room's screen replaces it.
  auto delivery = [] {
    if (CustomUI::ScreenManager* s = Screens()) s->PlayFadeOut(nullptr);
    ContentRoom* room = UIGameServices::GameFlow().CreateContentRoom();
    // Without a room the player still moves on, through the same path as a day with no delivery.
    if (!room) {
      platform::LogError("DayResultScreen: no delivery room; going on to the next level");
      NextLevel(nullptr);
      return;
    }
    // The room is held by handle across its own show and the following fade. It is destroyed in
    // `finish`, under the second cover, so it stays in view until then.
    platform::Handle<platform::GameObject> roomObject(&room->GetGameObject());
    room->Show([roomObject] {
      NextLevel([roomObject] {
        if (platform::GameObject* o = roomObject.Get()) platform::Destroy(o);
      });
    });
  };
  if (CustomUI::ScreenManager* screens = Screens()) {
    screens->PlayFadeIn(delivery);
  } else {
    delivery();
  }
}
