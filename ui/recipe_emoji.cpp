/*
 * Fills a recipe display with pooled ingredient icons and plays its show and hide timelines. Init
 * must come before Show, because InitContent builds the icon list that Show walks through. The
 * bubble spreads its icons over time, while the ribbon completes them together and then follows
 * stage events. Those subscriptions live in _stageBindings and end on the next Init or on removal.
 */
#include "ui/recipe_emoji.h"

#include "foundation/pool/pool_manager.h"
#include "foundation/pool/template_pool.h"
#include "foundation/util/transfrom_extension.h"
#include "ui/recipe_emoji_ingredient.h"
#include "ui/ui_game_services.h"
#include "ui/ui_progress_bar.h"

// The icon list is not copied, so a clone cannot return the source's icons to the pool. The
// sprites are shared with the source.
RecipeEmojiBase::RecipeEmojiBase(const RecipeEmojiBase& other)
    : platform::Component(other),
      ingredientTemplate(other.ingredientTemplate),
      ingredientsRoot(other.ingredientsRoot),
      firstIngredientShowDelay(other.firstIngredientShowDelay),
      showDelayBetweenIngredients(other.showDelayBetweenIngredients),
      firstForbiddenShowDelay(other.firstForbiddenShowDelay),
      showDelayBetweenForbiddens(other.showDelayBetweenForbiddens),
      recipeResultImage(other.recipeResultImage),
      recipeResultTypeToSprite(other.recipeResultTypeToSprite),
      ingredientTypeToSprite(other.ingredientTypeToSprite),
      showAnimation(other.showAnimation),
      hideAnimation(other.hideAnimation) {}

void RecipeEmojiBase::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(ingredientTemplate);
  map.RemapInPlace(ingredientsRoot);
  map.RemapInPlace(recipeResultImage);
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
}

// Icons destroyed since Init are left out, so callers get no null pointers and the bubble's delays
// count only those that remain.
std::vector<RecipeEmojiIngredient*> RecipeEmojiBase::Ingredients() const {
  std::vector<RecipeEmojiIngredient*> out;
  for (const auto& icon : ingredients) {
    if (icon) out.push_back(icon.Get());
  }
  return out;
}

void RecipeEmojiBase::InitContent(RecipeResultType recipeResultType,
                                  const std::vector<RecipeIngredientInfo>& recipeIngredientInfos) {
  if (platform::Image* image = recipeResultImage.Get()) {
    auto it = recipeResultTypeToSprite.find(recipeResultType);
    // A dish without a picture gets a null sprite, which clears the one left by the previous
    // recipe.
    image->SetSprite(it != recipeResultTypeToSprite.end() ? it->second : nullptr);
  }
  // The old icons go back before new ones are taken, so the pool can hand out the same objects
  // again.
  for (const auto& icon : ingredients) {
    if (icon) PoolExtension::ReturnToPoolOrDestroy(&icon->GetGameObject());
  }
  ingredients.clear();
  platform::GameObject* templ = ingredientTemplate.Get();
  // Stays null without a template or a pool manager; the loop below then adds no icons, but the
  // dish picture is still set.
  TemplatePool* pool = nullptr;
  if (templ) {
    if (PoolManager* pools = PoolManager::Instance()) {
      pool = pools->GetTemplatePool(templ->Name(), {templ});
    }
  }
  platform::Transform* parent = ingredientsRoot ? ingredientsRoot.Get() : &GetTransform();
  for (const RecipeIngredientInfo& info : recipeIngredientInfos) {
    auto sprite = ingredientTypeToSprite.find(info.type);
    // Skipped before anything is taken from the pool. If the second of three ingredients has no
    // picture, the list holds two icons and the third ingredient takes position 1 in the show
    // order.
    if (sprite == ingredientTypeToSprite.end()) continue;
    platform::GameObject* item = pool ? pool->Pop(parent) : nullptr;
    RecipeEmojiIngredient* icon = item ? item->GetComponent<RecipeEmojiIngredient>() : nullptr;
    if (!icon) {
      // An object without the icon component goes back at once, since nothing would track it
      // afterwards.
      if (item) PoolExtension::ReturnToPoolOrDestroy(item);
      continue;
    }
    // A reused object can still carry the transform from its last use.
    TransfromExtension::ResetTransform(&item->GetTransform());
    icon->Init(info.type, sprite->second, info.isCorrect);
    ingredients.emplace_back(icon);
  }
  if (MTweens::MTweenAnimation* show = showAnimation.Get()) show->SetBeginState();
}

