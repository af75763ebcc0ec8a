/*
 * Writes the reward amount to a label and, some time after an animated show, launches the collect
 * effect for the same amount. Initialize has to run before that delay ends, because the timer
 * reads _coinsCount when it fires, not when Show is called.
 */
#include "ui/coins_reward_panel.h"

#include "platform/scene/timers.h"
#include "ui/gui_manager.h"
#include "ui/label_format.h"
#include "ui/screen_manager.h"
#include "ui/ui_collect_effect.h"

// The amount is not copied, so a clone starts at 0 and needs its own Initialize.
CoinsRewardPanel::CoinsRewardPanel(const CoinsRewardPanel& other)
    : BasePanel(other),
      coinsCountLabel(other.coinsCountLabel),
      cashImage(other.cashImage),
      collectCashDelay(other.collectCashDelay) {}

void CoinsRewardPanel::RemapReferences(const platform::CloneMap& map) {
  BasePanel::RemapReferences(map);
  map.RemapInPlace(coinsCountLabel);
  map.RemapInPlace(cashImage);
}

void CoinsRewardPanel::Initialize(int coinsCount) {
  _coinsCount = coinsCount;
  if (platform::Text* label = coinsCountLabel.Get()) {
    label->SetText(FormatLabel(LabelFormat, coinsCount));
  }
}

void CoinsRewardPanel::Show(bool immediately, bool fromStart) {
  BasePanel::Show(immediately, fromStart);
  if (immediately) return;
  Track(platform::Timers::Once(this, collectCashDelay, [this] {
    GUIManager* gui = GUIManager::InstanceIfExist();
    CustomUI::ScreenManager* screens = gui ? gui->ScreenManager() : nullptr;
    UICollectEffect* effect = screens ? screens->CoinsCollectEffect() : nullptr;
    if (!effect) return;
    // Without a cash image the coins start from the panel's own position.
    const platform::Vector3 from =
        cashImage ? cashImage->GetTransform().Position() : GetTransform().Position();
    effect->Collect(_coinsCount, _coinsCount, from, [] {});
  }));
}
