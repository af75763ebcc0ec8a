/*
 * Runs timed events in which a timer moves a progress value and the state tells whether that value
 * lies in a correct window. The single event has one window and either fills once (Update) or
 * swings back and forth (UpdatePingPong); the multi event fills once past several windows. Each
 * tick advances the timer, sets the plain and the curved progress, then sets the state from the
 * curved one. Descriptions read from JSON pass through Validate, which mends durations and window
 * times before an event uses them. CompleteFilling ends an event: later ticks change nothing.
 */
#include "game/model/release_in_time_event.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/model/json_float.h"
#include "platform/log/log.h"
#include "platform/math/mathf.h"
#include "platform/math/random.h"
#include "platform/storage/json_math.h"

namespace {

// Stands in for an unusable duration, both when a description is mended and as a divisor while an
// event runs.
constexpr float DEFAULT_GENERAL_DURATION = 1.0f;

float Clamp01(float v) { return platform::Mathf::Clamp01(v); }

void MendGeneralDuration(float& generalDuration, std::string_view context) {
  // Written as "not above 0" because every comparison with NaN is false: NaN is mended as well,
  // which "<= 0" would let through. Infinity needs the second test.
  if (!(generalDuration > 0.0f) || !std::isfinite(generalDuration)) {
    platform::LogError(context, ": generalDuration must be above 0, not ", generalDuration,
                       "; using ", DEFAULT_GENERAL_DURATION);
    generalDuration = DEFAULT_GENERAL_DURATION;
  }
}

void MendNonNegative(float& value, const char* name, std::string_view context) {
  // The same form catches NaN here. Zero is accepted: a window may start at once or last a single
  // instant.
  if (!(value >= 0.0f) || !std::isfinite(value)) {
    platform::LogError(context, ": ", name, " must not be negative, not ", value, "; using 0");
    value = 0.0f;
  }
}

// Triangle wave: 0 -> length in `length` seconds, back to 0 in as long, and again.
float PingPong(float t, float length) {
  // With length 2, the times 1, 2, 3 and 4 give 1, 2, 1 and 0. fmod keeps the sign of t, so a
  // negative remainder is moved up by one period before folding.
  const float period = length * 2.0f;
  float r = std::fmod(t, period);
  if (r < 0.0f) r += period;
  return length - std::fabs(r - length);
}

}  // namespace

void from_json(const platform::Json& json, MinMaxFloat& range) {
  platform::ReadField(json, "min", range.min, 0.0f, "MinMaxFloat");
  platform::ReadField(json, "max", range.max, 0.0f, "MinMaxFloat");
}

void to_json(platform::Json& json, const MinMaxFloat& range) {
  json = platform::Json::object();
  json["min"] = game_json::Float(range.min);
  json["max"] = game_json::Float(range.max);
}

// ---- ReleaseInTimeEventDesc ----

void ReleaseInTimeEventDesc::Validate(std::string_view context) {
  MendGeneralDuration(generalDuration, context);
  MendNonNegative(correctTimeDelay, "correctTimeDelay", context);
  MendNonNegative(correctTimeDuration, "correctTimeDuration", context);
}

void from_json(const platform::Json& json, ReleaseInTimeEventDesc& desc) {
  // The fallbacks come from a fresh object, so the defaults live only in the type's declaration.
  const ReleaseInTimeEventDesc defaults;
  constexpr const char* CONTEXT = "ReleaseInTimeEventDesc";
  platform::ReadField(json, "minThreshold", desc.minThreshold, defaults.minThreshold, CONTEXT);
  platform::ReadField(json, "correctTimeDelay", desc.correctTimeDelay, defaults.correctTimeDelay,
                      CONTEXT);
  platform::ReadField(json, "correctTimeDuration", desc.correctTimeDuration,
                      defaults.correctTimeDuration, CONTEXT);
  platform::ReadField(json, "generalDuration", desc.generalDuration, defaults.generalDuration,
                      CONTEXT);
  platform::ReadField(json, "correctSpaceFactor", desc.correctSpaceFactor,
                      defaults.correctSpaceFactor, CONTEXT);
  platform::ReadField(json, "timerCurve", desc.timerCurve, defaults.timerCurve, CONTEXT);
  // Runs once all fields are in, so it also checks values that came from the fallbacks. A
  // description built in code doesn't pass here and has to call Validate itself.
  desc.Validate(CONTEXT);
}

