// A whole restaurant made in code for the loop's tests: UI root with customer, cooking and
// result screens, the customer rig, camera, input router, game manager, two recipes of two
// scripted stage kinds each with a scripted utensil, and a log of stamped events.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/storage/stored_settings.h"
#include "game/camera_controller.h"
#include "game/customer_test_support.h"
#include "game/day_progress_controller.h"
#include "game/game_manager.h"
#include "game/game_settings.h"
#include "game/kitchen_test_support.h"
#include "game/level.h"
#include "game/level_manager.h"
#include "game/level_result_settings.h"
#include "game/level_stage.h"
#include "game/player_controller.h"
#include "game/recipe_manager.h"
#include "game/restaurant.h"
#include "game/statistics_manager.h"
#include "game/tableware_container.h"
#include "platform/log/log.h"
#include "platform/scene/timers.h"
#include "platform/storage/settings_store.h"
#include "platform/storage/test_folder.h"
#include "platform/time/time.h"
#include "platform/ui/button.h"
#include "publisher_kit/novari_manager.h"
#include "ui/default_result_screen.h"
#include "ui/ui_animated_button_wrapper.h"
#include "ui/ui_shared_objects.h"
#include "ui/ui_test_support.h"
#include "ui/ui_value_counter.h"

namespace restaurant_testing {

// The prefix tells the tests' own notes from the game's log lines. Both go through the same log,
// so their order relative to each other can be checked.
inline void Note(const std::string& what) { platform::LogInfo("E2E ", what); }

// A utensil that hands its food on at once.
class ScriptedUtensil : public TablewareContainer {
  PLATFORM_COMPONENT(ScriptedUtensil)

 public:
  ScriptedUtensil() = default;
  ScriptedUtensil(const ScriptedUtensil&) = default;

  // Moves nothing and ignores the target; it counts the call and runs the callback before
  // returning, so a stage's finish does not wait on the utensil.
  void UnloadCookedObjects(ITablewareContainer*, Callback onFinishCallback) override {
    ++unloads;
    if (onFinishCallback) onFinishCallback();
  }

  int unloads = 0;
};

// A stage that glides the camera to its view, plays for playSeconds and asks the level for the
// next stage; its finish hands the utensil's food to the next stage after finishSeconds. An
// instant stage completes its start and finish in the call.
class ScriptedStage : public LevelStage {
  PLATFORM_COMPONENT(ScriptedStage)

 public:
  ScriptedStage() = default;
  ScriptedStage(const ScriptedStage&) = default;

  LevelStageType type = LevelStageType::PlateStage;
  // Counted from the end of the stage's start, so the camera glide comes on top of it.
  float playSeconds = 0.5f;
  // Has no effect on an instant stage.
  float finishSeconds = 0.25f;
  // Skips the camera glide and the finish delay, but playSeconds still passes before the next
  // stage is asked for.
  bool instant = false;

  LevelStageType StageType() const override { return type; }
  ::RecipeStage* RecipeStage() const override { return _recipeStage; }
  void Initialize(Level* level, ::Recipe* recipe, ::RecipeStage* recipeStage, ILevelStage* prev,
                  ILevelStage* next) override {
    // The base class gets the full call first; the recipe stage is kept here as well because
    // RecipeStage() answers from this class's own field.
    LevelStage::Initialize(level, recipe, recipeStage, prev, next);
    _recipeStage = recipeStage;
  }
  void OnCreate() override {
    // Finds the utensil that StageTemplate places under the stage. FinishStateInternal and the
    // closing dish move both rely on this container.
    SetTablewareContainer(GetComponentInChildren<::TablewareContainer>(true));
  }

