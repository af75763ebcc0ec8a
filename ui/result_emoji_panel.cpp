/*
 * Shows a level result, given as a fraction of 1, through a bar, a percentage label and icons at
 * the range borders. Initialize comes first: it stores the reaction and the result, empties the
 * bar and places the icons. PlayFillAnimation then starts a routine that calls UpdateProgressBar
 * once a frame until the fill time is up, and sets off the icon of the stored reaction. Bar and
 * label are both set in UpdateProgressBar, which keeps them in step.
 */
#include "ui/result_emoji_panel.h"

#include <algorithm>

#include "foundation/util/common_utility.h"
#include "platform/math/mathf.h"
#include "platform/scene/timers.h"
#include "platform/time/time.h"
#include "platform/ui/rect_transform.h"
#include "ui/label_format.h"
#include "ui/ui_game_services.h"
#include "ui/ui_progress_bar.h"

void ResultEmojiPanelIcon::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(selectAnimation);
}

void ResultEmojiPanelIcon::PlayAnimation() {
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->PlayForwardFromStart();
  if (MTweens::MTweenAnimation* a = selectAnimation.Get()) a->PlayForwardFromStart();
}

// The reaction and the level result stay at their defaults, so a clone needs its own Initialize
// before it can fill.
ResultEmojiPanel::ResultEmojiPanel(const ResultEmojiPanel& other)
    : BasePanel(other),
      icons(other.icons),
      iconShowDelay(other.iconShowDelay),
      progressBar(other.progressBar),
      progressBarFillCurve(other.progressBarFillCurve),
      progressBarFillDuration(other.progressBarFillDuration),
      levelResultLabelFormat(other.levelResultLabelFormat),
      levelResultLabel(other.levelResultLabel),
      minLevelResultForLabelVisibility(other.minLevelResultForLabelVisibility) {}

void ResultEmojiPanel::RemapReferences(const platform::CloneMap& map) {
  BasePanel::RemapReferences(map);
  map.RemapInPlace(icons);
  map.RemapInPlace(progressBar);
  map.RemapInPlace(levelResultLabel);
}

// A missing link in the chain gives 0, which puts the label and the moved icons at x = 0.
float ResultEmojiPanel::BarWidth() const {
  const UIProgressBar* bar = progressBar.Get();
  const platform::Image* image = bar ? bar->ProgressBarImage() : nullptr;
  const platform::RectTransform* rect = image ? image->GetRectTransform() : nullptr;
  return rect ? rect->Width() : 0.0f;
}

void ResultEmojiPanel::Initialize(CustomerReactionType reactionType, float levelResult) {
  _reaction = reactionType;
  _levelResult = levelResult;
  UpdateProgressBar(0.0f);
  const float w = BarWidth();
  const float s = progressBar ? progressBar->GetTransform().LocalScale().x : 1.0f;
  // The same order the rating picks rows in: ascending maxLevelResult, ties in list order.
  std::vector<UIResultThreshold> infos = UIGameServices::GameFlow().ResultInfos();
  std::stable_sort(infos.begin(), infos.end(),
                   [](const UIResultThreshold& a, const UIResultThreshold& b) {
                     return a.maxLevelResult < b.maxLevelResult;
                   });
  for (const auto& icon : icons) {
    if (!icon) continue;
    auto first = std::find_if(infos.begin(), infos.end(), [&](const UIResultThreshold& info) {
      return info.customerReactionType == icon->ReactionType();
    });
    // A range begins where the row before it ends. The lowest range has no such row, so its icon,
    // like one whose reaction has no row at all, keeps its designed position.
    if (first == infos.end() || first == infos.begin()) continue;
    const UIResultThreshold& previous = *(first - 1);
    platform::Transform& t = icon->GetTransform();
    platform::Vector3 p = t.LocalPosition();
    // Positions count from the bar's middle: with a previous limit of 0.75, a width of 200 and a
    // scale of 1, x is 0.25 * 200 = 50.
    p.x = (previous.maxLevelResult - 0.5f) * w * s;
    t.SetLocalPosition(p);
  }
}

void ResultEmojiPanel::UpdateProgressBar(float value) {
  if (UIProgressBar* bar = progressBar.Get()) bar->UpdateFill(value, true);
  platform::Text* label = levelResultLabel.Get();
  if (!label) return;
  CommonUtility::SetObjectActive(&label->GetGameObject(),
                                 value >= minLevelResultForLabelVisibility);
  label->SetText(FormatLabel(levelResultLabelFormat, platform::Mathf::RoundToInt(value * 100.0f)));
  platform::Transform& t = label->GetTransform();
  platform::Vector3 p = t.LocalPosition();
  p.x = (value - 0.5f) * BarWidth();
  t.SetLocalPosition(p);
}

void ResultEmojiPanel::PlayFillAnimation(std::function<void()> onFinishCallback) {
  StartRoutine(FillRoutine(std::move(onFinishCallback)));
}

platform::Routine ResultEmojiPanel::FillRoutine(std::function<void()> onFinishCallback) {
  float t = 0.0f;
  while (true) {
    co_await platform::WaitForNextFrame();
    t += platform::Time::DeltaTime();
    // A duration of 0 or less fills on the first frame and avoids the division. With a duration of
    // 1 and frames of 0.4 s, k is 0.4, 0.8 and then 1, so the clamp makes the last step land on
    // the curve's end.
    const float k = progressBarFillDuration > 0.0f
                        ? platform::Mathf::Clamp01(t / progressBarFillDuration)
                        : 1.0f;
    UpdateProgressBar(progressBarFillCurve.Evaluate(k) * _levelResult);
    if (t >= progressBarFillDuration) break;
  }
  for (const auto& icon : icons) {
    // Just the first icon of the reaction plays. The timer holds a handle because the icon may be
    // destroyed during the delay.
    if (!icon || icon->ReactionType() != _reaction) continue;
    platform::Handle<ResultEmojiPanelIcon> handle = icon;
    Track(platform::Timers::Once(this, iconShowDelay, [handle] {
      if (ResultEmojiPanelIcon* i = handle.Get()) i->PlayAnimation();
    }));
    break;
  }
  if (onFinishCallback) onFinishCallback();
}
