/*
 * Serves one customer at a time, driven by callbacks rather than a per-frame update.
 * ShowNewCustomer picks the recipe and has a level built; StartCooking then walks the Cook steps,
 * which wait for the customer or the screens through CookLater callbacks. From there the level's
 * state changes lead: LastStageFinishing rates, pays and shows the result, Finish moves the dish
 * and the camera. Callbacks that need the restaurant reach it through a handle, so they do nothing
 * once it is gone, and _cookingRun silences the steps of an abandoned start.
 */
#include "game/restaurant.h"

#include <algorithm>

#include "foundation/storage/stored_settings.h"
#include "game/camera_controller.h"
#include "game/customer.h"
#include "game/customer_controller.h"
#include "game/day_progress_controller.h"
#include "game/game_manager.h"
#include "game/game_settings.h"
#include "game/input_lock.h"
#include "game/level.h"
#include "game/level_manager.h"
#include "game/level_result_settings.h"
#include "game/level_stage.h"
#include "game/model/recipe.h"
#include "game/player_controller.h"
#include "game/recipe_manager.h"
#include "game/recipe_set.h"
#include "game/restaurant_ui_flow.h"
#include "game/statistics_manager.h"
#include "game/tableware_container.h"
#include "platform/log/log.h"
#include "platform/math/saturating.h"
#include "publisher_kit/novari.h"
#include "publisher_kit/novari_manager.h"
#include "ui/default_result_screen.h"
#include "ui/gui_manager.h"
#include "ui/screen_manager.h"
#include "ui/ui_game_services.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_value_counter.h"

namespace {

CustomUI::ScreenManager* CurrentScreenManager() {
  GUIManager* gui = GUIManager::Instance();
  return gui ? gui->ScreenManager() : nullptr;
}

// Counts from 0, which is why the trackers are given the number + 1. Without a statistics manager
// it is 0, the same as for a first level.
int CurrentLevelNumber() {
  StatisticsManager* statistics = StatisticsManager::Instance();
  return statistics ? statistics->CurrentLevelNumber().Value() : 0;
}

void SnapCamera(CameraController* camera, const platform::Transform* view, const char* what) {
  if (!camera) {
    platform::LogWarning("Restaurant: no camera rig; the camera stays");
    return;
  }
  if (!view) {
    platform::LogWarning("Restaurant: no ", what, "; the camera stays");
    return;
  }
  camera->GetTransform().SetPositionAndRotation(view->Position(), view->Rotation());
}

}  // namespace

Restaurant::Restaurant() = default;

// The design fields are listed by hand: a new one must be added here, and in RemapReferences as
// well if it is a handle into the scene. Everything else keeps its initial value, so a clone
// starts with no level, level number -1 and no UI flow until its own OnCreate.
Restaurant::Restaurant(const Restaurant& other)
    : platform::Component(other),
      customerController(other.customerController),
      cameraController(other.cameraController),
      playerController(other.playerController),
      resultTablewareContainerTransform(other.resultTablewareContainerTransform),
      resultTranslateSettings(other.resultTranslateSettings),
      contentRoomTemplate(other.contentRoomTemplate),
      contentRoomTransform(other.contentRoomTransform) {}

Restaurant::~Restaurant() = default;

void Restaurant::OnCreate() {
  _uiFlow = std::make_unique<RestaurantUIFlow>(*this);
  UIGameServices::SetGameFlow(_uiFlow.get());
  ContentRoom::SetRecipeDays(_uiFlow.get());
  if (GameManager* manager = GameManager::Instance()) {
    platform::Handle<Restaurant> self(this);
    manager->SetRestaurant(this, [self] {
      if (Restaurant* restaurant = self.Get()) restaurant->ShowNewCustomer();
    });
  }
}

// The subscriptions go first, so that destroying the level can no longer call back into this
// restaurant. _uiFlow is freed last, because the UI and the delivery room were given its raw
// pointer and must let go of it before.
void Restaurant::OnRemove() {
  _reactionSubscription.Dispose();
  _levelCompositeDisposable.DisposeAll();
  // A removal in the middle of a cooking start would otherwise leave the input locked, since the
  // remaining steps never reach StartLevel.
  HoldInput(false);
  if (GameManager* manager = GameManager::InstanceIfExist()) {
    // If another restaurant has registered itself meanwhile, its registration must stay.
    if (manager->CurrentRestaurant() == this) manager->SetRestaurant(nullptr, nullptr);
  }
  if (_uiFlow) {
    UIGameServices::ClearGameFlow(_uiFlow.get());
    ContentRoom::ClearRecipeDays(_uiFlow.get());
  }
  if (Level* level = _currentLevel.Value().Get()) platform::Destroy(&level->GetGameObject());
  _currentLevel.SetValue(nullptr);
  _uiFlow.reset();
}