void to_json(platform::Json& json, const ReleaseInTimeEventDesc& desc) {
  json = platform::Json::object();
  json["minThreshold"] = game_json::Float(desc.minThreshold);
  json["correctTimeDelay"] = game_json::Float(desc.correctTimeDelay);
  json["correctTimeDuration"] = game_json::Float(desc.correctTimeDuration);
  json["generalDuration"] = game_json::Float(desc.generalDuration);
  json["correctSpaceFactor"] = desc.correctSpaceFactor;
  json["timerCurve"] = desc.timerCurve;
}

void from_json(const platform::Json& json, ReleaseInTimeEvents& asset) {
  platform::ReadField(json, "releaseInTimeEventsPresets", asset.releaseInTimeEventsPresets,
                      std::vector<ReleaseInTimeEventDesc>{}, "ReleaseInTimeEvents");
}

void to_json(platform::Json& json, const ReleaseInTimeEvents& asset) {
  json = platform::Json::object();
  json["releaseInTimeEventsPresets"] = asset.releaseInTimeEventsPresets;
}

// ---- ReleaseInTimeEvent ----

float ReleaseInTimeEvent::Curve(float t) const {
  // The input is clamped, so a window that reaches past the general duration ends at the curve's
  // value for 1 and is not extrapolated.
  return _releaseInTimeEventDesc.timerCurve.Evaluate(Clamp01(t));
}

// The start of the window on the curve's output scale, where it can be compared with the curved
// progress. A delay of 1 s in a duration of 2 s gives Curve(0.5); if the curve maps 0.5 to 0.25,
// the window opens at 0.25.
float ReleaseInTimeEvent::RelativeCurvedCorrectTimeDelay() const {
  const auto& d = _releaseInTimeEventDesc;
  return d.generalDuration > 0.0f ? Curve(d.correctTimeDelay / d.generalDuration) : Curve(1.0f);
}

// This is the end of the window, not its length: delay 1, window 0.5 and duration 2 give
// Curve(0.75).
float ReleaseInTimeEvent::RelativeCurvedCorrectTimeDuration() const {
  const auto& d = _releaseInTimeEventDesc;
  return d.generalDuration > 0.0f
             ? Curve((d.correctTimeDelay + d.correctTimeDuration) / d.generalDuration)
             : Curve(1.0f);
}

void ReleaseInTimeEvent::Update(float deltaTime) {
  if (_currentState.Value() == State::CompleteFilling) return;
  const auto& d = _releaseInTimeEventDesc;
  _timer += deltaTime;
  const float p = d.generalDuration > 0.0f ? Clamp01(_timer / d.generalDuration) : 1.0f;
  // Both progress values are set before the state, so at a state change they already belong to the
  // same tick.
  _relativeProgress.SetValue(p);
  _relativeCurvedProgress.SetValue(Curve(p));
  const float a = RelativeCurvedCorrectTimeDelay();
  const float b = RelativeCurvedCorrectTimeDuration();
  const float v = _relativeCurvedProgress.Value();
  // Both ends belong to the window. A value below the start matches neither branch and leaves the
  // state as it was.
  if (a <= v && v <= b) {
    _currentState.SetValue(State::InCorrectTime);
  } else if (v >= b) {
    _currentState.SetValue(State::OutCorrectTime);
  }
  // Comes last so that completion wins over a window that touches the end of the bar. It tests the
  // raw timer, so the shape of the curve can't delay or prevent completion.
  if (_timer >= d.generalDuration) _currentState.SetValue(State::CompleteFilling);
}

// This variant doesn't complete by itself. It shares the timer and state with Update, and unlike
// Update it reports OutCorrectTime before the window as well.
void ReleaseInTimeEvent::UpdatePingPong(float deltaTime) {
  if (_currentState.Value() == State::CompleteFilling) return;
  const auto& d = _releaseInTimeEventDesc;
  _timer += deltaTime;
  const float length = d.generalDuration > 0.0f ? d.generalDuration : DEFAULT_GENERAL_DURATION;
  // With length 2, a timer of 1 and a timer of 3 both give 0.5, once on the way up and once on the
  // way back, so the window is crossed twice in each full swing.
  const float q = PingPong(_timer, length) / length;
  _relativeProgress.SetValue(Clamp01(q));
  _relativeCurvedProgress.SetValue(Curve(q));
  const float a = RelativeCurvedCorrectTimeDelay();
  const float b = RelativeCurvedCorrectTimeDuration();
  const float v = _relativeCurvedProgress.Value();
  _currentState.SetValue(a <= v && v <= b ? State::InCorrectTime : State::OutCorrectTime);
}

