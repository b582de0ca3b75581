#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "render/Sprite.h"
#include "services/Services.h"

class FirebaseAdMobManager;

// Logs each presentation change of the interstitial and hands the event to the manager (on the main thread).
class LoggingInterstitialAdListener : public services::InterstitialAd::Listener {
 public:
  explicit LoggingInterstitialAdListener(FirebaseAdMobManager* manager) : manager_(manager) {}
  void OnPresentationStateChanged(services::InterstitialAd* ad, int state) override;

 private:
  FirebaseAdMobManager* manager_;
};

// The same for the rewarded video, which stays switched off.
class LoggingRewardedVideoListener : public services::InterstitialAd::Listener {
 public:
  explicit LoggingRewardedVideoListener(FirebaseAdMobManager* manager) : manager_(manager) {}
  void OnPresentationStateChanged(services::InterstitialAd* ad, int state) override;

 private:
  FirebaseAdMobManager* manager_;
};

// Shown on screen right now (main thread only).
extern bool interstitialAdShown;
extern bool rewardedVideoAdShown;

// Keeps an interstitial advertisement set up and loaded. The service answers on a thread of its own; every answer
// only hands a step to the main thread, where all the state below lives. Never added to a scene: the game
// manager calls update() once per frame.
class FirebaseAdMobManager : public engine::Sprite {
 public:
  static FirebaseAdMobManager* getInstance();

  virtual bool init(bool withRewardedVideo);
  void update(float dt) override;

  void initInterstitial();
  void loadInterstitial();
  void showInterstitial();
  void deleteInterstitial();
  void dispatchAdmodIntertialEvent(int state);
  void dispatchAdmodTurnOffSound();
  bool getInterstitalAvailable() const { return interstitialAvailable; }

  // The switched-off rewarded-video path.
  void initRewardedVideo();
  void loadRewardedVideo();
  void showRewardedVideo();
  void dispatchAdmodRewardedVideoEvent(int state);

  // Banners: none on this platform.
  bool getIsShowBanner() const { return true; }
  void showBanner(bool show, int position);
  void initBanner() {}
  void loadBanner() {}

  services::AdRequest createAdRequest() const;
  void logMessage(const std::string& text);
  void setIsInitIntertial(bool on) { isInitInterstitial = on; }
  void setIsInitRewardedVideo(bool on) { isInitRewardedVideo = on; }
  void destroy();

  bool isInitInterstitialSet() const { return isInitInterstitial; }
  const services::InterstitialAd* currentInterstitial() const { return interstitialAd.get(); }

 private:
  FirebaseAdMobManager() = default;
  // Runs `step` on the main thread if the advertisement it belongs to is still the current one.
  void handToMainThread(uint64_t generation, std::function<void()> step);

  bool withRewardedVideo = false;
  std::shared_ptr<services::InterstitialAd> interstitialAd;
  std::unique_ptr<LoggingInterstitialAdListener> interstitialListener;
  std::unique_ptr<LoggingRewardedVideoListener> rewardedVideoListener;
  std::shared_ptr<services::InterstitialAd> rewardedVideoAd;
  // Set and read on the main thread only; atomic so that a look from another thread is never a data race.
  std::atomic<bool> isInitInterstitial{false};
  bool interstitialAvailable = false;
  bool isInitRewardedVideo = false;
  bool rewardedVideoAvailable = false;
  // Counts the advertisements created, so that a step of a replaced one is dropped.
  uint64_t interstitialGeneration = 0;
  uint64_t rewardedGeneration = 0;
};
