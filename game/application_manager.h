// The first scene-wide manager: fixes portrait orientation and 60 frames per second, creates
// the listed manager objects from their templates, owns the time-scale controller and saves the
// stored settings when the application pauses or quits.
//
// Every change of the global time scale goes through ChangeTimeScale (or Pause/Resume, which
// use the same controller). The class-wide events are plain callback lists raised on the main
// thread.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "foundation/singleton/singleton_component.h"
#include "game/time_scale_controller.h"
#include "platform/device/device.h"
#include "platform/events/event.h"
#include "platform/events/reactive_property.h"
#include "platform/events/subscription.h"
#include "platform/math/animation_curve.h"
#include "platform/scene/handle.h"

class ApplicationManager : public SingletonComponent<ApplicationManager> {
  PLATFORM_COMPONENT(ApplicationManager)

 public:
  static constexpr int TARGET_FRAME_RATE = 60;

  static inline platform::Event<> OnGameMemoryWarning;
  static inline platform::Event<bool> OnGamePause;
  static inline platform::Event<> OnGameStart;
  static inline platform::Event<> OnGameStop;
  static inline platform::Event<> OnGameLoaded;
  static inline platform::Event<> OnGameUnload;
  static inline platform::Event<> OnGameRestart;

  ApplicationManager() = default;
  // Design data only (the template list and the interval).
  ApplicationManager(const ApplicationManager& other);

  // Templates created once, in order, as children of this object at creation.
  std::vector<platform::Handle<platform::GameObject>> managers;
  std::vector<platform::Handle<platform::GameObject>> loadedManagers;
  // Design value; nothing reads it.
  int updateIntervalInternetReachability = 15;

  // Reachability at start-up; never refreshed. None before creation.
  const platform::ReactiveProperty<platform::NetworkReachability>* ApplicationNetworkReachability()
      const {
    return _networkReachability ? &*_networkReachability : nullptr;
  }
  bool IsNetworkAvailable() const;
  bool IsApplicationPaused() const { return _isApplicationPaused; }
  TimeScaleController* TimeController() const { return _timeController.get(); }

  void ChangeTimeScale(float resultTimeScale, float duration,
                       std::optional<platform::AnimationCurve> curve, int priority, bool isForced);
  void StartGame();
  void StopGame();
  void RestartApplication();
  // Time scale 0 (through the controller, at once) and the paused flag.
  void PauseApplication();
  // Clears the flag; time scale 1 through the controller, at once.
  void ResumeApplication();
  void MemoryWarningCallback();

  void OnCreate() override;
  void OnFirstFrame() override;
  void Tick() override;
  void OnAppPause(bool paused) override;
  void OnAppQuit() override;
  void OnRemove() override;

 private:
  void SetTimeScaleAtOnce(float scale);

  platform::SubscriptionBag _disposables;
  bool _isApplicationPaused = false;
  std::unique_ptr<TimeScaleController> _timeController;
  std::optional<platform::ReactiveProperty<platform::NetworkReachability>> _networkReachability;
  platform::ListenerId _debugGuiListener = 0;
};
