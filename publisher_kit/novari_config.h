// The kit's start-up record, built by NovariApp::init.
//
// The attribution API key comes from the kit's settings resource, never from the code.
#pragma once

#include <string>

struct NovariConfig {
  NovariConfig();

  std::string appKey;
  std::string bannerAdUnitId;
  std::string interstitialAdUnitId;
  std::string rewardedAdUnitId;
  std::string attributionApiKey;
};
