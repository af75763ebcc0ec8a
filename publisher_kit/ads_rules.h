// The remote advert rules: whether an advert place is skipped right now.
//
// IsSkipped() is asked before every interstitial or rewarded advert; OnShown() must follow every
// shown advert so the group's request count, period and impressions move on. Times are whole
// seconds since 1970. Place events reach the sink only when they differ from the place's last.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "publisher_kit/remote_config.h"

class Storage;

class NovariAdsRules {
 public:
  using PlaceEventSink = std::function<void(const std::string& event, const std::string& place)>;

  explicit NovariAdsRules(PlaceEventSink sink) : _sink(std::move(sink)) {}

  // `config` is null while the remote configuration request has not finished: nothing skipped.
  // Without countRequest it only answers: no request is counted and no place event is sent.
  bool IsSkipped(const RemoteConfig* config, const std::string& place, int64_t now,
                 Storage& storage, bool countRequest = true);
  // Resets the group's request count and counts the impression in the group's period; saves
  // the storage.
  void OnShown(const RemoteConfig& config, const std::string& place, int64_t now, Storage& storage);

  void SetAdsStartTime(int64_t time) { _adsStartTime = time; }
  void SetLastInterstitialTime(int64_t time) { _lastInterstitialTime = time; }
  void SetLastRewardedTime(int64_t time) { _lastRewardedTime = time; }

  // Records a place event unless it repeats the place's last one.
  void PlaceEvent(const std::string& place, const std::string& event);

 private:
  struct GroupRequests {
    int count = 0;
    int64_t lastRequest = INT64_MIN;
  };

  PlaceEventSink _sink;
  int64_t _adsStartTime = 0;
  int64_t _lastInterstitialTime = INT64_MIN / 2;
  int64_t _lastRewardedTime = INT64_MIN / 2;
  std::map<std::string, GroupRequests> _requests;
  std::map<std::string, std::string> _lastPlaceEvent;
};
