// The frying pan's player: it watches the strategy the stage chose and answers what it shows,
// through the touch area like a finger: it swipes and taps the quick-time events (strategy 1),
// taps the swinging bar (3) and the windows of the multi-window bar (4), and holds and lifts to
// keep the heat in its zone (5). A quick-time event is answered as the frying-pan panel's hint
// shows it, and the swinging bar is tapped when the panel's cursor stands in the window the
// panel's bar draws. Each event, bar and window is hit or missed by the seed, more often hit the
// more skilled the customer's cook, so penalties and results vary. It is busy until the stage moves
// on by itself.
#include <deque>
#include <optional>
#include <set>

#include "app/game_main/finger.h"
#include "app/game_main/screen_points.h"
#include "app/game_main/stage_player.h"
#include "game/level_stage.h"
#include "platform/device/device.h"
#include "platform/scene/component.h"
#include "stages/pan/frying_pan_level_stage.h"
#include "stages/pan/pan_controller_strategies.h"
#include "ui/game_screen.h"
#include "ui/joystick_event_source.h"
#include "ui/panels/ui_frying_pan_level_stage.h"
#include "ui/ui_progress_bar.h"

namespace game_main {

namespace {

using platform::Vector2;

// A queued touch: press, move or lift, after some frames.
struct Touch {
  enum Kind { Press, Move, Lift } kind;
  Vector2 at;
  int afterFrames = 0;
};

class FryingPanPlayer final : public StagePlayer {
 public:
  // The chance to hit an event, a bar or a window, at skill 0 and at skill 1.
  static constexpr double HIT_LOW = 0.25;
  static constexpr double HIT_HIGH = 0.95;

  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<FryingPanLevelStage*>(&play.stage);
    if (!stage) return Status::Done;
    const LevelBehaviourState state = stage->CurrentState().Value();
    if (state != LevelBehaviourState::Starting && state != LevelBehaviourState::Started) {
      return Status::Done;
    }
    if (!_touches.empty()) {
      RunTouches(play);
      return Status::Playing;
    }
    PanController* controller = stage->PanController();
    IPanControllerStrategy* strategy =
        controller ? controller->CurrentPanControllerStrategy() : nullptr;
    if (state != LevelBehaviourState::Started || !strategy) return Status::Playing;
    if (auto* one = dynamic_cast<PanControllerStrategy1*>(strategy)) {
      PlayEvents(*one, play);
    } else if (auto* three = dynamic_cast<PanControllerStrategy3*>(strategy)) {
      PlaySwingingBar(*three, play);
    } else if (auto* four = dynamic_cast<PanControllerStrategy4*>(strategy)) {
      PlayWindows(*four, play);
    } else if (auto* five = dynamic_cast<PanControllerStrategy5*>(strategy)) {
      PlayHeat(*five, play);
    }
    if (!_touches.empty()) RunTouches(play);
    return Status::Playing;
  }

  const char* Doing() const override { return "frying"; }
  int Chops() const override { return _presses; }

 private:
  static bool Hit(const StagePlay& play) { return SkilledChance(play, HIT_LOW, HIT_HIGH); }

  // The event kind the panel's hint plays now; None while no hint plays. Without the panel the
  // event's own kind.
  static QuickTimeEventType HintedKind(const StagePlay& play, const QuickTimeEvent& event) {
    auto* panel = PanelOf<UIFryingPanLevelStage>(play.screen, LevelStageType::FryingPanStage);
    if (!panel) return event.EventType();
    for (QuickTimeEventType kind :
         {QuickTimeEventType::SwipeUp, QuickTimeEventType::SwipeRight,
          QuickTimeEventType::SwipeLeft, QuickTimeEventType::SwipeDown, QuickTimeEventType::Tap}) {
      const platform::ParticleSystem* hint = panel->HintEffect(kind);
      if (hint && hint->IsPlaying()) return kind;
    }
    return QuickTimeEventType::None;
  }

  // Where the frying-pan panel's cursor stands in the window its bar draws (the bar between its
  // two fills): 0 at the window's start, 1 at its end, beyond them outside; none without the
  // panel's bar.
  static std::optional<float> CursorInPanelsWindow(const StagePlay& play) {
    auto* panel = PanelOf<UIFryingPanLevelStage>(play.screen, LevelStageType::FryingPanStage);
    const platform::RectTransform* rect = panel ? panel->progressBarRectTransform.Get() : nullptr;
    const platform::RectTransform* cursor = panel ? panel->cursor.Get() : nullptr;
    const UIProgressBar* from = panel ? panel->beforeCorrectSpace.Get() : nullptr;
    const UIProgressBar* to = panel ? panel->correctSpace.Get() : nullptr;
    const float w = rect ? rect->Width() : 0.0f;
    if (!cursor || !from || !to || w <= 0.0f) return std::nullopt;
    const float start = from->FillAmount();
    const float end = to->FillAmount();
    if (end <= start) return std::nullopt;
    const float p = (cursor->GetTransform().LocalPosition().x + w / 2.0f) / w;
    return (p - start) / (end - start);
  }