 protected:
  // Control runs from the camera glide to the level's callback, then through the play timer to
  // StartNextStage, which leads the level on without any player input.
  void StartStateInternal(LevelStage*, Callback cb) override {
    // A level can be destroyed in the middle of a glide or of play, for example when a new
    // customer arrives, so the lambdas hold a handle instead of this.
    platform::Handle<ScriptedStage> self(this);
    auto started = [self, cb] {
      // Reports the start as complete before the play timer is set, so the level is not asked for
      // the next stage while this one is still starting.
      cb();
      ScriptedStage* stage = self.Get();
      // The callback may have destroyed the stage, and a timer must not be set on it then.
      if (!stage) return;
      (void)platform::Timers::Once(stage, stage->playSeconds, [self] {
        // Looked up again, since time has passed and both the stage and its level may be gone.
        ScriptedStage* s = self.Get();
        if (Level* level = s ? s->CachedLevel() : nullptr) level->StartNextStage();
      });
    };
    if (instant) {
      started();
      return;
    }
    // The glide runs the same lambda at its end that an instant stage runs directly.
    TranslateCamera(false, started);
  }
  void FinishStateInternal(LevelStage* next, Callback cb) override {
    // Holds handles to the utensil and the next stage because the hand-over can run finishSeconds
    // later, when either may have been destroyed.
    auto handOver = [cb, own = platform::Handle<::TablewareContainer>(TablewareContainer()),
                     target = platform::Handle<LevelStage>(next)] {
      ::TablewareContainer* utensil = own.Get();
      LevelStage* to = target.Get();
      // The last stage has no next one to hand food to. It then calls back directly in the else
      // branch; without that the level would wait forever for the finish.
      if (utensil && to && to->TablewareContainer()) {
        // The callback goes along with the food, so the finish is complete once the utensil says
        // so.
        utensil->UnloadCookedObjects(to->TablewareContainer(), cb);
      } else {
        cb();
      }
    };
    if (instant) {
      handOver();
      return;
    }
    (void)platform::Timers::Once(this, finishSeconds, handOver);
  }
  // There is nothing to put away, so the level can go on at once.
  void ClearStateInternal(Callback cb) override { cb(); }

 private:
  ::RecipeStage* _recipeStage = nullptr;
};

// A screen that notes its hooks in the log.
class NotingScreen : public CustomUI::Screen {
  PLATFORM_COMPONENT(NotingScreen)

 public:
  NotingScreen() = default;
  NotingScreen(const NotingScreen&) = default;
  std::string tag;
  // A screen tagged customer gives the line "E2E screen customer shown", which tests can search
  // for.
  void ShowStart() override { Note("screen " + tag + " shown"); }
  void ShowFinish() override { Note("screen " + tag + " show finished"); }
};

// One log line with the clock reading after the frame in which it was picked up. A line logged
// between frames, such as by a direct call from a test, gets the time of the next frame's end.
struct Stamped {
  std::string message;
  double time = 0.0;
};

class RestaurantFixture : public platform::EngineFixture {
 protected:
  // The folder is a member and so exists before this body runs; the switch happens before Build
  // touches any settings, which keeps the tests away from real ones.
  RestaurantFixture() { platform::Settings::UseFolder(_folder.Path()); }
  // The body of a destructor runs before the members are destroyed, so the settings let go of the
  // folder while it still exists.
  ~RestaurantFixture() override { platform::Settings::ResetForTests(); }

