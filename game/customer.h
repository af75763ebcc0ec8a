// A customer at the counter: a figure assembled by a builder, shown by its show timeline with
// the order bubble, idling with a face and reacting to the rating with a face and an effect.
//
// Show calls back once the show timeline and then the bubble's show have ended, with no
// customer. A HideRecipeEmoji while the show still runs cancels the bubble that show would open
// (the player has already accepted the order). The customer owns its parts, head, faces,
// bubble and effects; the customer controller creates and destroys it.
#pragma once

#include <functional>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/customer_emotion.h"
#include "game/model/game_types.h"
#include "platform/events/reactive_property.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"

class CustomerHead;
class Recipe;
class RecipeEmoji;

class Customer : public platform::Component {
  PLATFORM_COMPONENT(Customer)

 public:
  using Callback = std::function<void()>;
  using ShownCallback = std::function<void(Customer*)>;

  enum class CustomerState : int {
    None = 0,
    Showing = 1,
    Showed = 2,
    Idle = 3,
    Hiding = 4,
    Hided = 5,
  };

  struct EmotionData {
    CustomerEmotionType emotionType = CustomerEmotionType::None;
    platform::Handle<MTweens::MTweenAnimation> animation;  // body animation; may be absent
  };
  struct ReactionData {
    CustomerReactionType reactionType = CustomerReactionType::None;
    EmotionData emotionData;
    std::vector<platform::Handle<platform::GameObject>> emojiEffectTemplates;
  };

  // Design data, in declaration order.
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;
  platform::Handle<RecipeEmoji> recipeEmojiTemplate;
  platform::Handle<platform::Transform> recipeEmojiTransform;
  platform::Handle<platform::Transform> bodyPartsTransform;
  platform::Handle<platform::Transform> headTransform;
  platform::Handle<platform::Transform> leftHandTransform;
  platform::Handle<platform::Transform> rightHandTransform;
  platform::Handle<platform::Transform> emojiEffectTransform;
  std::vector<ReactionData> reactionDatas;
  EmotionData idleEmotionData;

  Customer() = default;
  // Design data only; the run state (recipe, head, bubble, state) never copies.
  Customer(const Customer& other);

  platform::ReactiveProperty<CustomerState>& CurrentCustomerState() { return _currentState; }
  Recipe* OrderedRecipe() const { return _recipe; }
  void SetRecipe(Recipe* recipe) { _recipe = recipe; }
  CustomerHead* Head() const { return _head.Get(); }
  void SetHead(CustomerHead* head);
  RecipeEmoji* CurrentRecipeEmoji() const { return _recipeEmoji.Get(); }

  void Initialize(Recipe* recipe) { _recipe = recipe; }
  void Show(ShownCallback callback);
  void Hide(bool fromStart, Callback callback);
  // Makes the bubble on first use and shows it; without a template or recipe the callback
  // comes at once.
  void ShowRecipeEmoji(Callback callback);
  void HideRecipeEmoji(bool fromStart, Callback callback);
  // The first reaction data of that type plays its face and one of its effects; then callback.
  void ProcessLevelResult(CustomerReactionType reactionType, Callback callback);
  void PlayEmotion(const EmotionData& data);

  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnShowAnimationEnded(ShownCallback callback);

  Recipe* _recipe = nullptr;
  platform::Handle<RecipeEmoji> _recipeEmoji;
  platform::Handle<CustomerHead> _head;
  platform::ReactiveProperty<CustomerState> _currentState{CustomerState::None};
  bool _recipeEmojiCancelled = false;
};