  bool Chance(const StagePlay& play, double p) {
    return std::uniform_real_distribution<double>(0.0, 1.0)(play.random) < p;
  }

  Vector2 TouchPoint(const StagePlay& play) const {
    auto* area =
        play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
    return FreePointOver(area ? &area->GetGameObject() : nullptr, ScreenCentre());
  }

  void Tap(const StagePlay& play, int afterFrames) {
    const Vector2 at = TouchPoint(play);
    _touches.push_back({Touch::Press, at, afterFrames});
    _touches.push_back({Touch::Lift, at, 2});
  }

  // A swipe of 25% of the screen (the height, or the width to the right) over a few frames.
  void Swipe(const StagePlay& play, QuickTimeEventType type, int afterFrames) {
    const platform::IDevice& device = platform::Device::Get();
    const float h = static_cast<float>(device.ScreenHeight()) * 0.25f;
    const float w = static_cast<float>(device.ScreenWidth()) * 0.3f;
    Vector2 step;
    switch (type) {
      case QuickTimeEventType::SwipeUp:
        step = {0.0f, h};
        break;
      case QuickTimeEventType::SwipeDown:
        step = {0.0f, -h};
        break;
      case QuickTimeEventType::SwipeRight:
        step = {w, 0.0f};
        break;
      default:
        step = {-w, 0.0f};
        break;
    }
    const Vector2 from = TouchPoint(play);
    _touches.push_back({Touch::Press, from, afterFrames});
    constexpr int STEPS = 4;
    for (int i = 1; i <= STEPS; ++i) {
      const float t = static_cast<float>(i) / STEPS;
      _touches.push_back({Touch::Move, {from.x + step.x * t, from.y + step.y * t}, 1});
    }
    _touches.push_back({Touch::Lift, {from.x + step.x, from.y + step.y}, 1});
  }

  void RunTouches(const StagePlay& play) {
    Touch& next = _touches.front();
    if (next.afterFrames-- > 0) return;
    switch (next.kind) {
      case Touch::Press:
        if (play.finger.IsDown()) play.finger.Release();
        play.finger.Press(next.at);
        ++_presses;
        break;
      case Touch::Move:
        play.finger.MoveTo(next.at);
        break;
      case Touch::Lift:
        play.finger.Release();
        break;
    }
    _touches.pop_front();
  }

  int ReactionFrames(const StagePlay& play) {
    return std::uniform_int_distribution<int>(6, 18)(play.random);
  }

  void PlayEvents(PanControllerStrategy1& one, const StagePlay& play) {
    QuickTimeEvent* event = one.CurrentQuickTimeEvent();
    if (!event || !event->IsRunning() || _answered.count(event->Id().slot)) return;
    const QuickTimeEventType kind = HintedKind(play, *event);
    if (kind == QuickTimeEventType::None) return;  // the hint is not up yet
    _answered.insert(event->Id().slot);
    if (!Hit(play)) {
      // A miss: a swipe the wrong way now and then, else too late.
      if (kind != QuickTimeEventType::Tap && Chance(play, 0.5)) {
        const QuickTimeEventType wrong = kind == QuickTimeEventType::SwipeUp
                                             ? QuickTimeEventType::SwipeDown
                                             : QuickTimeEventType::SwipeUp;
        Swipe(play, wrong, ReactionFrames(play));
      }
      return;
    }
    if (kind == QuickTimeEventType::Tap) {
      Tap(play, ReactionFrames(play));
    } else {
      Swipe(play, kind, ReactionFrames(play));
    }
  }

  void PlaySwingingBar(PanControllerStrategy3& three, const StagePlay& play) {
    const auto bar = three.CurrentReleaseInTimeEvent().Value();
    if (!bar ||
        three.CurrentState() != PanControllerPairsStrategy::State::ReleaseInTimeEventState) {
      return;
    }
    if (bar.get() != _bar) {
      _bar = bar.get();
      _barHit = Hit(play);
      _barSince = play.now;
    }
    const bool above = bar->RelativeProgress().Value() > bar->ReleaseInTimeEventDesc().minThreshold;
    if (!above) return;
    const bool stageSays = bar->CurrentState().Value() == ReleaseInTimeEvent::State::InCorrectTime;
    const std::optional<float> at = CursorInPanelsWindow(play);
    // A hit well inside the window, a miss clearly outside it.
    const bool inside = at ? (*at > 0.15f && *at < 0.85f) : stageSays;
    const bool outside = at ? (*at < 0.0f || *at > 1.0f) : !stageSays;
    if (_barHit ? inside : (outside && play.now - _barSince > 0.6)) Tap(play, 0);
  }

