/*
 * Plays a customer's visit: it comes in, shows its order in a bubble, reacts to the result and
 * leaves, with _currentState moving from Showing to Showed and from Hiding to Hided. Show runs as
 * a chain of callbacks, from the end of the show animation through OnShowAnimationEnded and
 * ShowRecipeEmoji to the bubble's own Show, and only its end sets Showed. Hide and HideRecipeEmoji
 * break into that chain through _recipeEmojiCancelled. Head, animations and bubble are held as
 * handles and tested at use, so an absent one shortens the chain but still lets callbacks run.
 */
#include "game/customer.h"

#include "game/customer_head.h"
#include "game/model/recipe.h"
#include "platform/log/log.h"
#include "platform/math/random.h"
#include "platform/render/particle_system.h"
#include "platform/scene/timers.h"
#include "ui/recipe_emoji.h"

namespace {

void StopAtBegin(MTweens::MTweenAnimation* animation) {
  if (!animation) return;
  animation->Stop();
  animation->SetBeginState();
}

void ResetLocalPose(platform::Transform& t) {
  t.SetLocalPosition(platform::Vector3::Zero);
  t.SetLocalRotation(platform::Quaternion::Identity);
  t.SetLocalScale(platform::Vector3::One);
}

}  // namespace

// _head, _recipe, _recipeEmoji and the state aren't taken over, so a clone doesn't share the
// bubble or head of its source.
Customer::Customer(const Customer& other)
    : platform::Component(other),
      showAnimation(other.showAnimation),
      hideAnimation(other.hideAnimation),
      recipeEmojiTemplate(other.recipeEmojiTemplate),
      recipeEmojiTransform(other.recipeEmojiTransform),
      bodyPartsTransform(other.bodyPartsTransform),
      headTransform(other.headTransform),
      leftHandTransform(other.leftHandTransform),
      rightHandTransform(other.rightHandTransform),
      emojiEffectTransform(other.emojiEffectTransform),
      reactionDatas(other.reactionDatas),
      idleEmotionData(other.idleEmotionData) {}

void Customer::Show(ShownCallback callback) {
  PlayEmotion(idleEmotionData);
  if (CustomerHead* head = _head.Get()) {
    if (auto* animation = head->animation.Get()) animation->PlayForward();
  }
  // Clears a cancel left by an earlier Hide, which would suppress this visit's bubble.
  _recipeEmojiCancelled = false;
  MTweens::MTweenAnimation* show = showAnimation.Get();
  if (!show) {
    _currentState.SetValue(CustomerState::Showing);
    OnShowAnimationEnded(std::move(callback));
    return;
  }
  // Playing starts only in the next frame, so the begin pose is put on now; otherwise the old pose
  // could show until then.
  show->SetBeginState();
  platform::Handle<Customer> self(this);
  // Handlers stay on the animation, so this one clears the list when it fires; otherwise the next
  // Show would report to this callback too.
  show->OnSetEndState().Add([self, callback = std::move(callback)] {
    Customer* customer = self.Get();
    if (!customer) return;
    if (auto* animation = customer->showAnimation.Get()) animation->OnSetEndState().RemoveAll();
    customer->OnShowAnimationEnded(callback);
  });
  platform::Timers::NextFrame(this, [self] {
    Customer* customer = self.Get();
    if (!customer) return;
    if (auto* animation = customer->showAnimation.Get()) animation->PlayForwardFromStart();
  });
  _currentState.SetValue(CustomerState::Showing);
}

void Customer::OnShowAnimationEnded(ShownCallback callback) {
  platform::Handle<Customer> self(this);
  auto shown = [self, callback = std::move(callback)] {
    // A destroyed customer gets no state change, but the callback still runs.
    if (Customer* customer = self.Get()) customer->_currentState.SetValue(CustomerState::Showed);
    // The show reports no customer: callers read the controller's current one.
    if (callback) callback(nullptr);
  };
  if (_recipeEmojiCancelled) {
    shown();
    return;
  }
  ShowRecipeEmoji(std::move(shown));
}

void Customer::Hide(bool fromStart, Callback callback) {
  MTweens::MTweenAnimation* hide = hideAnimation.Get();
  _currentState.SetValue(CustomerState::Hiding);
  // If the show animation ends after this, OnShowAnimationEnded skips the bubble and a leaving
  // customer doesn't present an order.
  _recipeEmojiCancelled = true;
  if (!hide) {
    if (RecipeEmoji* bubble = _recipeEmoji.Get()) bubble->GetGameObject().SetActive(false);
    _currentState.SetValue(CustomerState::Hided);
    if (callback) callback();
    return;
  }
  platform::Handle<Customer> self(this);
  hide->OnSetEndState().Add([self, callback = std::move(callback)] {
    Customer* customer = self.Get();
    if (!customer) return;
    if (auto* animation = customer->hideAnimation.Get()) animation->OnSetEndState().RemoveAll();
    customer->_currentState.SetValue(CustomerState::Hided);
    if (callback) callback();
  });
  if (fromStart) {
    hide->PlayForwardFromStart();
  } else {
    hide->PlayForward();
  }
  // The bubble goes at once.
  if (RecipeEmoji* bubble = _recipeEmoji.Get()) bubble->GetGameObject().SetActive(false);
}

