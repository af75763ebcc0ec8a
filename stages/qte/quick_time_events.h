// The records behind quick-time events: run-time infos and pairs, design-time descs and the
// preset assets the frying-pan recipe step holds (a stage draws one preset of each).
//
// A desc becomes an instance by the first template of its kind in the pan controller's list,
// instantiated under the controller; a desc of a kind without a template is skipped.
#pragma once

#include <memory>
#include <vector>

#include "game/model/release_in_time_event.h"
#include "platform/events/event.h"
#include "platform/scene/handle.h"
#include "platform/storage/json.h"
#include "stages/qte/quick_time_event.h"

struct QuickTimeEventInfo {
  platform::Handle<QuickTimeEvent> quickTimeEvent;
  float delay = 0.0f;
  float duration = 0.0f;
  friend bool operator==(const QuickTimeEventInfo& a, const QuickTimeEventInfo& b) {
    return a.quickTimeEvent == b.quickTimeEvent && a.delay == b.delay && a.duration == b.duration;
  }
};

struct QuickTimeEventDesc {
  QuickTimeEventType quickTimeEventType = QuickTimeEventType::None;
  float delay = 0.0f;
  float duration = 1.0f;
};

struct QuickTimeEventsPreset {
  std::vector<QuickTimeEventDesc> quickTimeEventDescs;
};

struct QuickTimeEvents {
  std::vector<QuickTimeEventsPreset> quickTimeEventsPresets;
  const std::vector<QuickTimeEventsPreset>& QuickTimeEventsPresets() const {
    return quickTimeEventsPresets;
  }
};

struct QuickTimeEventsPairDesc {
  QuickTimeEventDesc quickTimeEvent;
  ReleaseInTimeEventDesc releaseInTimeEventDesc;
};

struct QuickTimeEventsPairsPresets {
  std::vector<QuickTimeEventsPairDesc> quickTimeEventsPairsPresets;
};

struct QuickTimeEventsPairs {
  std::vector<::QuickTimeEventsPairsPresets> quickTimeEventsPairsPresets;
  const std::vector<::QuickTimeEventsPairsPresets>& QuickTimeEventsPairsPresets() const {
    return quickTimeEventsPairsPresets;
  }
};

// A run-time pair: the event to show and the fill bar before it.
struct QuickTimeEventsPair {
  QuickTimeEventInfo quickTimeEvent;
  std::shared_ptr<ReleaseInTimeEvent> releaseInTimeEvent;
};

using QuickTimeEventInfoEvent = platform::Event<const QuickTimeEventInfo&>;

// The first template of `type`, or none.
QuickTimeEvent* FindQuickTimeEventTemplate(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates, QuickTimeEventType type);
// Infos for the descs, instances made under `parent`; descs without a template are skipped.
std::vector<QuickTimeEventInfo> BuildQuickTimeEventInfos(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventDesc>& descs, platform::Transform* parent);
// Pairs for the pair descs, the same way.
std::vector<QuickTimeEventsPair> BuildQuickTimeEventsPairs(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventsPairDesc>& descs, platform::Transform* parent);

void from_json(const platform::Json& json, QuickTimeEventDesc& desc);
void to_json(platform::Json& json, const QuickTimeEventDesc& desc);
void from_json(const platform::Json& json, QuickTimeEventsPreset& preset);
void to_json(platform::Json& json, const QuickTimeEventsPreset& preset);
void from_json(const platform::Json& json, QuickTimeEvents& asset);
void to_json(platform::Json& json, const QuickTimeEvents& asset);
void from_json(const platform::Json& json, QuickTimeEventsPairDesc& desc);
void to_json(platform::Json& json, const QuickTimeEventsPairDesc& desc);
void from_json(const platform::Json& json, QuickTimeEventsPairsPresets& preset);
void to_json(platform::Json& json, const QuickTimeEventsPairsPresets& preset);
void from_json(const platform::Json& json, QuickTimeEventsPairs& asset);
void to_json(platform::Json& json, const QuickTimeEventsPairs& asset);