  void PlayWindows(PanControllerStrategy4& four, const StagePlay& play) {
    const auto bar = four.CurrentReleaseInTimeEvent().Value();
    if (!bar) return;
    if (bar.get() != _bar) {
      _bar = bar.get();
      _windowPlans.clear();
      for (const auto& w : bar->EventsTimes()) {
        (void)w;
        _windowPlans.push_back(Hit(play) ? 1 : (Chance(play, 0.5) ? 2 : 0));
      }
    }
    const float v = bar->RelativeCurvedProgress().Value();
    const auto times = bar->EventsTimes();
    for (const auto& w : times) {
      const auto id = static_cast<std::size_t>(w.id);
      if (id >= _windowPlans.size() || _windowPlans[id] < 0) continue;
      const float middle =
          (w.relativeCurvedCorrectTimeDelay + w.relativeCurvedCorrectTimeDuration) * 0.5f;
      const float before = w.relativeCurvedCorrectTimeDelay - 0.06f;
      if (_windowPlans[id] == 1 && v >= middle && v <= w.relativeCurvedCorrectTimeDuration) {
        Tap(play, 0);  // inside the window
        _windowPlans[id] = -1;
      } else if (_windowPlans[id] == 2 && v >= before && v < w.relativeCurvedCorrectTimeDelay) {
        Tap(play, 0);  // just before it: a wrong tap, and the window goes by
        _windowPlans[id] = -1;
      } else if (_windowPlans[id] == 0 && v > w.relativeCurvedCorrectTimeDuration) {
        _windowPlans[id] = -1;  // let it go by
      }
    }
  }

  void PlayHeat(PanControllerStrategy5& five, const StagePlay& play) {
    PanControllerStrategy5Timer* timer = five.Timer();
    if (!timer || timer->IsCompleted()) {
      if (play.finger.IsDown()) play.finger.Release();
      return;
    }
    if (!_heatPlanned) {
      _heatPlanned = true;
      _carefulHeat = SkilledChance(play, 0.2, 0.95);
    }
    const float v = timer->RelativeProgress().Value();
    const float start = timer->RelativeCorrectSpaceDelay();
    const float end = timer->RelativeCorrectSpace();
    // A careful cook holds below the middle of the zone and lifts above it; a careless one
    // keeps holding.
    const float target = start + (end - start) * 0.45f;
    const bool hold = !_carefulHeat || v < target;
    if (hold && !play.finger.IsDown()) {
      play.finger.Press(TouchPoint(play));
      ++_presses;
    } else if (!hold && play.finger.IsDown()) {
      play.finger.Release();
    }
  }

  std::deque<Touch> _touches;
  std::set<std::uint32_t> _answered;
  const void* _bar = nullptr;
  bool _barHit = true;
  double _barSince = 0.0;
  std::vector<int> _windowPlans;
  bool _heatPlanned = false;
  bool _carefulHeat = true;
  int _presses = 0;
};

// The grill's player: tilts the pan about for a few seconds (seeded), then lets the next button
// end the stage.
class GrillPlayer final : public StagePlayer {
 public:
  Status Play(const StagePlay& play) override {
    auto* stage = dynamic_cast<GrillObjectsLevelStage*>(&play.stage);
    if (!stage) return Status::Done;
    const LevelBehaviourState state = stage->CurrentState().Value();
    if (state == LevelBehaviourState::Starting) return Status::Playing;
    if (state != LevelBehaviourState::Started) return Status::Done;
    if (_start < 0.0) {
      _start = play.now;
      _seconds = std::uniform_real_distribution<double>(3.0, 6.0)(play.random);
    }
    const double t = play.now - _start;
    if (t >= _seconds) return Status::Done;
    const Vector2 centre = ScreenCentre();
    const float reach = centre.x * 0.3f;
    const Vector2 at{centre.x + reach * static_cast<float>(std::sin(t * 1.7)),
                     centre.y + reach * static_cast<float>(std::cos(t * 1.1))};
    if (!play.finger.IsDown()) {
      auto* area =
          play.screen ? dynamic_cast<platform::Component*>(play.screen->Joystick()) : nullptr;
      play.finger.Press(FreePointOver(area ? &area->GetGameObject() : nullptr, centre));
      ++_presses;
    } else {
      play.finger.MoveTo(at);
    }
    return Status::Playing;
  }
  const char* Doing() const override { return "grilling"; }
  int Chops() const override { return _presses; }

 private:
  double _start = -1.0;
  double _seconds = 0.0;
  int _presses = 0;
};

}  // namespace

std::unique_ptr<StagePlayer> MakeFryingPanPlayer() { return std::make_unique<FryingPanPlayer>(); }
std::unique_ptr<StagePlayer> MakeGrillPlayer() { return std::make_unique<GrillPlayer>(); }

}  // namespace game_main
