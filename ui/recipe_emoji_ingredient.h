// RecipeEmojiIngredient: one ingredient icon of the order bubble or the fridge ribbon, with a
// forbidden mark for ingredients that must not go in and a ready indicator for correct ones.
// Pending show timers are cancelled when the icon is deactivated (also when it goes back to
// its pool).
#pragma once

#include <memory>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/model/game_types.h"
#include "platform/events/subscription.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

class RecipeEmojiIngredient : public platform::Component {
  PLATFORM_COMPONENT(RecipeEmojiIngredient)

 public:
  platform::Handle<platform::Image> ingredientImage;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> forbiddenShowAnimation;
  platform::Handle<MTweens::MTweenAnimation> readyAnimation;

  RecipeEmojiIngredient() = default;
  // A clone takes the design data only.
  RecipeEmojiIngredient(const RecipeEmojiIngredient& other);

  IngredientType CurrentIngredientType() const { return currentIngredientType; }
  bool IsCorrect() const { return isCorrect; }
  std::size_t PendingCount() const { return _pending.size(); }

  void Init(IngredientType ingredientType, std::shared_ptr<platform::Sprite> sprite, bool correct);
  void ShowIngredient(float delay, bool immediately);
  // Nothing for a correct ingredient.
  void TryShowForbidden(float delay, bool immediately);
  // Correct ingredients only.
  void ShowReadyIndicator();
  void HideReadyIndicator();

  void OnDeactivate() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void Schedule(platform::Handle<MTweens::MTweenAnimation> animation, float delay,
                bool immediately);

  IngredientType currentIngredientType = IngredientType::None;
  bool isCorrect = true;
  std::vector<platform::Subscription> _pending;
};