void Restaurant::ShowNewCustomer() {
  // The last customer's reaction must not reach the next one (or a destroyed one).
  _reactionSubscription.Dispose();
  // A cooking start still under way belongs to the last customer.
  ++_cookingRun;
  // The outdated steps now stop at the run check in Cook and never reach StartLevel, so the locks
  // they held are released here.
  if (_cookingStarting) HoldInput(false);
  _cookingStarting = false;

  GUIManager::ShowScreen(CustomUI::ScreenType::CustomerScreen);

  _levelNumber = CurrentLevelNumber();
  const RecipeManager::RecipeData data =
      RecipeManager::Instance()->CalculateRecipeData(RecipeManager::CurrentRecipeIndex());
  _currentRecipeSet = data.recipeSet;
  _currentRecipe = data.recipe;
  // -1 means no place in a day: ProcessLevelResult then stores no day entry and treats no day as
  // finished.
  _recipeIndexInDay = data.recipe ? data.recipeIndexInDay : -1;
  _day = data.day;
  if (!_currentRecipe) {
    platform::LogError("Restaurant: no recipe for level ", RecipeManager::CurrentRecipeIndex());
  }
  // Position 0 opens a new day, so the results of the day before go now, ahead of this day's first
  // rating. Without a recipe the stored day is left alone.
  if (_currentRecipe && _recipeIndexInDay == 0) DayProgressController::ClearData();

  ::CustomerController* customers = customerController.Get();
  // Every customer starts from the customer view (the last level left the camera on the dish).
  SnapCamera(cameraController.Get(), customers ? customers->DefaultCameraTransform() : nullptr,
             "customer view");
  if (customers) {
    customers->HideCustomer(nullptr);
    customers->ShowNewCustomer(_currentRecipe, nullptr);
  } else {
    platform::LogError("Restaurant: no customer controller; no customer is shown");
  }
  // Called without a recipe too, because CreateLevel then removes the last customer's level.
  CreateLevel();
}

void Restaurant::CreateLevel() {
  LevelManager::NewLevelInfo info;
  info.levelNumber = CurrentLevelNumber();
  _levelNumber = info.levelNumber;
  info.recipe = _currentRecipe;
  if (!info.recipe) {
    platform::LogError("Restaurant: no recipe; no level is built");
    // The last customer's level must not be cooked again for this one.
    _levelCompositeDisposable.DisposeAll();
    if (Level* old = _currentLevel.Value().Get()) platform::Destroy(&old->GetGameObject());
    _currentLevel.SetValue(nullptr);
    return;
  }
  platform::Handle<Restaurant> self(this);
  // Captured now, so the level is initialised with the recipe it was built for, whatever
  // _currentRecipe is when the callback runs.
  Recipe* recipe = info.recipe;
  LevelManager::Instance()->TryBuildLevel(info, [self, recipe](Level* level) {
    if (Restaurant* restaurant = self.Get()) restaurant->OnLevelBuilt(level, recipe);
  });
}

// The order matters. The old level's subscription is dropped before the new one is added, the
// player loses its old listeners before InitializeLevel receives the player, and _currentLevel is
// set before that call, so anything reached from the initialisation already finds the new level.
void Restaurant::OnLevelBuilt(Level* level, Recipe* recipe) {
  if (!level) return;
  // The builder may hand back the level already in use; it is then kept, and only subscribed and
  // initialised again.
  if (Level* old = _currentLevel.Value().Get(); old && old != level) {
    platform::Destroy(&old->GetGameObject());
  }
  _levelCompositeDisposable.DisposeAll();
  platform::Handle<Restaurant> self(this);
  platform::Handle<Level> levelHandle(level);
  _levelCompositeDisposable.Add(
      level->CurrentState().Subscribe([self, levelHandle](const Level::State& state) {
        if (Restaurant* restaurant = self.Get()) {
          restaurant->OnLevelState(levelHandle, state);
        }
      }));
  if (::PlayerController* player = playerController.Get()) player->RemoveAllListeners();
  _currentLevel.SetValue(levelHandle);
  level->InitializeLevel(recipe, cameraController.Get(), playerController.Get());
}