// ---- MultiReleaseInTimeEventDesc ----

void MultiReleaseInTimeEventDesc::Validate(std::string_view context) {
  MendGeneralDuration(generalDuration, context);
  // Window times must be mended before the sort: a NaN start would break the ordering that the
  // sort relies on.
  for (Event& e : events) {
    MendNonNegative(e.correctTimeDelay, "correctTimeDelay", context);
    MendNonNegative(e.correctTimeDuration, "correctTimeDuration", context);
  }
  const bool sorted = std::is_sorted(
      events.begin(), events.end(),
      [](const Event& a, const Event& b) { return a.correctTimeDelay < b.correctTimeDelay; });
  if (!sorted) {
    platform::LogError(context, ": windows are not in time order; sorted by start");
    // Stable, so of two windows with the same start the one listed first stays in front and
    // survives the overlap check.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
      return a.correctTimeDelay < b.correctTimeDelay;
    });
  }
  std::vector<Event> kept;
  kept.reserve(events.size());
  for (Event& e : events) {
    if (!kept.empty()) {
      const Event& before = kept.back();
      // Compares with the last window kept, so a dropped one can't push out its successor. Windows
      // at 1 s for 1 s, 1.5 s for 2 s and 3 s for 1 s leave the first and the third. Touching
      // counts as overlap because both ends of a window are inclusive.
      if (e.correctTimeDelay <= before.correctTimeDelay + before.correctTimeDuration) {
        platform::LogError(context, ": the window at ", e.correctTimeDelay,
                           " s overlaps the one before; dropped");
        continue;
      }
    }
    kept.push_back(std::move(e));
  }
  events = std::move(kept);
}

void from_json(const platform::Json& json, MultiReleaseInTimeEventDesc::Event& event) {
  constexpr const char* CONTEXT = "MultiReleaseInTimeEventDesc.Event";
  platform::ReadField(json, "correctTimeDelay", event.correctTimeDelay, 0.0f, CONTEXT);
  platform::ReadField(json, "correctTimeDuration", event.correctTimeDuration, 0.0f, CONTEXT);
  platform::ReadField(json, "quickTimeEventType", event.quickTimeEventType,
                      std::vector<MultiReleaseInTimeEventDesc::AnimationType>{}, CONTEXT);
  // JSON can bring in any integer, so values outside 0 to 2 are removed. If none is left the
  // window stays, and EventsTimes leaves its type at the default.
  std::erase_if(event.quickTimeEventType, [](MultiReleaseInTimeEventDesc::AnimationType t) {
    const int v = static_cast<int>(t);
    if (v >= 0 && v <= 2) return false;
    platform::LogError("MultiReleaseInTimeEventDesc.Event: unknown animation type ", v,
                       "; dropped");
    return true;
  });
}

void to_json(platform::Json& json, const MultiReleaseInTimeEventDesc::Event& event) {
  json = platform::Json::object();
  json["correctTimeDelay"] = game_json::Float(event.correctTimeDelay);
  json["correctTimeDuration"] = game_json::Float(event.correctTimeDuration);
  platform::Json types = platform::Json::array();
  for (auto t : event.quickTimeEventType) types.push_back(static_cast<int>(t));
  json["quickTimeEventType"] = types;
}

void from_json(const platform::Json& json, MultiReleaseInTimeEventDesc& desc) {
  constexpr const char* CONTEXT = "MultiReleaseInTimeEventDesc";
  const MultiReleaseInTimeEventDesc defaults;
  platform::ReadField(json, "generalDuration", desc.generalDuration, defaults.generalDuration,
                      CONTEXT);
  platform::ReadField(json, "timerCurve", desc.timerCurve, defaults.timerCurve, CONTEXT);
  platform::ReadField(json, "events", desc.events,
                      std::vector<MultiReleaseInTimeEventDesc::Event>{}, CONTEXT);
  // Puts the windows in order and apart, which lets Update stop at its first hit and makes the
  // last entry the latest window.
  desc.Validate(CONTEXT);
}

void to_json(platform::Json& json, const MultiReleaseInTimeEventDesc& desc) {
  json = platform::Json::object();
  json["generalDuration"] = game_json::Float(desc.generalDuration);
  json["timerCurve"] = desc.timerCurve;
  platform::Json events = platform::Json::array();
  for (const auto& e : desc.events) events.push_back(e);
  json["events"] = events;
}