  // Builds the whole restaurant; the loop starts on the next frame.
  void Build(bool instantSecondStage = false) {
    // The UI root comes first because the shared objects and the screen list are attached to it.
    ui = ui_testing::MakeUiRoot(0.25f);
    ui.screens->screens = {ScreenTemplate(CustomUI::ScreenType::CustomerScreen, "customer"),
                           ScreenTemplate(CustomUI::ScreenType::GameScreen, "game"),
                           ResultScreenTemplate()};
    platform::GameObject* shared =
        platform::GameObject::Create("Shared", &ui.screens->GetTransform());
    auto* counter = shared->AddComponent<UIValueCounter>();
    counter->showAnimation = ui_testing::MakeTimeline(*shared, "counterShow", 0.1f);
    counter->hideAnimation = ui_testing::MakeTimeline(*shared, "counterHide", 0.1f);
    // Notes the end of each counter animation, so a test can place it in time among the other
    // events.
    counter->hideAnimation->OnSetEndState().Add([] { Note("counter hidden"); });
    counter->showAnimation->OnSetEndState().Add([] { Note("counter shown"); });
    ui.screens->uiSharedObjects = shared->AddComponent<UISharedObjects>();
    ui.screens->uiSharedObjects->valueCounter = counter;
    customers = customer_testing::CustomerContentBuilder().Build();
    // The name must match customerSettings of the recipes below, which ask for this customer.
    customer_testing::RegisterMale("Man", MaleCustomerClothesType::Clothes1);

    platform::GameObject* cameraObject = platform::GameObject::Create("CameraRig");
    camera = cameraObject->AddComponent<CameraController>();
    player = platform::GameObject::Create("Player")->AddComponent<PlayerController>();

    // The order of board and plate matches the order of stages in the recipes below.
    ScriptedStage* board = StageTemplate("board", LevelStageType::CuttingBoardStage, false);
    ScriptedStage* plate = StageTemplate("plate", LevelStageType::PlateStage, instantSecondStage);
    auto levelTemplate = platform::GameObject::CreateTemplate("Level_0");
    levelTemplate->AddComponent<Level>()->stageTemplates = {board, plate};
    // LevelManager refers to the level by this name, so the registered name and the entry in its
    // list must stay the same.
    platform::TemplateRegistry::Add("Level_0", std::move(levelTemplate));
    LevelManager::Instance()->levels = {"Level_0"};

    // The tests' own recipes and days replace whatever design data is on disk.
    RecipeManager* recipes = RecipeManager::Instance();
    // The day sets go before the recipes, as they hold plain pointers to them.
    recipes->recipeSets.clear();
    recipes->cycleRecipeSets.clear();
    recipes->recipeDaysSets.clear();
    recipes->cycleRecipeDaysSets.clear();
    recipes->recipes.clear();
    // Far above the level numbers used in the tests, so the popup stays out of the way unless a
    // test lowers the limit.
    GameSettings::Instance()->rateUsPopupLevel = 1000;
    for (const char* key : {"1", "2"}) {
      auto recipe = std::make_unique<Recipe>();
      recipe->recipeKey = key;
      recipe->customerSettings = "Man";
      // Multiplied by the factor of the reaction: 300 * 0.333 is paid as 100, and 300 * 0.5 would
      // be 150.
      recipe->defaultCoinsReward = 300;
      recipe->stages.push_back(
          std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::CuttingBoardStage));
      recipe->stages.push_back(
          std::make_unique<kitchen_test::TestRecipeStage>(LevelStageType::PlateStage));
      recipes->recipes.push_back(std::move(recipe));
    }
    // The same day of recipes 1, 2, 1 goes into the plain and the cycle sets. Numbers 0 to 2 use
    // the first and later ones the second, so levels do not run out.
    for (auto* sets : {&recipes->recipeSets, &recipes->cycleRecipeSets}) {
      auto day = std::make_unique<RecipeSet>();
      // Plain pointers; the recipe list keeps the ownership and has to outlive the sets.
      day->recipes = {recipes->recipes[0].get(), recipes->recipes[1].get(),
                      recipes->recipes[0].get()};
      sets->push_back(std::move(day));
    }
    LevelResultSettings* rating = LevelResultSettings::Instance();
    // Each row has the highest result it covers, the reaction and the coin multiplier: a result of
    // 0.05 falls under the 0.5 row and is Sad.
    rating->resultInfos = {{1.0f, CustomerReactionType::VeryHappy, 0.333f},
                           {0.5f, CustomerReactionType::Sad, 0.5f}};
    // An empty range keeps the rating exact, so tests can expect fixed coin amounts.
    rating->levelResultFault = {0.0f, 0.0f};

