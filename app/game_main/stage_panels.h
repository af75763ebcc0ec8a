// The cooking screen's stage panels, one per stage kind, added to its template under "Panels":
// each fades in and out with its stage; the tapping stages show a "TAP TO PLAY" hint until the
// first touch and a title.
#pragma once

class GameScreen;

namespace game_main {

void AddStagePanels(GameScreen& screen);

}  // namespace game_main