// The rating hangs on LastStageFinishing rather than Finish, so the result is paid and saved
// before the level reports its end. Finish then only starts the dish and camera moves.
void Restaurant::OnLevelState(const platform::Handle<Level>& levelHandle, Level::State state) {
  Level* level = levelHandle.Get();
  if (!level) return;
  switch (state) {
    case Level::State::LastStageFinishing: {
      platform::Handle<Restaurant> self(this);
      ProcessLevelResult(level, [self] {
        if (Restaurant* restaurant = self.Get()) restaurant->ShowResult();
      });
      break;
    }
    case Level::State::Finish:
      FinishLevel(level);
      break;
    default:
      break;
  }
}

// Release may come without a hold before it, as in OnRemove. It also checks that the GUI manager
// still exists, since removal can happen after that is gone.
void Restaurant::HoldInput(bool hold) {
  if (hold) {
    InputLock::InputDisable(this);
    GUIManager::InputDisable(this);
  } else {
    InputLock::InputEnable(this);
    if (GUIManager::InstanceIfExist()) GUIManager::InputEnable(this);
  }
}

void Restaurant::StartCooking() {
  if (!_currentLevel.Value().Get()) {
    platform::LogError("Restaurant.StartCooking: no level to cook");
    return;
  }
  // A second tap during a start is ignored, so the level is tracked and the input locked once per
  // start.
  if (_cookingStarting) return;
  _cookingStarting = true;
  const int run = ++_cookingRun;
  if (NovariManager* novari = NovariManager::Instance()) {
    novari->TrackLevelStarted(CurrentLevelNumber() + 1);
  }
  HoldInput(true);
  Cook(run, CookingStep::HideOrder);
}

// Each step passes through here, called directly or from a callback, so this one check stops all
// that is left of an outdated start. Example: StartCooking begins run 5, a new customer raises
// _cookingRun to 6, and when the fade of run 5 ends, Cook(5, ShowKitchen) returns at once.
void Restaurant::Cook(int run, CookingStep step) {
  if (run != _cookingRun) return;
  switch (step) {
    case CookingStep::HideOrder:
      HideOrder(run);
      break;
    case CookingStep::FadeIn:
      FadeIn(run);
      break;
    case CookingStep::ShowKitchen:
      ShowKitchen(run);
      break;
    case CookingStep::ShowGameScreen:
      ShowGameScreen(run);
      break;
    case CookingStep::StartLevel:
      StartLevel();
      break;
  }
}

// The run number is fixed when the callback is made. Reading _cookingRun when it is called would
// make an outdated step look current.
Restaurant::Callback Restaurant::CookLater(int run, CookingStep step) {
  platform::Handle<Restaurant> self(this);
  return [self, run, step] {
    if (Restaurant* restaurant = self.Get()) restaurant->Cook(run, step);
  };
}

void Restaurant::HideOrder(int run) {
  ::CustomerController* customers = customerController.Get();
  Customer* customer = customers ? customers->CurrentCustomer() : nullptr;
  if (!customer) {
    Cook(run, CookingStep::FadeIn);
    return;
  }
  customer->HideRecipeEmoji(true, CookLater(run, CookingStep::FadeIn));
}

void Restaurant::FadeIn(int run) {
  CustomUI::ScreenManager* screens = CurrentScreenManager();
  // No fade can report back here, so the road must go on by itself. Jumping to StartLevel also
  // releases the input locked in StartCooking; ShowKitchen is passed over, its camera move
  // included.
  if (!screens) {
    platform::LogError("Restaurant: no screen manager; cooking starts without the screens");
    Cook(run, CookingStep::StartLevel);
    return;
  }
  if (UISharedObjects* shared = screens->UiSharedObjects()) {
    if (UIValueCounter* coins = shared->CoinsCounter()) coins->Hide(false);
  }
  screens->PlayFadeIn(CookLater(run, CookingStep::ShowKitchen));
}

// Runs when the fade-in has ended, so the camera's jump from the customer to the kitchen happens
// behind the cover. With no first stage the camera stays and the road still goes on.
void Restaurant::ShowKitchen(int run) {
  Level* level = _currentLevel.Value().Get();
  const std::vector<LevelStage*> stages =
      level ? level->CurrentLevelStages() : std::vector<LevelStage*>{};
  const LevelStage* first = stages.empty() ? nullptr : stages.front();
  if (!first) platform::LogError("Restaurant: the level has no first stage");
  SnapCamera(cameraController.Get(), first ? first->DefaultCameraTransform() : nullptr,
             "first stage view");
  CustomUI::ScreenManager* screens = CurrentScreenManager();
  // Asked for again instead of being carried over from FadeIn, because the manager can disappear
  // while the fade plays.
  if (!screens) {
    Cook(run, CookingStep::StartLevel);
    return;
  }
  screens->PlayFadeOut(CookLater(run, CookingStep::ShowGameScreen));
}

