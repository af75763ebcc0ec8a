// LoopTimer: counts whole loops of maxTime seconds while started and not paused, raising
// OnFinished once per loop completed. It never finishes by itself; Stop ends it.
#pragma once

#include <memory>
#include <string>

#include "platform/events/event.h"

class LoopTimer {
 public:
  LoopTimer(float maxTime, bool isLoop);
  virtual ~LoopTimer() = default;
  // None (with an error) when maxTime < 0.
  static std::unique_ptr<LoopTimer> Create(float maxTime, bool isLoop);

  platform::Event<LoopTimer*> OnFinished;

  virtual float CurrentT() const;
  virtual float LoopCurrentT() const;
  virtual void Start();
  virtual void Pause();
  virtual void Resume();
  virtual void Stop();
  virtual void LoopUpdate(float dt);

  float MaxTime() const { return _maxTime; }
  void SetMaxTime(float value);
  bool IsLoop() const { return _isLoop; }
  float CurrentTime() const { return _currentTimer; }
  bool IsStarted() const { return _isStarted; }
  bool IsPaused() const { return _isPaused; }
  bool IsFinished() const { return _isFinished; }
  int LoopCount() const { return _loopCount; }

  // "hh:mm:ss" of a duration in seconds.
  static std::string GetTimeHHMMSS(float seconds);

 private:
  float _maxTime = 0.0f;
  float _currentTimer = 0.0f;
  bool _isStarted = false;
  bool _isPaused = false;
  bool _isFinished = true;
  bool _isLoop = false;
  int _loopCount = 0;
};
