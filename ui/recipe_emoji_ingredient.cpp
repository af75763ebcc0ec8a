/*
 * Keeps one icon's ingredient and plays its timelines. Init comes first, because the forbidden
 * mark and the ready indicator depend on the correctness it stores. Show steps wait on timers held
 * in _pending, while the ready indicator reacts at once.
 */
#include "ui/recipe_emoji_ingredient.h"

#include "platform/scene/timers.h"

// Pending timers, type and correctness are not copied; a clone gets its ingredient from Init.
RecipeEmojiIngredient::RecipeEmojiIngredient(const RecipeEmojiIngredient& other)
    : platform::Component(other),
      ingredientImage(other.ingredientImage),
      showAnimation(other.showAnimation),
      forbiddenShowAnimation(other.forbiddenShowAnimation),
      readyAnimation(other.readyAnimation) {}

void RecipeEmojiIngredient::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(ingredientImage);
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(forbiddenShowAnimation);
  map.RemapInPlace(readyAnimation);
}

void RecipeEmojiIngredient::Init(IngredientType ingredientType,
                                 std::shared_ptr<platform::Sprite> sprite, bool correct) {
  currentIngredientType = ingredientType;
  isCorrect = correct;
  if (platform::Image* image = ingredientImage.Get()) image->SetSprite(std::move(sprite));
  // A pooled icon may still stand at the end of its last show, so both timelines are rewound
  // before the next one.
  if (MTweens::MTweenAnimation* a = showAnimation.Get()) a->SetBeginState();
  if (MTweens::MTweenAnimation* a = forbiddenShowAnimation.Get()) a->SetBeginState();
}

// The timer holds a handle, so a timeline destroyed during the delay is skipped. Fired timers stay
// in _pending until deactivation, so PendingCount includes them.
void RecipeEmojiIngredient::Schedule(platform::Handle<MTweens::MTweenAnimation> animation,
                                     float delay, bool immediately) {
  _pending.push_back(platform::Timers::Once(this, delay, [animation, immediately] {
    MTweens::MTweenAnimation* a = animation.Get();
    if (!a) return;
    if (immediately) {
      a->SetEndState();
    } else {
      a->PlayForward();
    }
  }));
}

void RecipeEmojiIngredient::ShowIngredient(float delay, bool immediately) {
  Schedule(showAnimation, delay, immediately);
}

// An incorrect ingredient gets two timers in one show, one for the picture and one for the mark; a
// correct one gets the first alone.
void RecipeEmojiIngredient::TryShowForbidden(float delay, bool immediately) {
  if (isCorrect) return;
  Schedule(forbiddenShowAnimation, delay, immediately);
}

void RecipeEmojiIngredient::ShowReadyIndicator() {
  if (!isCorrect) return;
  if (MTweens::MTweenAnimation* a = readyAnimation.Get()) a->PlayForward();
}

// Plays the same timeline back, so an ingredient leaving the scales undoes what its arrival
// showed.
void RecipeEmojiIngredient::HideReadyIndicator() {
  if (!isCorrect) return;
  if (MTweens::MTweenAnimation* a = readyAnimation.Get()) a->PlayBackward();
}

// Without this, an icon reused from the pool could play a delayed step of its former recipe.
void RecipeEmojiIngredient::OnDeactivate() {
  for (platform::Subscription& s : _pending) s.Dispose();
  _pending.clear();
}