void from_json(const platform::Json& json, MultiReleaseInTimeEvents& asset) {
  platform::ReadField(json, "multiReleaseInTimeEventsPresets",
                      asset.multiReleaseInTimeEventsPresets,
                      std::vector<MultiReleaseInTimeEventDesc>{}, "MultiReleaseInTimeEvents");
}

void to_json(platform::Json& json, const MultiReleaseInTimeEvents& asset) {
  json = platform::Json::object();
  platform::Json presets = platform::Json::array();
  for (const auto& p : asset.multiReleaseInTimeEventsPresets) presets.push_back(p);
  json["multiReleaseInTimeEventsPresets"] = presets;
}

// ---- MultiReleaseInTimeEvent ----

void MultiReleaseInTimeEvent::Update(float deltaTime) {
  if (_currentState.Value() == State::CompleteFilling) return;
  const auto& d = _multiReleaseInTimeEventDesc;
  _timer += deltaTime;
  const float p = d.generalDuration > 0.0f ? Clamp01(_timer / d.generalDuration) : 1.0f;
  _relativeProgress.SetValue(p);
  _relativeCurvedProgress.SetValue(d.timerCurve.Evaluate(p));
  const float v = _relativeCurvedProgress.Value();
  bool inside = false;
  // Window ends are fractions of the general duration: in 10 s, a window at 2 s lasting 1 s spans
  // 0.2 to 0.3. EventsTimes computes the same fractions, so both describe the same windows.
  for (const auto& e : d.events) {
    const float start = e.correctTimeDelay / d.generalDuration;
    const float end = (e.correctTimeDelay + e.correctTimeDuration) / d.generalDuration;
    if (start <= v && v <= end) {
      inside = true;
      break;
    }
  }
  // Also reported before the first window and between windows. Completion then overrides it, even
  // when the last window reaches the end.
  _currentState.SetValue(inside ? State::InCorrectTime : State::OutCorrectTime);
  if (_timer >= d.generalDuration) _currentState.SetValue(State::CompleteFilling);
}

// Draws an animation type for each window at random on every call, so two calls can disagree. Keep
// the result where one choice must last.
std::vector<MultiReleaseInTimeEvent::EventTime> MultiReleaseInTimeEvent::EventsTimes() const {
  const auto& d = _multiReleaseInTimeEventDesc;
  std::vector<EventTime> times;
  times.reserve(d.events.size());
  const float general = d.generalDuration > 0.0f ? d.generalDuration : DEFAULT_GENERAL_DURATION;
  for (std::size_t i = 0; i < d.events.size(); ++i) {
    const auto& e = d.events[i];
    EventTime t;
    t.id = static_cast<int>(i);
    if (!e.quickTimeEventType.empty()) {
      const int n = static_cast<int>(e.quickTimeEventType.size());
      // The clamp keeps the index legal whether or not Range can return its upper bound; n is at
      // least 1 here.
      const int pick = std::clamp(platform::Random::Range(0, n), 0, n - 1);
      t.quickTimeEventType = e.quickTimeEventType[static_cast<std::size_t>(pick)];
    }
    t.relativeCurvedCorrectTimeDelay = e.correctTimeDelay / general;
    // Holds the end of the window, not its length, which is why TryGetQuickTimeEventDesc compares
    // with it directly.
    t.relativeCurvedCorrectTimeDuration = (e.correctTimeDelay + e.correctTimeDuration) / general;
    times.push_back(t);
  }
  return times;
}

// relativeTime is on the 0 to 1 scale of the progress, and both ends of a window count as inside.
// Each call goes through EventsTimes, so the animation type in outEvent is drawn anew even for the
// same window.
bool MultiReleaseInTimeEvent::TryGetQuickTimeEventDesc(float relativeTime, EventTime& outEvent,
                                                       bool& isLast) const {
  const std::vector<EventTime> times = EventsTimes();
  for (std::size_t i = 0; i < times.size(); ++i) {
    const EventTime& t = times[i];
    if (t.relativeCurvedCorrectTimeDelay <= relativeTime &&
        relativeTime <= t.relativeCurvedCorrectTimeDuration) {
      outEvent = t;
      isLast = i + 1 == times.size();
      return true;
    }
  }
  // A miss resets both outputs, so nothing from an earlier hit is left in them.
  outEvent = EventTime{};
  isLast = false;
  return false;
}
