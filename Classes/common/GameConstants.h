#pragma once

// Names of the custom events that pass between parts of the game, and the codes of the fifteen voice languages
// (the values kept under "GMLanguage" and the folder names of the number voices).

inline constexpr const char* ADMOB_INTERSTIAL_EVENT = "admobInterstialEvent";
inline constexpr const char* ADMOB_REWARDED_VIDEO_EVENT = "admobRewardedVideoEvent";
inline constexpr const char* ADMOB_TURN_OFF_SOUND = "admobTurnOffSound";
inline constexpr const char* FAN_INTERSTIAL_CLOSE = "fanInterstialClose";
inline constexpr const char* FAN_INTERSTIAL_OPEN = "fanInterstialOpen";
inline constexpr const char* FAN_BANNER_LOAD_ERROR = "fanBannerLoadError";
inline constexpr const char* OK_SETTING = "okSetting";

inline constexpr const char* LANGUAGE_EN = "En";
inline constexpr const char* LANGUAGE_CN = "Cn";
inline constexpr const char* LANGUAGE_FR = "Fr";
inline constexpr const char* LANGUAGE_IT = "It";
inline constexpr const char* LANGUAGE_DE = "De";
inline constexpr const char* LANGUAGE_ES = "Es";
inline constexpr const char* LANGUAGE_NL = "Nl";
inline constexpr const char* LANGUAGE_RU = "Ru";
inline constexpr const char* LANGUAGE_KR = "Kr";
inline constexpr const char* LANGUAGE_JP = "Jp";
inline constexpr const char* LANGUAGE_PT = "Pt";
inline constexpr const char* LANGUAGE_TR = "Tr";
inline constexpr const char* LANGUAGE_TH = "Th";
inline constexpr const char* LANGUAGE_ID = "Id";
inline constexpr const char* LANGUAGE_VN = "Vn";

inline constexpr const char* TOP_ADS = "topAds";
inline constexpr const char* BOTTOM_ADS = "bottomAds";
inline constexpr const char* MORE_GAME_CLICK = "MoreGameClick";
