/*
 * Turns design-time descs into run-time records and moves the preset assets to and from JSON. Both
 * builders look a template up by type, instantiate it under the given parent and store a handle to
 * the new instance beside the desc's timing; the pair builder also prepares a fill bar. The JSON
 * functions nest: an asset handles a list of presets and a preset a list of descs, so each level
 * deals only with its own keys. Readers and writers share those keys, so a key changed on one side
 * must change on the other.
 */
#include "stages/qte/quick_time_events.h"

#include "game/model/json_float.h"
#include "platform/scene/game_object.h"

QuickTimeEvent* FindQuickTimeEventTemplate(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates, QuickTimeEventType type) {
  // The order of the list decides: of two templates with the same type the earlier one wins. A
  // handle that resolves to null is passed over.
  for (const auto& handle : templates) {
    QuickTimeEvent* t = handle.Get();
    if (t && t->EventType() == type) return t;
  }
  return nullptr;
}

namespace {

QuickTimeEvent* MakeInstance(const std::vector<platform::Handle<QuickTimeEvent>>& templates,
                             QuickTimeEventType type, platform::Transform* parent) {
  // A null result tells both builders to skip the desc, so a missing template never reaches
  // Instantiate.
  QuickTimeEvent* t = FindQuickTimeEventTemplate(templates, type);
  return t ? platform::Instantiate(*t, parent) : nullptr;
}

}  // namespace

std::vector<QuickTimeEventInfo> BuildQuickTimeEventInfos(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventDesc>& descs, platform::Transform* parent) {
  std::vector<QuickTimeEventInfo> infos;
  // The result can be shorter than descs, so the indices need not match: if the second of three
  // descs has no template, the third desc's info lands at index 1.
  for (const QuickTimeEventDesc& desc : descs) {
    QuickTimeEvent* instance = MakeInstance(templates, desc.quickTimeEventType, parent);
    if (!instance) continue;
    infos.push_back({platform::Handle<QuickTimeEvent>(instance), desc.delay, desc.duration});
  }
  return infos;
}

std::vector<QuickTimeEventsPair> BuildQuickTimeEventsPairs(
    const std::vector<platform::Handle<QuickTimeEvent>>& templates,
    const std::vector<QuickTimeEventsPairDesc>& descs, platform::Transform* parent) {
  std::vector<QuickTimeEventsPair> pairs;
  for (const QuickTimeEventsPairDesc& desc : descs) {
    QuickTimeEvent* instance =
        MakeInstance(templates, desc.quickTimeEvent.quickTimeEventType, parent);
    // This check comes before the bar is made, so every pair that is added has both an event
    // instance and a bar.
    if (!instance) continue;
    // Each pair gets a bar of its own, so pairs built from equal descs share no bar state. It is
    // initialized before it is stored, so callers receive it already set up.
    auto bar = std::make_shared<ReleaseInTimeEvent>();
    bar->Initialize(desc.releaseInTimeEventDesc);
    pairs.push_back({{platform::Handle<QuickTimeEvent>(instance), desc.quickTimeEvent.delay,
                      desc.quickTimeEvent.duration},
                     std::move(bar)});
  }
  return pairs;
}

void from_json(const platform::Json& json, QuickTimeEventDesc& desc) {
  constexpr const char* CONTEXT = "QuickTimeEventDesc";
  // The fallbacks here repeat the struct's own member defaults (None, 0 and 1); keep the two in
  // step, or a desc made in code will differ from one read from JSON without those fields.
  platform::ReadField(json, "quickTimeEventType", desc.quickTimeEventType, QuickTimeEventType::None,
                      CONTEXT);
  platform::ReadField(json, "delay", desc.delay, 0.0f, CONTEXT);
  platform::ReadField(json, "duration", desc.duration, 1.0f, CONTEXT);
  // The negated comparison also catches NaN, for which every ordering test is false; a plain
  // "delay < 0" would let it through. A delay of -0.5 or NaN becomes 0, while 0.25 stays.
  if (!(desc.delay >= 0.0f)) {
    platform::LogError(CONTEXT, ": delay must not be negative, not ", desc.delay, "; using 0");
    desc.delay = 0.0f;
  }
}

