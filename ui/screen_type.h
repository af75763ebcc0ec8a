// The kinds of full-screen screens; the integer values are design data and never change.
//
// The game shows GameScreen, DefaultResultScreen, CustomerScreen, ContentUnlockScreen and
// DayResult; the other values have no screen class.
#pragma once

#include <cstdint>

namespace CustomUI {

enum class ScreenType : std::int32_t {
  None = 0,
  GameScreen = 1,
  Shop = 2,
  SecondChance = 3,
  DefaultResultScreen = 4,
  DefaultResultScreenFail = 5,
  PrizeMachine = 10,
  ShopBox = 11,
  LoseScreen = 12,
  CustomerScreen = 13,
  ContentUnlockScreen = 14,
  DayResult = 15,
};

}  // namespace CustomUI
