/*
 * Decides whether an advert place is skipped, going from the place's status through its group's
 * timing rules; the first rule that applies ends the search. Request counts and last events live
 * in memory, while period ends and impressions live in Storage. IsSkipped only reads the periods;
 * OnShown moves them on.
 */
#include "publisher_kit/ads_rules.h"

#include "publisher_kit/storage.h"

bool NovariAdsRules::IsSkipped(const RemoteConfig* config, const std::string& place, int64_t now,
                               Storage& storage, bool countRequest) {
  if (config == nullptr) return false;
  // A quiet question neither counts as a request nor reports place events.
  auto event = [&](const char* name) {
    if (countRequest) PlaceEvent(place, name);
  };
  const RemoteConfigAdsPlace* entry = config->findAdsPlace(place);
  if (entry == nullptr) {
    event("ads_place_not_found");
    return true;
  }
  if (entry->status == "off") {
    event("ads_off");
    return true;
  }
  if (entry->status == "always") return false;
  // An unknown status skips without an event.
  if (entry->status != "skip") return true;

  const RemoteConfigAdsGroup* group = config->findAdsGroup(entry->group);
  if (group == nullptr) {
    event("ads_group_not_found");
    return true;
  }
  // The limit is inclusive: with 10, second 10 is skipped and second 11 is not.
  if (now - _adsStartTime <= group->skip_after_start) {
    event("ads_skip_start");
    return true;
  }
  // Also keeps the modulo below from dividing by zero.
  if (group->force_impression_every >= 1) {
    const auto stored = _requests.find(group->group);
    // Works on a copy, so a quiet question sees the next count without storing it.
    GroupRequests requests = stored == _requests.end() ? GroupRequests{} : stored->second;
    // INT64_MIN is tested first because subtracting it would overflow.
    if (requests.lastRequest == INT64_MIN || now - requests.lastRequest >= 2) ++requests.count;
    // Moves even when uncounted, so requests one second apart never raise the count.
    requests.lastRequest = now;
    if (countRequest) _requests[group->group] = requests;
    if (requests.count > 0 && requests.count % group->force_impression_every == 0) {
      event("ads_force_impression");
      return false;
    }
  }
  if (now - _lastInterstitialTime <= group->skip_after_interstitial ||
      now - _lastRewardedTime <= group->skip_after_rewarded) {
    event("ads_skip");
    return true;
  }
  if (group->skip_period_duration < 1) return false;

  const auto end = storage.adsGroupPeriodEnds().find(group->group);
  const auto impressions = storage.adsGroupPeriodImpressions().find(group->group);
  const int64_t periodEnd = end == storage.adsGroupPeriodEnds().end() ? 0 : end->second;
  const int periodImpressions =
      impressions == storage.adsGroupPeriodImpressions().end() ? 0 : impressions->second;
  // A period still holds at the very second it ends.
  if (periodEnd < now || periodImpressions < group->skip_period_limit) return false;
  event("ads_skip_period");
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
  // A period starts with its first impression; a missing entry reads 0 and so has ended.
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