void to_json(platform::Json& json, const QuickTimeEventDesc& desc) {
  json = platform::Json::object();
  // The type is stored as its number, so renumbering the enumerators changes what saved assets
  // mean.
  json["quickTimeEventType"] = static_cast<int>(desc.quickTimeEventType);
  json["delay"] = game_json::Float(desc.delay);
  json["duration"] = game_json::Float(desc.duration);
}

void from_json(const platform::Json& json, QuickTimeEventsPreset& preset) {
  platform::ReadField(json, "quickTimeEventDescs", preset.quickTimeEventDescs,
                      std::vector<QuickTimeEventDesc>{}, "QuickTimeEventsPreset");
}

void to_json(platform::Json& json, const QuickTimeEventsPreset& preset) {
  json = platform::Json::object();
  // Starting from an explicit array makes a preset without descs write an empty list.
  platform::Json list = platform::Json::array();
  for (const auto& d : preset.quickTimeEventDescs) list.push_back(d);
  json["quickTimeEventDescs"] = list;
}

void from_json(const platform::Json& json, QuickTimeEvents& asset) {
  platform::ReadField(json, "quickTimeEventsPresets", asset.quickTimeEventsPresets,
                      std::vector<QuickTimeEventsPreset>{}, "QuickTimeEvents");
}

void to_json(platform::Json& json, const QuickTimeEvents& asset) {
  json = platform::Json::object();
  platform::Json list = platform::Json::array();
  for (const auto& p : asset.quickTimeEventsPresets) list.push_back(p);
  json["quickTimeEventsPresets"] = list;
}

void from_json(const platform::Json& json, QuickTimeEventsPairDesc& desc) {
  // The nested desc is read by its own from_json, so the rule that a delay is not negative holds
  // inside pairs too.
  platform::ReadField(json, "quickTimeEvent", desc.quickTimeEvent, QuickTimeEventDesc{},
                      "QuickTimeEventsPairDesc");
  platform::ReadField(json, "releaseInTimeEventDesc", desc.releaseInTimeEventDesc,
                      ReleaseInTimeEventDesc{}, "QuickTimeEventsPairDesc");
}

void to_json(platform::Json& json, const QuickTimeEventsPairDesc& desc) {
  json = platform::Json::object();
  json["quickTimeEvent"] = desc.quickTimeEvent;
  json["releaseInTimeEventDesc"] = desc.releaseInTimeEventDesc;
}

void from_json(const platform::Json& json, QuickTimeEventsPairsPresets& preset) {
  // The same key is used at two levels: in the asset it holds the list of presets, and inside each
  // preset it holds the pair descs. One entry therefore lies under quickTimeEventsPairsPresets,
  // then an index, then quickTimeEventsPairsPresets again.
  platform::ReadField(json, "quickTimeEventsPairsPresets", preset.quickTimeEventsPairsPresets,
                      std::vector<QuickTimeEventsPairDesc>{}, "QuickTimeEventsPairsPresets");
}

void to_json(platform::Json& json, const QuickTimeEventsPairsPresets& preset) {
  json = platform::Json::object();
  platform::Json list = platform::Json::array();
  for (const auto& d : preset.quickTimeEventsPairsPresets) list.push_back(d);
  json["quickTimeEventsPairsPresets"] = list;
}

void from_json(const platform::Json& json, QuickTimeEventsPairs& asset) {
  platform::ReadField(json, "quickTimeEventsPairsPresets", asset.quickTimeEventsPairsPresets,
                      std::vector<QuickTimeEventsPairsPresets>{}, "QuickTimeEventsPairs");
}

void to_json(platform::Json& json, const QuickTimeEventsPairs& asset) {
  json = platform::Json::object();
  platform::Json list = platform::Json::array();
  for (const auto& p : asset.quickTimeEventsPairsPresets) list.push_back(p);
  json["quickTimeEventsPairsPresets"] = list;
}
