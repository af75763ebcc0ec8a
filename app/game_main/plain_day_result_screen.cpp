/*
 * Builds a plain day result screen in code, publishes the day's coins when it is shown, and leads
 * from the continue press to the next level. BuildTemplate makes the object tree, and the add
 * function finds it by name, so registration has to come first. On a live screen OnCreate ties the
 * button to OnContinue, which advances once, behind a fade when a screen manager exists.
 */
#include "app/game_main/plain_day_result_screen.h"

#include "foundation/storage/stored_value.h"
#include "game/day_progress_controller.h"
#include "game/game_manager.h"
#include "game/statistics_manager.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/template_registry.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "publisher_kit/novari_app.h"
#include "publisher_kit/novari_manager.h"
#include "ui/gui_manager.h"
#include "ui/screen_manager.h"

// Copies the base and the button handle alone; coins, pressed flag and listener id take their
// initial values, so a copy starts unpressed and with no click listener of its own.
PlainDayResultScreen::PlainDayResultScreen(const PlainDayResultScreen& other)
    : CustomUI::Screen(other), continueButton(other.continueButton) {}

void PlainDayResultScreen::RemapReferences(const platform::CloneMap& map) {
  CustomUI::Screen::RemapReferences(map);
  // The copied handle still refers to the source's button; the map redirects it to the clone's,
  // which OnCreate then hooks.
  map.RemapInPlace(continueButton);
}

platform::Event<int>& PlainDayResultScreen::OnDayCredited() {
  static platform::Event<int> event;
  // A static initialiser runs once, so the reset hook is registered a single time. The event
  // outlives the screens, and without the hook listeners would carry over from one test to the
  // next.
  static const bool hooked = [] {
    platform::RegisterTestReset([] { event.RemoveAll(); });
    return true;
  }();
  (void)hooked;
  return event;
}

void PlainDayResultScreen::OnCreate() {
  if (platform::Button* button = continueButton.Get()) {
    _clickListener = button->OnClick.Add(*this, [this] { OnContinue(); });
  }
}

void PlainDayResultScreen::OnRemove() {
  if (platform::Button* button = continueButton.Get()) button->OnClick.Remove(_clickListener);
}

void PlainDayResultScreen::ShowStart() {
  // Already in the balance: the restaurant commits the day's second credit with the day's last
  // rating, so no crash between the two can lose it.
  _dayCoins = DayProgressController::DayCoins();
  OnDayCredited().Raise(_dayCoins);
}

void PlainDayResultScreen::OnContinue() {
  if (_pressed) return;
  _pressed = true;
  if (platform::Button* button = continueButton.Get()) button->SetInteractable(false);
  CustomUI::ScreenManager* screens =
      GUIManager::Instance() ? GUIManager::Instance()->ScreenManager() : nullptr;
  // Captures nothing, so it does not need this screen to be alive when the fade ends. Without a
  // kit the ad is skipped and the next level is still created; the ad's callback is empty, so
  // nothing waits for it.
  auto next = [] {
    if (NovariManager* kit = NovariManager::Instance()) {
      kit->ShowInterstitial(NovariApp::AD_INTERSTITIAL_LEVEL_COMPLETE, [] {});
    }
    if (GameManager* game = GameManager::Instance()) game->CreateNextLevel();
  };
  if (!screens) {
    next();
    return;
  }
  // The fade ends later, so the manager is looked up again through a handle; if it is gone, the
  // fade-out is skipped but the game still moves on.
  platform::Handle<CustomUI::ScreenManager> handle(screens);
  screens->PlayFadeIn([handle, next] {
    if (CustomUI::ScreenManager* s = handle.Get()) s->PlayFadeOut(nullptr);
    next();
  });
}

namespace {

std::unique_ptr<platform::GameObject> BuildTemplate() {
  auto templ = platform::GameObject::CreateTemplate(PlainDayResultScreen::TEMPLATE);
  auto* rect = templ->AddComponent<platform::RectTransform>();
  rect->SetAnchorMin({0.0f, 0.0f});
  rect->SetAnchorMax({1.0f, 1.0f});
  rect->SetSizeDelta({0.0f, 0.0f});
  auto* screen = templ->AddComponent<PlainDayResultScreen>();

  platform::GameObject* title = platform::GameObject::Create("Title", &templ->GetTransform());
  auto* titleRect = title->AddComponent<platform::RectTransform>();
  titleRect->SetAnchorMin({0.5f, 0.7f});
  titleRect->SetAnchorMax({0.5f, 0.7f});
  titleRect->SetSizeDelta({700.0f, 120.0f});
  auto* titleText = title->AddComponent<platform::Text>();
  titleText->SetText("DAY COMPLETE");
  titleText->SetRaycastTarget(false);

  platform::GameObject* button = platform::GameObject::Create("Continue", &templ->GetTransform());
  auto* buttonRect = button->AddComponent<platform::RectTransform>();
  buttonRect->SetAnchorMin({0.5f, 0.15f});
  buttonRect->SetAnchorMax({0.5f, 0.15f});
  buttonRect->SetSizeDelta({420.0f, 140.0f});
  button->AddComponent<platform::Image>()->SetRaycastTarget(true);
  screen->continueButton = button->AddComponent<platform::Button>();
  platform::GameObject* label = platform::GameObject::Create("Label", &button->GetTransform());
  label->AddComponent<platform::RectTransform>()->SetSizeDelta({420.0f, 140.0f});
  auto* labelText = label->AddComponent<platform::Text>();
  labelText->SetText(PlainDayResultScreen::CONTINUE_LABEL);
  // The label is as large as the button (420 by 140) and lies over it, so it must not take the
  // touches meant for the button.
  labelText->SetRaycastTarget(false);
  return templ;
}

}  // namespace

void RegisterPlainDayResultScreen() {
  platform::TemplateRegistry::Register(PlainDayResultScreen::TEMPLATE, BuildTemplate);
}

void AddPlainDayResultScreen(CustomUI::ScreenManager& screens) {
  // An existing day result screen wins, which also makes a repeated call add nothing; empty
  // entries are skipped.
  for (const auto& s : screens.screens) {
    if (s && s->CurrentScreenType() == CustomUI::ScreenType::DayResult) return;
  }
  platform::GameObject* templ = platform::TemplateRegistry::Find(PlainDayResultScreen::TEMPLATE);
  if (!templ) {
    platform::LogError("PlainDayResultScreen: the template is not registered");
    return;
  }
  screens.screens.emplace_back(templ->GetComponent<PlainDayResultScreen>());
}
