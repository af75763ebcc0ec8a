// The restaurant loop: turns the stored level number into a customer, a level and a rating,
// over and over: shows the customer with the order, builds the level for the recipe, starts
// cooking on the player's tap, rates the dish when the last stage begins to finish, shows the
// result and carries the dish to the customer.
//
// A rating is committed in one save: the coins, the day entry, the level number reached (+ 1)
// and, after the day's last recipe, the day's second credit. A crash at any moment therefore
// leaves either the state before the customer (who is served again) or the state after.
//
// Every step tolerates a missing customer, level, stage, utensil or screen manager (logged, the
// loop goes on). The restaurant owns the current level: building the next destroys the previous
// one (at the end of the frame). The customer's reaction waits for the result screen's bar; the
// listener is one owned subscription, replaced per rating and dropped by the next customer.
#pragma once

#include <functional>
#include <memory>

#include "game/model/game_types.h"
#include "game/tableware_container_types.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/scene/component.h"
#include "platform/scene/handle.h"
#include "shop/content_room.h"

class CameraController;
class CustomerController;
class Level;
class PlayerController;
class Recipe;
class RecipeSet;
class RestaurantUIFlow;

class Restaurant : public platform::Component, public IContentRoomRestaurant {
  PLATFORM_COMPONENT(Restaurant)

 public:
  using Callback = std::function<void()>;

  static constexpr const char* IS_RATE_US_KEY = "isRateUs";

  // Design data, in declaration order.
  platform::Handle<::CustomerController> customerController;
  platform::Handle<::CameraController> cameraController;
  platform::Handle<::PlayerController> playerController;
  platform::Handle<platform::Transform> resultTablewareContainerTransform;
  TranslateSettings resultTranslateSettings;
  // The delivery room's template (a ContentRoom at its root) and its place.
  platform::Handle<platform::GameObject> contentRoomTemplate;
  platform::Handle<platform::Transform> contentRoomTransform;

  Restaurant();
  // Design data only; the run state never copies.
  Restaurant(const Restaurant& other);
  ~Restaurant() override;

  ::CameraController* CameraController() const { return cameraController.Get(); }
  ::PlayerController* PlayerController() const { return playerController.Get(); }
  ::CustomerController* CustomerController() const { return customerController.Get(); }
  RecipeSet* CurrentRecipeSet() const { return _currentRecipeSet; }
  Recipe* CurrentRecipe() const { return _currentRecipe; }
  // The current recipe's position in its day (0 = first customer); -1 without a recipe.
  int CurrentRecipeIndexInDay() const { return _recipeIndexInDay; }
  int CurrentDay() const { return _day; }
  // The level number of the customer shown (the stored number at ShowNewCustomer; the stored
  // one is already + 1 once the level is rated); -1 before the first customer.
  int LevelNumber() const { return _levelNumber; }
  platform::ReactiveProperty<platform::Handle<Level>>& CurrentLevel() { return _currentLevel; }

  void ShowNewCustomer();
  void StartCooking();
  // Builds the level again for the stored level number and the current recipe.
  void CreateLevel();
  // The delivery room under contentRoomTransform (this restaurant when none), at its pose, set
  // up with this restaurant (ContentRoom::Initialize); none without a template or room.
  ContentRoom* CreateContentRoom();
  // The camera rig the delivery room moves.
  platform::Transform* ContentRoomCameraRig() override;
  void HideCustomer(Callback callback);
  // Rates the level, pays and stores the result, arms the customer's reaction, then callback.
  void ProcessLevelResult(Level* level, Callback callback);
  // Carries the finished dish to the customer and the camera to the dish.
  void FinishLevel(Level* level);

  void OnCreate() override;
  void OnRemove() override;
  void RemapReferences(const platform::CloneMap& map) override;

 private:
  void OnLevelBuilt(Level* level, Recipe* recipe);
  void OnLevelState(const platform::Handle<Level>& level, LevelState state);
  void ShowResult();
  // Both input locks: the kitchen's and the UI root's.
  void HoldInput(bool hold);
  // The cooking road from the player's tap to the level's start, in order: the order bubble
  // hides, the screen fades in (the coins counter hides), the camera goes to the first stage
  // and the screen fades out, the cooking screen shows, the level starts. Each step hands over
  // to the next when its screen work is done; without a screen manager the road goes straight
  // to the start (logged). A step of an older run (a new customer came meanwhile) does nothing.
  enum class CookingStep { HideOrder, FadeIn, ShowKitchen, ShowGameScreen, StartLevel };
  void Cook(int run, CookingStep step);
  // Cook(run, step) later, while this restaurant lives.
  Callback CookLater(int run, CookingStep step);
  void HideOrder(int run);
  void FadeIn(int run);
  void ShowKitchen(int run);
  void ShowGameScreen(int run);
  // Input back on, then the level's first stage.
  void StartLevel();

  RecipeSet* _currentRecipeSet = nullptr;
  Recipe* _currentRecipe = nullptr;
  int _recipeIndexInDay = -1;
  int _day = 0;
  int _levelNumber = -1;
  platform::ReactiveProperty<platform::Handle<Level>> _currentLevel;
  platform::SubscriptionBag _levelCompositeDisposable;
  platform::Subscription _reactionSubscription;
  bool _cookingStarting = false;
  int _cookingRun = 0;
  std::unique_ptr<RestaurantUIFlow> _uiFlow;
};