// Without a show timeline the callback runs inside this call.
void RecipeEmojiBase::PlayShow(std::function<void()> callback) {
  GetGameObject().SetActive(true);
  MTweens::MTweenAnimation* show = showAnimation.Get();
  if (!show) {
    if (callback) callback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(show);
  // Added before the timeline starts, so its end cannot be missed. The listener is removed when it
  // fires, or a later play would run this callback again.
  show->OnSetEndState().Add(*this, [handle, callback] {
    if (MTweens::MTweenAnimation* s = handle.Get()) s->OnSetEndState().RemoveAll();
    if (callback) callback();
  });
  show->PlayForwardFromStart();
}

// Without a hide timeline the object is deactivated and the callback runs inside the call. With
// fromStart false the timeline goes on from where it stands.
void RecipeEmojiBase::Hide(bool fromStart, std::function<void()> callback) {
  MTweens::MTweenAnimation* hide = hideAnimation.Get();
  if (!hide) {
    GetGameObject().SetActive(false);
    if (callback) callback();
    return;
  }
  platform::Handle<MTweens::MTweenAnimation> handle(hide);
  // The object may be destroyed while the timeline plays, so the listener holds a handle and
  // checks it. Deactivation comes before the callback, which therefore finds the object already
  // hidden.
  platform::Handle<platform::GameObject> self(&GetGameObject());
  hide->OnSetEndState().Add(*this, [handle, self, callback] {
    if (MTweens::MTweenAnimation* h = handle.Get()) h->OnSetEndState().RemoveAll();
    if (platform::GameObject* o = self.Get()) o->SetActive(false);
    if (callback) callback();
  });
  if (fromStart) {
    hide->PlayForwardFromStart();
  } else {
    hide->PlayForward();
  }
}

void RecipeEmoji::Init(RecipeResultType recipeResultType,
                       const std::vector<RecipeIngredientInfo>& recipeIngredientInfos) {
  InitContent(recipeResultType, recipeIngredientInfos);
}

// PlayShow comes first, so with no show timeline the callback runs before the icons are scheduled.
void RecipeEmoji::Show(std::function<void()> callback) {
  PlayShow(std::move(callback));
  // Counts the icons from zero. With a first delay of 0.3 and a step of 0.1, the third icon has k
  // = 2 and shows at 0.5 s.
  float k = 0.0f;
  for (RecipeEmojiIngredient* icon : Ingredients()) {
    icon->ShowIngredient(firstIngredientShowDelay + k * showDelayBetweenIngredients, false);
    icon->TryShowForbidden(firstForbiddenShowDelay + k * showDelayBetweenForbiddens, false);
    k += 1.0f;
  }
}

// The stage bindings are not copied, so a clone hears no stage until its own Init.
RibbonRecipe::RibbonRecipe(const RibbonRecipe& other)
    : RecipeEmojiBase(other), massProgressBar(other.massProgressBar) {}

void RibbonRecipe::RemapReferences(const platform::CloneMap& map) {
  RecipeEmojiBase::RemapReferences(map);
  map.RemapInPlace(massProgressBar);
}

// The bound functions use this object, so they must be released when it is removed.
void RibbonRecipe::OnRemove() { _stageBindings.DisposeAll(); }

void RibbonRecipe::Init(IUIFridgeStage* fridgeLevelStage, RecipeResultType recipeResultType,
                        const std::vector<RecipeIngredientInfo>& recipeIngredientInfos) {
  InitContent(recipeResultType, recipeIngredientInfos);
  // Done before the null check, so an Init without a stage also cuts the ribbon off from the
  // earlier one.
  _stageBindings.DisposeAll();
  if (!fridgeLevelStage) return;
  _stageBindings.Add(fridgeLevelStage->SubscribeIngredientEvent(
      [this](IngredientType type, IngredientEmotion emotion, bool entered) {
        (void)emotion;
        // Looks the icons up at each event. Only the first icon of the type reacts, so with two of
        // the same type the second stays as it is.
        for (RecipeEmojiIngredient* icon : Ingredients()) {
          if (icon->CurrentIngredientType() != type) continue;
          if (entered) {
            icon->ShowReadyIndicator();
          } else {
            icon->HideReadyIndicator();
          }
          return;
        }
      }));
  if (massProgressBar) {
    _stageBindings.Add(fridgeLevelStage->SubscribeMassFactor([this](float factor) {
      // The bar is checked again at each update because it can disappear after the binding was
      // made.
      if (UIProgressBar* bar = massProgressBar.Get()) bar->UpdateFill(factor, false);
    }));
  }
}

// A zero delay with the immediate flag makes each icon jump to its end state instead of playing,
// though it still passes through a timer.
void RibbonRecipe::Show(std::function<void()> callback) {
  PlayShow(std::move(callback));
  for (RecipeEmojiIngredient* icon : Ingredients()) {
    icon->ShowIngredient(0.0f, true);
    icon->TryShowForbidden(0.0f, true);
  }
}
