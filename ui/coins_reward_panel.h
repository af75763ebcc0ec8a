// CoinsRewardPanel: the "+{0}" coins reward of the level result screen. An animated show sends
// the coins flying to the shared counter; the stored balance was already raised when the level
// was rated.
#pragma once

#include <string>

#include "platform/events/subscription.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "ui/base_panel.h"

class CoinsRewardPanel : public BasePanel {
  PLATFORM_COMPONENT(CoinsRewardPanel)

 public:
  static inline const std::string LabelFormat = "+{0}";

  platform::Handle<platform::Text> coinsCountLabel;
  platform::Handle<platform::Image> cashImage;  // where the coins start
  float collectCashDelay = 0.8f;

  CoinsRewardPanel() = default;
  CoinsRewardPanel(const CoinsRewardPanel& other);

  int CoinsCount() const { return _coinsCount; }
  void Initialize(int coinsCount);
  void Show(bool immediately, bool fromStart) override;

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  int _coinsCount = 0;
};
