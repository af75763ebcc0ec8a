// ResultEmojiPanel: the customer's verdict as a bar that fills to the level result, with the
// reaction icons placed where each reaction's range begins and the percentage label
// ("{0}%", halves rounded to even) riding on the fill.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/model/game_types.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/routine.h"
#include "platform/ui/text.h"
#include "ui/base_panel.h"

class UIProgressBar;

class ResultEmojiPanelIcon : public platform::Component {
  PLATFORM_COMPONENT(ResultEmojiPanelIcon)

 public:
  CustomerReactionType reactionType = CustomerReactionType::None;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> selectAnimation;

  ResultEmojiPanelIcon() = default;
  ResultEmojiPanelIcon(const ResultEmojiPanelIcon&) = default;

  CustomerReactionType ReactionType() const { return reactionType; }
  // Plays both timelines from their starts.
  void PlayAnimation();

  void RemapReferences(const platform::CloneMap& map) override;
};

class ResultEmojiPanel : public BasePanel {
  PLATFORM_COMPONENT(ResultEmojiPanel)

 public:
  std::vector<platform::Handle<ResultEmojiPanelIcon>> icons;
  float iconShowDelay = 0.0f;
  platform::Handle<UIProgressBar> progressBar;
  platform::AnimationCurve progressBarFillCurve = platform::AnimationCurve::DefaultEaseInOut();
  float progressBarFillDuration = 1.0f;
  std::string levelResultLabelFormat = "{0}%";
  platform::Handle<platform::Text> levelResultLabel;
  float minLevelResultForLabelVisibility = 0.2f;

  ResultEmojiPanel() = default;
  ResultEmojiPanel(const ResultEmojiPanel& other);

  CustomerReactionType Reaction() const { return _reaction; }
  float LevelResult() const { return _levelResult; }

  void Initialize(CustomerReactionType reactionType, float levelResult);
  // Fills the bar to the level result along the curve, then calls back at once (the reaction
  // icon plays iconShowDelay later).
  void PlayFillAnimation(std::function<void()> onFinishCallback);
  void UpdateProgressBar(float value);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  float BarWidth() const;
  platform::Routine FillRoutine(std::function<void()> onFinishCallback);

  CustomerReactionType _reaction = CustomerReactionType::None;
  float _levelResult = 0.0f;
};