void Restaurant::ShowGameScreen(int run) {
  GUIManager::ShowScreen(
      CustomUI::ScreenType::GameScreen, nullptr,
      [next = CookLater(run, CookingStep::StartLevel)](CustomUI::Screen*) { next(); });
}

void Restaurant::StartLevel() {
  // Locks and flag are cleared before the level is looked up, so a level lost on the way still
  // leaves the player with working input and a start that can be tried again.
  HoldInput(false);
  _cookingStarting = false;
  Level* level = _currentLevel.Value().Get();
  if (!level) {
    platform::LogError("Restaurant: the level went away before cooking started");
    return;
  }
  level->StartLevel();
}

// Rates first, then stores the day entry, pays, saves, arms the reaction and calls back. The
// reaction is armed before the callback because that one shows the result screen, which later
// raises the event. Each call pays again, so it must run once per level; a null level returns
// without the callback.
void Restaurant::ProcessLevelResult(Level* level, Callback callback) {
  if (!level) {
    platform::LogError("Restaurant.ProcessLevelResult: no level");
    return;
  }
  const LevelResultSettings* settings = LevelResultSettings::Instance();
  // The random part is drawn once and written back to the level, so the rating, the day entry and
  // later readers of the level share one number.
  level->SetLevelResult(level->LevelResult() + settings->levelResultFault.Random());
  const float result = level->LevelResult();
  const LevelResultSettings::ResultInfo info = settings->GetResultInfo(result);

  // These values stand when there is no recipe: the reaction of the result's range and no coins.
  // Otherwise GetResult fills in both.
  CustomerReactionType reaction = info.customerReactionType;
  int coins = 0;
  const Recipe* recipe = _currentRecipe ? _currentRecipe : level->CurrentRecipe();
  if (recipe) {
    recipe->GetResult(info.customerReactionType, info.coinsRewardMultiplier, reaction, coins);
  } else {
    platform::LogError("Restaurant.ProcessLevelResult: no recipe; no coins are paid");
  }

  if (_recipeIndexInDay >= 0) {
    // Must come before the payment below: on the last recipe DayCoins() has to include this
    // customer's coins.
    DayProgressController::SetLevelResultData(_recipeIndexInDay, {reaction, coins, result});
  } else {
    platform::LogError(
        "Restaurant.ProcessLevelResult: the recipe has no place in a day; the "
        "day progress is not stored");
  }
  // One save for the whole result, so no crash can pay this customer twice or lose a credit.
  if (StatisticsManager* statistics = StatisticsManager::Instance()) {
    int paid = coins;
    // Example: in a day of three recipes paying 100 each, the last has index 2, and 2 + 1 >= 3
    // ends the day. DayCoins() is then 300, and the balance grows by 100 + 300 = 400 in a single
    // write.
    const bool dayFinished = _currentRecipeSet && _recipeIndexInDay >= 0 &&
                             _recipeIndexInDay + 1 >= _currentRecipeSet->RecipesCount();
    // The day result credits the day's coins a second time; it is committed here with the rest.
    if (dayFinished) paid = platform::SaturatingAdd(paid, DayProgressController::DayCoins());
    StoredIntValue& balance = statistics->CoinsCount();
    balance.SetValue(platform::SaturatingAdd(balance.Value(), paid));
    // Counts from the customer shown, not from the stored number, so rating customer 4 stores 5
    // even if 5 is stored already. At MAX_LEVEL_NUMBER the number stops growing.
    const int rated = _levelNumber >= 0 ? _levelNumber : CurrentLevelNumber();
    statistics->CurrentLevelNumber().SetValue(
        std::min(rated + 1, StatisticsManager::MAX_LEVEL_NUMBER));
  }
  StoredSettings::Save();

  platform::Handle<Restaurant> self(this);
  _reactionSubscription.Dispose();  // the previous customer's listener must not outlive it
  _reactionSubscription =
      DefaultResultScreen::OnEmojiAnimationFinished().Subscribe([self, reaction] {
        Restaurant* restaurant = self.Get();
        if (!restaurant) return;
        // Copied to a local because the Dispose below can destroy this lambda along with its
        // captures; after it only locals are used. Disposing here makes the reaction happen once
        // per rating.
        const CustomerReactionType shown = reaction;
        restaurant->_reactionSubscription.Dispose();
        ::CustomerController* customers = restaurant->customerController.Get();
        if (Customer* customer = customers ? customers->CurrentCustomer() : nullptr) {
          customer->ProcessLevelResult(shown, nullptr);
        }
      });
  if (callback) callback();
}

