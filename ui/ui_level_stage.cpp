/*
 * Runs a panel's show and hide timelines and reports their end through a callback. Show and Hide
 * both go through Play first and then call the subclass hook, so with immediately set, or with no
 * timeline, the callback has already run when the hook starts.
 */
#include "ui/ui_level_stage.h"

#include "ui/game_screen.h"

UILevelStage::UILevelStage(const UILevelStage& other)
    : platform::Component(other),
      showAnimation(other.showAnimation),
      hideAnimation(other.hideAnimation),
      _gameScreen(other._gameScreen) {}

void UILevelStage::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
  map.RemapInPlace(_gameScreen);
}

void UILevelStage::Initialize(GameScreen* screen) { _gameScreen = screen; }

GameScreen* UILevelStage::OwningScreen() const { return _gameScreen.Get(); }

void UILevelStage::Play(MTweens::MTweenAnimation* animation, bool immediately,
                        std::function<void()> onFinishcallback) {
  if (immediately || !animation) {
    if (onFinishcallback) onFinishcallback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(animation);
  // The listener clears the timeline's end event when it fires, so a later run does not call this
  // callback again. The handle covers a timeline that is gone by then.
  animation->OnSetEndState().Add(*this, [handle, onFinishcallback] {
    if (MTweens::MTweenAnimation* a = handle.Get()) a->OnSetEndState().RemoveAll();
    if (onFinishcallback) onFinishcallback();
  });
  animation->PlayForwardFromStart();
}

void UILevelStage::Show(bool immediately, std::function<void()> onFinishcallback) {
  Play(showAnimation.Get(), immediately, std::move(onFinishcallback));
  ShowInternal(immediately);
}

void UILevelStage::Hide(bool immediately, std::function<void()> onFinishcallback) {
  // Hidden at once really hides: the timeline takes its end state.
  if (immediately) {
    // This comes before Play, which leaves the timeline alone when immediately is set.
    if (MTweens::MTweenAnimation* hide = hideAnimation.Get()) hide->SetEndState();
  }
  Play(hideAnimation.Get(), immediately, std::move(onFinishcallback));
  HideInternal(immediately);
}
