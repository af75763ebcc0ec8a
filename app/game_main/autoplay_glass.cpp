// The glass's player: the glass shows the drink and moves on by itself, so the player only
// watches (pressing next would cut the showing short).
#include <memory>

#include "app/game_main/stage_player.h"

namespace game_main {

namespace {

class GlassPlayer final : public StagePlayer {
 public:
  Status Play(const StagePlay&) override { return Status::Playing; }
  const char* Doing() const override { return "watching the drink"; }
};

}  // namespace

std::unique_ptr<StagePlayer> MakeGlassPlayer() { return std::make_unique<GlassPlayer>(); }

}  // namespace game_main
