#pragma once

#include <string>
#include <vector>

#include "BuildSettings.h"

// The identifiers of the advertising account, from the settings of the build.
inline constexpr const char* kAdMobAppID = settings::kAdAppId;
inline constexpr const char* kInterstitialAdUnit = settings::kAdInterstitial;
inline constexpr const char* kRewardedVideoAdUnit = settings::kAdRewardedVideo;
inline constexpr const char* kAdViewAdUnit = settings::kAdBanner;

namespace services {

// The test devices of the build's setting (identifiers separated by ";"; blanks around them and empty ones dropped).
std::vector<std::string> adTestDevices(const std::string& list = settings::kAdTestDevices);

}  // namespace services
