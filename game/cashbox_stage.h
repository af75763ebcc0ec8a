// The cashbox: a stage-like component of the level templates with no behaviour of its own.
#pragma once

#include "platform/scene/component.h"

class CashboxStage : public platform::Component {
  PLATFORM_COMPONENT(CashboxStage)

 public:
  enum class State : int {
    None = 0,
    Starting = 1,
    Started = 2,
    Finishing = 3,
    Finished = 4,
  };

  CashboxStage() = default;
  CashboxStage(const CashboxStage&) = default;

  // Nothing to prepare.
  void Initialize() {}
};
