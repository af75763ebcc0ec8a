#include "publisher_kit/ads_rules.h"

#include "publisher_kit/storage.h"

bool NovariAdsRules::IsSkipped(const RemoteConfig* config, const std::string& place, int64_t now,
                               Storage& storage) {
  if (config == nullptr) return false;
  const RemoteConfigAdsPlace* entry = config->findAdsPlace(place);
  if (entry == nullptr) {
    PlaceEvent(place, "ads_place_not_found");
    return true;
  }
  if (entry->status == "off") {
    PlaceEvent(place, "ads_off");
    return true;
  }
  if (entry->status == "always") return false;
  if (entry->status != "skip") return true;

  const RemoteConfigAdsGroup* group = config->findAdsGroup(entry->group);
  if (group == nullptr) {
    PlaceEvent(place, "ads_group_not_found");
    return true;
  }
  if (now - _adsStartTime <= group->skip_after_start) {
    PlaceEvent(place, "ads_skip_start");
    return true;
  }
  if (group->force_impression_every >= 1) {
    GroupRequests& requests = _requests[group->group];
    if (requests.lastRequest == INT64_MIN || now - requests.lastRequest >= 2) ++requests.count;
    requests.lastRequest = now;
    if (requests.count > 0 && requests.count % group->force_impression_every == 0) {
      PlaceEvent(place, "ads_force_impression");
      return false;
    }
  }
  if (now - _lastInterstitialTime <= group->skip_after_interstitial ||
      now - _lastRewardedTime <= group->skip_after_rewarded) {
    PlaceEvent(place, "ads_skip");
    return true;
  }
  if (group->skip_period_duration < 1) return false;

  const auto end = storage.adsGroupPeriodEnds().find(group->group);
  const auto impressions = storage.adsGroupPeriodImpressions().find(group->group);
  const int64_t periodEnd = end == storage.adsGroupPeriodEnds().end() ? 0 : end->second;
  const int periodImpressions =
      impressions == storage.adsGroupPeriodImpressions().end() ? 0 : impressions->second;
  if (periodEnd < now || periodImpressions < group->skip_period_limit) return false;
  PlaceEvent(place, "ads_skip_period");
  return true;
}

void NovariAdsRules::OnShown(const RemoteConfig& config, const std::string& place, int64_t now,
                             Storage& storage) {
  const RemoteConfigAdsPlace* entry = config.findAdsPlace(place);
  if (entry == nullptr) return;
  const RemoteConfigAdsGroup* group = config.findAdsGroup(entry->group);
  if (group == nullptr) return;

  _requests[group->group].count = 0;
  int64_t& end = storage.adsGroupPeriodEnds()[group->group];
  int& impressions = storage.adsGroupPeriodImpressions()[group->group];
  if (end < now) {
    end = now + group->skip_period_duration;
    impressions = 1;
  } else {
    ++impressions;
  }
  storage.save();
}

void NovariAdsRules::PlaceEvent(const std::string& place, const std::string& event) {
  std::string& last = _lastPlaceEvent[place];
  if (last == event) return;
  last = event;
  if (_sink) _sink(event, place);
}
