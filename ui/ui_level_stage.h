// UILevelStage: the base of the cooking screen's per-stage panels, one per LevelStageType.
//
// The cooking screen binds a panel to the running stage (SetLevelStage) right before Show, and
// hides it when the stage starts to finish. Show / Hide: animated, the timeline plays from its
// start and the callback runs at its end; immediately, the callback runs at once and the
// timeline is not touched. ShowInternal / HideInternal run next in the same call.
#pragma once

#include <functional>

#include "foundation/tween/mtween_animation.h"
#include "game/model/game_types.h"
#include "platform/scene/component.h"

class GameScreen;
class IUIStage;

class UILevelStage : public platform::Component {
 public:
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;

  virtual LevelStageType StageType() const = 0;
  virtual void SetLevelStage(IUIStage* stage) = 0;
  virtual void ShowInternal(bool immediately) { (void)immediately; }
  virtual void HideInternal(bool immediately) { (void)immediately; }

  void Show(bool immediately, std::function<void()> onFinishcallback);
  void Hide(bool immediately, std::function<void()> onFinishcallback);
  // Sets the owning cooking screen.
  void Initialize(GameScreen* screen);
  GameScreen* OwningScreen() const;

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  UILevelStage() = default;
  UILevelStage(const UILevelStage& other);

 private:
  void Play(MTweens::MTweenAnimation* animation, bool immediately,
            std::function<void()> onFinishcallback);

  platform::Handle<GameScreen> _gameScreen;
};
