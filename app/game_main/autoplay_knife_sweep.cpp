/*
 * Moves one held finger around the screen centre, choosing on each call between pressing, gliding
 * and lifting by comparing play.now with the stored press and re-press times.
 */
#include "app/game_main/autoplay_knife_sweep.h"

#include <cmath>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "platform/scene/component.h"
#include "platform/scene/game_object.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"

namespace game_main {

void KnifeSweep::Step(const StagePlay& play, double t) {
  Finger& finger = play.finger;
  const double now = play.now;
  const platform::Vector2 centre = ScreenCentre();
  const float reach = centre.x * 0.45f;
  // With centre.x at 500, reach is 225, so x swings between 275 and 725 while y strays at most
  // 112.5 from the centre.
  const platform::Vector2 at{centre.x + reach * static_cast<float>(std::sin(t * 2.2)),
                             centre.y + reach * 0.5f * static_cast<float>(std::sin(t * 0.7))};
  if (!finger.IsDown()) {
    if (now < _nextPress) return;
    auto* area =
        play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
    finger.Press(FreePointOver(area ? &area->GetGameObject() : nullptr, centre));
    _pressedAt = now;
    // The press takes this whole step; gliding starts on a later call.
    ++_presses;
  } else if (now - _pressedAt >= HOLD_SECONDS) {
    finger.Release();
    _nextPress = now + LIFT_SECONDS;
  } else {
    finger.MoveTo(at);
  }
}

}  // namespace game_main