    gameManager = platform::GameObject::Create("GameManager")->AddComponent<GameManager>();
    platform::GameObject* restaurantObject = platform::GameObject::Create("Restaurant");
    restaurant = restaurantObject->AddComponent<Restaurant>();
    // The references are filled in after the component is added, which works because the loop
    // waits for the next frame. A frame run before this point would start it without them.
    restaurant->customerController = customers.controller;
    restaurant->cameraController = camera;
    restaurant->playerController = player;
    restaurant->resultTablewareContainerTransform =
        &platform::GameObject::Create("DishPlace", &restaurantObject->GetTransform())
             ->GetTransform();
    // Away from the origin, so a dish that was not moved cannot pass for one that arrived.
    restaurant->resultTablewareContainerTransform->SetPosition({2.0f, 1.0f, 1.0f});
    restaurant->resultTranslateSettings.duration = 0.5f;
    // Subscribes before the first frame, so the first level is watched from its beginning.
    WatchLevels();
  }

  platform::Handle<CustomUI::Screen> ScreenTemplate(CustomUI::ScreenType type,
                                                    const std::string& tag) {
    auto templ = platform::GameObject::CreateTemplate(tag);
    auto* screen = templ->AddComponent<NotingScreen>();
    screen->currentScreenType = type;
    screen->tag = tag;
    screen->showAnimation = ui_testing::MakeEmptyMBTimeline(*templ, "show");
    screen->hideAnimation = ui_testing::MakeEmptyMBTimeline(*templ, "hide");
    // The registry takes over the template, so the raw pointer is saved before the move empties
    // templ.
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("screen:" + tag, std::move(templ));
    return raw->GetComponent<NotingScreen>();
  }

  platform::Handle<CustomUI::Screen> ResultScreenTemplate() {
    auto templ = platform::GameObject::CreateTemplate("result");
    // Uses the real screen class, since ResultScreen() recognises the result by its type and the
    // tests raise this class's event.
    auto* screen = templ->AddComponent<DefaultResultScreen>();
    platform::GameObject* next = platform::GameObject::Create("Next", &templ->GetTransform());
    auto* wrapper = next->AddComponent<UIAnimatedButtonWrapper>();
    wrapper->button = next->AddComponent<platform::Button>();
    wrapper->showTween = ui_testing::MakeTimeline(*next, "nextShow", 0.2f);
    screen->nextButton = wrapper;
    screen->nextButtonShowDelay = 0.5f;
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("screen:result", std::move(templ));
    return raw->GetComponent<DefaultResultScreen>();
  }

  // Builds the stage with its own view and utensil as children. The returned pointer stays owned
  // by the registry and goes into the level's template list.
  ScriptedStage* StageTemplate(const std::string& name, LevelStageType type, bool instant) {
    auto templ = platform::GameObject::CreateTemplate(name);
    auto* stage = templ->AddComponent<ScriptedStage>();
    stage->type = type;
    stage->instant = instant;
    stage->cameraTranslateSettings.velocity = 20.0f;
    stage->cameraTranslateSettings.angularVelocity = 180.0f;
    platform::GameObject* view = platform::GameObject::Create("View", &templ->GetTransform());
    view->GetTransform().SetLocalPosition({0.0f, 5.0f, -8.0f});
    stage->defaultCameraTransform = &view->GetTransform();
    platform::GameObject::Create("Utensil", &templ->GetTransform())
        ->AddComponent<ScriptedUtensil>();
    platform::GameObject* raw = templ.get();
    platform::TemplateRegistry::Add("stage:" + name, std::move(templ));
    return raw->GetComponent<ScriptedStage>();
  }

