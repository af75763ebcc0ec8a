/*
 * Sets up the application, then drives its time scale and life-cycle events. OnCreate configures
 * the device, creates the managers and builds the time-scale controller; the first frame announces
 * that the game is loaded and started; Tick then advances the controller. Pausing and resuming go
 * through that same controller but apply at once. Stored settings are saved on a memory warning,
 * on an application pause and on quit.
 */
#include "game/application_manager.h"

#include "foundation/debug/custom_gui.h"
#include "foundation/storage/stored_settings.h"
#include "platform/events/test_reset.h"
#include "platform/log/log.h"
#include "platform/scene/game_object.h"
#include "platform/time/time.h"

namespace {

// Tests start with no listeners on the class-wide events.
const bool EVENTS_RESET_REGISTERED = (platform::RegisterTestReset([] {
                                        ApplicationManager::OnGameMemoryWarning.RemoveAll();
                                        ApplicationManager::OnGamePause.RemoveAll();
                                        ApplicationManager::OnGameStart.RemoveAll();
                                        ApplicationManager::OnGameStop.RemoveAll();
                                        ApplicationManager::OnGameLoaded.RemoveAll();
                                        ApplicationManager::OnGameUnload.RemoveAll();
                                        ApplicationManager::OnGameRestart.RemoveAll();
                                      }),
                                      true);

}  // namespace

// The controller, the reachability value, the loaded managers and the paused flag stay at their
// defaults, and OnCreate builds them anew. A copy taken after creation has no templates, because
// OnCreate empties the list.
ApplicationManager::ApplicationManager(const ApplicationManager& other)
    : SingletonComponent<ApplicationManager>(other),
      managers(other.managers),
      updateIntervalInternetReachability(other.updateIntervalInternetReachability) {}

// Asks the device only before OnCreate has stored a value; from then on the stored one decides.
bool ApplicationManager::IsNetworkAvailable() const {
  const platform::NetworkReachability reachability =
      _networkReachability ? _networkReachability->Value() : platform::Device::Get().Reachability();
  return reachability != platform::NetworkReachability::NotReachable;
}

void ApplicationManager::ChangeTimeScale(float resultTimeScale, float duration,
                                         std::optional<platform::AnimationCurve> curve,
                                         int priority, bool isForced) {
  // The controller is built near the end of OnCreate, so a request made earlier, for example while
  // the managers are being created, is logged and dropped.
  if (!_timeController) {
    platform::LogError("ApplicationManager: no time-scale controller before creation");
    return;
  }
  TimeScaleDesc desc;
  desc.isForced = isForced;
  desc.priority = priority;
  desc.resultTimeScale = resultTimeScale;
  desc.duration = duration;
  desc.curve = std::move(curve);
  _timeController->SetTimeScaleDesc(desc);
}

void ApplicationManager::StartGame() { OnGameStart.Raise(); }
void ApplicationManager::StopGame() { OnGameStop.Raise(); }
void ApplicationManager::RestartApplication() { OnGameRestart.Raise(); }

void ApplicationManager::SetTimeScaleAtOnce(float scale) {
  if (!_timeController) {
    platform::Time::SetTimeScale(scale);
    return;
  }
  // Through the controller, so a running blend cannot undo the change later.
  ChangeTimeScale(scale, 0.0f, std::nullopt, _timeController->CurrentTimeScaleDesc().priority,
                  true);
  // Applies the request now instead of at the next Tick, which does nothing while the application
  // is paused. A zero step is enough because the duration is zero.
  _timeController->Update(0.0f);
}

void ApplicationManager::PauseApplication() {
  SetTimeScaleAtOnce(0.0f);
  _isApplicationPaused = true;
}

void ApplicationManager::ResumeApplication() {
  _isApplicationPaused = false;
  // The scale from before the pause is not remembered: a game running at 0.5 resumes at 1.
  SetTimeScaleAtOnce(1.0f);
}

void ApplicationManager::MemoryWarningCallback() {
  // Listeners run before the save, so settings they change here are written too.
  OnGameMemoryWarning.Raise();
  StoredSettings::Save();
}

void ApplicationManager::OnCreate() {
  (void)EVENTS_RESET_REGISTERED;
  SingletonComponent<ApplicationManager>::OnCreate();

  platform::IDevice& device = platform::Device::Get();
  platform::AutorotationSettings rotation;
  rotation.portrait = true;
  rotation.portraitUpsideDown = true;
  rotation.landscapeLeft = false;
  rotation.landscapeRight = false;
  device.SetAutorotation(rotation);
  device.SetOrientation(platform::ScreenOrientation::AutoRotation);
  device.SetTargetFrameRate(TARGET_FRAME_RATE);

  for (const platform::Handle<platform::GameObject>& templ : managers) {
    const platform::GameObject* original = templ.Get();
    if (!original) {
      platform::LogError("ApplicationManager: a manager template is missing; skipped");
      continue;
    }
    // Passing true keeps the template's world pose under the new parent: with this object at x =
    // 10, a template at x = 1 stays at world x = 1.
    platform::GameObject* created = platform::Instantiate(*original, &GetTransform(), true);
    if (!created) continue;
    created->SetName(original->Name());
    loadedManagers.emplace_back(created);
  }
  // The templates are used up, so nothing can create them a second time from this list.
  managers.clear();

  // Starts from the scale in force now, so building the controller brings no jump.
  _timeController = std::make_unique<TimeScaleController>(platform::Time::TimeScale());
  _debugGuiListener = CustomGUI::AddOnDebugGUI([] {});
  _networkReachability.emplace(device.Reachability());
}

void ApplicationManager::OnFirstFrame() {
  // Raised on the first frame rather than in OnCreate, so objects created along with this one can
  // subscribe first. Loaded comes before started.
  OnGameLoaded.Raise();
  StartGame();
}

void ApplicationManager::Tick() {
  if (_isApplicationPaused || !_timeController) return;
  // Unscaled time keeps a blend moving at time scale 0, where the scaled delta would be zero and
  // the scale could never rise again.
  _timeController->Update(platform::Time::UnscaledDeltaTime());
}

void ApplicationManager::OnAppPause(bool paused) {
  // The save comes before the event, so settings that a listener changes in OnGamePause are not
  // part of it.
  if (paused) StoredSettings::Save();
  OnGamePause.Raise(paused);
}

void ApplicationManager::OnAppQuit() {
  // Unlike on pause, listeners run first, so what they store while unloading is saved.
  OnGameUnload.Raise();
  StoredSettings::Save();
}

void ApplicationManager::OnRemove() {
  _disposables.DisposeAll();
  // Zero means no listener is registered; resetting the id keeps a repeated call from removing it
  // twice.
  if (_debugGuiListener != 0) {
    CustomGUI::RemoveOnDebugGUI(_debugGuiListener);
    _debugGuiListener = 0;
  }
  SingletonComponent<ApplicationManager>::OnRemove();
}