void Restaurant::ShowResult() {
  // The stored number has already moved on by now. For customer 4 it is 5, yet the popup level
  // must be compared with 4 and the completed level tracked as 5, matching the number sent at its
  // start.
  const int levelNumber = _levelNumber >= 0 ? _levelNumber : CurrentLevelNumber();
  const bool rateUsShown = StoredSettings::GetBool(IS_RATE_US_KEY, false);
  CustomUI::ScreenManager* screens = CurrentScreenManager();
  if (levelNumber < GameSettings::Instance()->rateUsPopupLevel || rateUsShown || !screens) {
    GUIManager::ShowScreen(CustomUI::ScreenType::DefaultResultScreen);
  } else {
    // The result screen opens from the callback, so it does not compete with the popup. The flag
    // is set there too: if the callback never comes, the popup is due again after a later level.
    screens->ShowRateUs([] {
      GUIManager::ShowScreen(CustomUI::ScreenType::DefaultResultScreen);
      Novari::showCustomRateAppPopup();
      StoredSettings::SetBool(IS_RATE_US_KEY, true);
    });
  }
  if (NovariManager* novari = NovariManager::Instance()) {
    novari->TrackLevelCompleted(levelNumber + 1, 0);
  }
}

void Restaurant::FinishLevel(Level* level) {
  if (!level) return;
  // The finished dish is the utensil of the last stage. Its move and the camera's start together,
  // and neither waits for the other; if one cannot run, the other still does.
  const std::vector<LevelStage*> stages = level->CurrentLevelStages();
  ::TablewareContainer* dish = stages.empty() ? nullptr : stages.back()->TablewareContainer();
  if (dish) {
    dish->TranslateTo(resultTablewareContainerTransform.Get(), TransformType::Current,
                      resultTranslateSettings, nullptr);
  } else {
    platform::LogWarning("Restaurant.FinishLevel: the last stage has no utensil to carry");
  }
  ::CustomerController* customers = customerController.Get();
  ::CameraController* camera = cameraController.Get();
  if (camera && customers) {
    camera->TranslateTo(customers->ResultCameraTransform(),
                        customers->ResultCameraTranslateSettings(), false);
  }
}

platform::Transform* Restaurant::ContentRoomCameraRig() {
  ::CameraController* camera = cameraController.Get();
  return camera ? &camera->GetTransform() : nullptr;
}

ContentRoom* Restaurant::CreateContentRoom() {
  const platform::GameObject* templ = contentRoomTemplate.Get();
  if (!templ) {
    platform::LogError("Restaurant: no delivery room template");
    return nullptr;
  }
  platform::Transform* place = contentRoomTransform.Get();
  platform::Transform* parent = place ? place : &GetTransform();
  // The component can only be looked for on a created room, so a template without ContentRoom is
  // instantiated and then destroyed again. Initialize comes last, when the room already stands in
  // its place.
  platform::GameObject* room =
      platform::Instantiate(*templ, parent->Position(), parent->Rotation(), parent);
  ContentRoom* contentRoom = room->GetComponent<ContentRoom>();
  if (!contentRoom) {
    platform::LogError("Restaurant: the delivery room template has no ContentRoom");
    platform::Destroy(room);
    return nullptr;
  }
  contentRoom->Initialize(*this);
  return contentRoom;
}

// The callback is either handed on or called right away, so a caller waiting for it also continues
// when there is no customer controller.
void Restaurant::HideCustomer(Callback callback) {
  if (::CustomerController* customers = customerController.Get()) {
    customers->HideCustomer(std::move(callback));
    return;
  }
  if (callback) callback();
}

// The copy constructor takes the handles as they are, still naming the original's objects; here
// they are exchanged for the clone's counterparts. A handle left out would let the clone move the
// original's camera, customer or dish.
void Restaurant::RemapReferences(const platform::CloneMap& map) {
  map.RemapInPlace(customerController);
  map.RemapInPlace(cameraController);
  map.RemapInPlace(playerController);
  map.RemapInPlace(resultTablewareContainerTransform);
  map.RemapInPlace(contentRoomTemplate);
  map.RemapInPlace(contentRoomTransform);
}