void Customer::ShowRecipeEmoji(Callback callback) {
  _recipeEmojiCancelled = false;
  RecipeEmoji* bubble = _recipeEmoji.Get();
  if (!bubble) {
    const RecipeEmoji* templ = recipeEmojiTemplate.Get();
    platform::Transform* mount = recipeEmojiTransform.Get();
    if (!templ) {
      platform::LogWarning("Customer: no order-bubble template; the order is not shown");
    } else {
      // Made once and kept in _recipeEmoji for later orders; without a mount it hangs on the
      // customer itself.
      bubble = platform::Instantiate(*templ, mount ? mount : &GetTransform());
      if (bubble) ResetLocalPose(bubble->GetTransform());
      _recipeEmoji = bubble;
    }
  }
  // Show sets Showed in this callback, so it has to run even with nothing to display.
  if (!bubble || !_recipe) {
    if (callback) callback();
    return;
  }
  bubble->Init(_recipe->resultType, _recipe->ingredientInfos);
  bubble->Show(std::move(callback));
}

void Customer::HideRecipeEmoji(bool fromStart, Callback callback) {
  // During Showing the bubble may not exist yet, so hiding it isn't enough; the flag stops it from
  // being made when the animation ends.
  if (_currentState.Value() == CustomerState::Showing) _recipeEmojiCancelled = true;
  if (CustomerHead* head = _head.Get()) {
    if (CustomerEmotion* emotion = head->CurrentEmotion()) StopAtBegin(emotion->MouthAnimation());
  }
  RecipeEmoji* bubble = _recipeEmoji.Get();
  if (!bubble) {
    if (callback) callback();
    return;
  }
  bubble->Hide(fromStart, std::move(callback));
}

void Customer::ProcessLevelResult(CustomerReactionType reactionType, Callback callback) {
  for (const ReactionData& reaction : reactionDatas) {
    if (reaction.reactionType != reactionType) continue;
    PlayEmotion(reaction.emotionData);
    const auto& effects = reaction.emojiEffectTemplates;
    if (!effects.empty()) {
      const int pick = platform::Random::Range(0, static_cast<int>(effects.size()));
      const platform::GameObject* templ = effects[static_cast<std::size_t>(pick)].Get();
      platform::Transform* mount = emojiEffectTransform.Get();
      if (templ) {
        platform::GameObject* effect =
            platform::Instantiate(*templ, mount ? mount : &GetTransform());
        if (effect) {
          ResetLocalPose(effect->GetTransform());
          if (auto* particles = effect->GetComponentInChildren<platform::ParticleSystem>()) {
            particles->Play();
          }
        }
      }
    }
    // The first entry of a reaction type wins; with no match only the callback runs.
    break;
  }
  // Runs at once, without waiting for the emotion or the effect to finish.
  if (callback) callback();
}

void Customer::PlayEmotion(const EmotionData& data) {
  // The other emotions are reset before one plays. data can be one of these same entries, so the
  // reverse order would stop the animation just started.
  for (const ReactionData& reaction : reactionDatas)
    StopAtBegin(reaction.emotionData.animation.Get());
  StopAtBegin(idleEmotionData.animation.Get());
  if (auto* animation = data.animation.Get()) animation->PlayForwardFromStart();
  if (CustomerHead* head = _head.Get()) head->ShowEmotion(data.emotionType);
}

void Customer::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(showAnimation);
  map.RemapInPlace(hideAnimation);
  map.RemapInPlace(recipeEmojiTemplate);
  map.RemapInPlace(recipeEmojiTransform);
  map.RemapInPlace(bodyPartsTransform);
  map.RemapInPlace(headTransform);
  map.RemapInPlace(leftHandTransform);
  map.RemapInPlace(rightHandTransform);
  map.RemapInPlace(emojiEffectTransform);
  for (ReactionData& reaction : reactionDatas) {
    map.RemapInPlace(reaction.emotionData.animation);
    map.RemapInPlace(reaction.emojiEffectTemplates);
  }
  map.RemapInPlace(idleEmotionData.animation);
}

// Only stores the head: an emotion reaches it through the next PlayEmotion, so a head set after
// Show misses the idle emotion played there.
void Customer::SetHead(CustomerHead* head) { _head = head; }
