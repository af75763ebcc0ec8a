// The recipe's ingredient icons: the order bubble over a customer (RecipeEmoji) and the
// fridge panel's ribbon (RibbonRecipe).
//
// Init rebuilds the content: the dish picture, then one pooled icon per ingredient that has a
// picture (the previous icons go back to their pool first). The bubble shows its icons one
// after another; the ribbon shows them all at once and lights the ones on the scales.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "foundation/tween/mtween_animation.h"
#include "game/model/game_types.h"
#include "game/model/recipe.h"
#include "platform/events/subscription.h"
#include "platform/render/sprite.h"
#include "platform/scene/component.h"
#include "platform/ui/image.h"

class IUIFridgeStage;
class RecipeEmojiIngredient;
class UIProgressBar;

// The fields and steps the bubble and the ribbon share.
class RecipeEmojiBase : public platform::Component {
 public:
  platform::Handle<platform::GameObject> ingredientTemplate;  // a RecipeEmojiIngredient
  platform::Handle<platform::Transform> ingredientsRoot;
  float firstIngredientShowDelay = 0.0f;
  float showDelayBetweenIngredients = 0.0f;
  float firstForbiddenShowDelay = 0.0f;
  float showDelayBetweenForbiddens = 0.0f;
  platform::Handle<platform::Image> recipeResultImage;
  std::map<RecipeResultType, std::shared_ptr<platform::Sprite>> recipeResultTypeToSprite;
  std::map<IngredientType, std::shared_ptr<platform::Sprite>> ingredientTypeToSprite;
  platform::Handle<MTweens::MTweenAnimation> showAnimation;
  platform::Handle<MTweens::MTweenAnimation> hideAnimation;

  std::vector<RecipeEmojiIngredient*> Ingredients() const;
  // Plays the hide timeline (from its start when fromStart), then deactivates and calls back.
  void Hide(bool fromStart, std::function<void()> callback);

  void RemapReferences(const platform::CloneMap& map) override;

 protected:
  RecipeEmojiBase() = default;
  RecipeEmojiBase(const RecipeEmojiBase& other);

  void InitContent(RecipeResultType recipeResultType,
                   const std::vector<RecipeIngredientInfo>& recipeIngredientInfos);
  // Activates and plays the show timeline from its start; callback at its end.
  void PlayShow(std::function<void()> callback);

  std::vector<platform::Handle<RecipeEmojiIngredient>> ingredients;
};

class RecipeEmoji : public RecipeEmojiBase {
  PLATFORM_COMPONENT(RecipeEmoji)

 public:
  RecipeEmoji() = default;
  RecipeEmoji(const RecipeEmoji&) = default;

  void Init(RecipeResultType recipeResultType,
            const std::vector<RecipeIngredientInfo>& recipeIngredientInfos);
  // The k-th icon shows at firstIngredientShowDelay + k x showDelayBetweenIngredients, its
  // forbidden mark at firstForbiddenShowDelay + k x showDelayBetweenForbiddens.
  void Show(std::function<void()> callback);
};

class RibbonRecipe : public RecipeEmojiBase {
  PLATFORM_COMPONENT(RibbonRecipe)

 public:
  platform::Handle<UIProgressBar> massProgressBar;  // may be absent

  RibbonRecipe() = default;
  RibbonRecipe(const RibbonRecipe& other);

  // Binds the ribbon to the fridge stage's scales (ready indicators) and mass factor (bar);
  // the bindings of an earlier Init end.
  void Init(IUIFridgeStage* fridgeLevelStage, RecipeResultType recipeResultType,
            const std::vector<RecipeIngredientInfo>& recipeIngredientInfos);
  void Show(std::function<void()> callback);

  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  platform::SubscriptionBag _stageBindings;
};