  // Runs one frame (of the next length of the pattern) and stamps the new log lines.
  void Step() {
    // With frames of 0.01 and 0.05 the steps run 0.01, 0.05, 0.01 and so on. The index carries
    // over between calls, so the pattern does not start again with each wait.
    const float dt = frames.empty() ? FRAME : frames[_frameIndex++ % frames.size()];
    RunFrames(1, dt);
    const auto entries = log.Entries();
    // The log returns its full contents, so stamping begins after the entries already taken;
    // otherwise old lines would be added again with later times.
    for (std::size_t i = _seen; i < entries.size(); ++i) {
      stamped.push_back({entries[i].message, platform::Time::TimeSinceStart()});
    }
    _seen = entries.size();
  }
  // Tests the condition before each frame, so one that already holds costs no time. The frame
  // limit turns a stuck loop into a false result instead of a hang.
  bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    // The last frame may have met the condition, so it is tested once more.
    return done();
  }
  void StepFor(double seconds) {
    // Whole frames are run, so the wait can go past the end by part of a frame.
    const double end = platform::Time::TimeSinceStart() + seconds;
    while (platform::Time::TimeSinceStart() < end) Step();
  }
  // Index of the first stamped line from `from` that contains `text`; -1 when none.
  int Find(const std::string& text, int from = 0) const {
    // A start equal to the number of lines is fine and gives -1 until a new line arrives. It must
    // not be negative, as the cast would turn it into a huge index.
    for (std::size_t i = static_cast<std::size_t>(from); i < stamped.size(); ++i) {
      if (stamped[i].message.find(text) != std::string::npos) return static_cast<int>(i);
    }
    return -1;
  }
  bool Seen(const std::string& text, int from = 0) const { return Find(text, from) >= 0; }
  // The stamped lines from `from`, for failure messages.
  std::string Dump(int from = 0) const {
    std::string out;
    for (std::size_t i = static_cast<std::size_t>(from); i < stamped.size(); ++i) {
      out += std::to_string(stamped[i].time) + " " + stamped[i].message + "\n";
    }
    return out;
  }

  DefaultResultScreen* ResultScreen() const {
    // Gives null when another screen is showing and also when there is none, so it can be polled
    // while waiting.
    return dynamic_cast<DefaultResultScreen*>(ui.screens->ActualScreen());
  }
  CustomUI::Screen* ActualScreen() const { return ui.screens->ActualScreen(); }
  const std::string& FolderPath() const { return _folder.Path(); }
  // Needs Build to have run, since the restaurant pointer is null before it. The result is null as
  // long as no level exists.
  Level* CurrentLevel() const { return restaurant->CurrentLevel().Value().Get(); }
  int StoredLevel() const { return StoredSettings::GetInt("current_level_number", 0); }

  // Notes the level's and its stages' states while the level is current.
  void WatchLevels() {
    _levelWatch = restaurant->CurrentLevel().Subscribe([this](const platform::Handle<Level>& h) {
      // Drops the subscriptions to the previous level and its stages first, so a replaced level
      // adds no more notes.
      _perLevel.DisposeAll();
      Level* level = h.Get();
      if (!level) return;
      // The state callback can outlast the level, so it keeps a handle and checks it before asking
      // for the stages.
      platform::Handle<Level> handle = h;
      _perLevel.Add(level->CurrentState().Subscribe([this, handle](const Level::State& s) {
        Note("level " + std::to_string(static_cast<int>(s)));
        Level* live = handle.Get();
        // The stages are subscribed when the level reports Initialized, the point at which its
        // stage list is ready to be read.
        if (s != Level::State::Initialized || !live) return;
        const std::vector<LevelStage*> stages = live->CurrentLevelStages();
        for (std::size_t i = 0; i < stages.size(); ++i) {
          _perLevel.Add(stages[i]->CurrentState().Subscribe([i](const LevelBehaviourState& st) {
            // The first number is the stage's position in the level, the second its state as an
            // integer.
            Note("stage " + std::to_string(i) + " " + std::to_string(static_cast<int>(st)));
          }));
        }
      }));
    });
  }

  ui_testing::UiRoot ui;
  customer_testing::CustomerContent customers;
  CameraController* camera = nullptr;
  PlayerController* player = nullptr;
  GameManager* gameManager = nullptr;
  Restaurant* restaurant = nullptr;
  // Takes in the log lines that Step stamps and that tests count by level and text.
  platform::LogCapture log;
  std::vector<Stamped> stamped;
  std::vector<float> frames;  // frame lengths, repeated; empty: FRAME

 private:
  platform::TestFolder _folder;
  // Number of log entries already copied into stamped.
  std::size_t _seen = 0;
  std::size_t _frameIndex = 0;
  platform::Subscription _levelWatch;
  // Emptied whenever the current level changes, while the watch on the restaurant itself stays in
  // place.
  platform::SubscriptionBag _perLevel;
};

}  // namespace restaurant_testing
