/*
 * Drives the interstitial and the optional rewarded video through set-up, load, show and renewal.
 * An init method creates the ad and starts its set-up; success leads to the load method, and
 * update() polls the finished tasks to mark the ad available or to replace it once it has been
 * shown and hidden. Task callbacks and listeners change no state themselves but queue a step for
 * the main thread. Each queued task step carries a generation number and is dropped if the ad has
 * been replaced meanwhile.
 */
#include "services/FirebaseAdMobManager.h"

#include "BuildSettings.h"
#include "common/GameConstants.h"
#include "core/Log.h"
#include "core/MainQueue.h"
#include "scene/Director.h"
#include "services/AdUnits.h"

// Set by the show methods and cleared when the hidden state is dispatched. While one is set, the
// matching init method returns at once and update() does not mark that ad available.
bool interstitialAdShown = false;
bool rewardedVideoAdShown = false;

namespace {

void dispatch(const char* name) { engine::Director::instance().events().dispatchCustom(name); }

void logFailure(const char* what, const services::Outcome& outcome) {
  engine::log::printf("%s", what);
  // An outcome that never finished carries no code of its own.
  int code = outcome.finished ? outcome.error : -1;
  std::string message = outcome.finished ? outcome.message : "";
  engine::log::printf("ERROR: Action failed with error code %d and message \"%s\".", code, message.c_str());
}

// A null task, from an ad that has not started the operation yet, counts as neither well nor badly
// finished.
bool finishedWell(const services::TaskPtr& task) { return task && task->outcome().succeeded(); }
bool finishedBadly(const services::TaskPtr& task) {
  if (!task) return false;
  // One copy of the outcome is taken so that both tests below look at the same answer. A pending
  // task is not a failure.
  auto outcome = task->outcome();
  return outcome.finished && outcome.error != 0;
}

}  // namespace

void LoggingInterstitialAdListener::OnPresentationStateChanged(services::InterstitialAd*, int state) {
  // The manager pointer is copied out because the queued step may run after destroy() has freed
  // this listener; the manager itself lives to the end of the process.
  auto* manager = manager_;
  engine::runOnMainThread([manager, state] {
    engine::log::printf("InterstitialAd PresentationState has changed to %d.", state);
    manager->dispatchAdmodIntertialEvent(state);
  });
}

void LoggingRewardedVideoListener::OnPresentationStateChanged(services::InterstitialAd*, int state) {
  auto* manager = manager_;
  engine::runOnMainThread([manager, state] {
    engine::log::printf("RewardedVideo PresentationState has changed to %d.", state);
    manager->dispatchAdmodRewardedVideoEvent(state);
  });
}

FirebaseAdMobManager* FirebaseAdMobManager::getInstance() {
  // Held to the end of the process and never destroyed, as the engine may be gone by then.
  static auto* holder = new engine::Ptr<FirebaseAdMobManager>(new FirebaseAdMobManager());
  return holder->get();
}

bool FirebaseAdMobManager::init(bool withRewarded) {
  initInterstitial();
  withRewardedVideo = withRewarded;
  if (withRewardedVideo) initRewardedVideo();
  // True says nothing about the ads: creation may have failed, and set-up and loading report back
  // later.
  return true;
}

void FirebaseAdMobManager::handToMainThread(uint64_t generation, std::function<void()> step) {
  engine::runOnMainThread([this, generation, step = std::move(step)] {
    // Compared when the step runs, not when it is queued, so a replacement made in between is
    // noticed and the counter is read on the main thread only.
    if (generation == interstitialGeneration) step();
  });
}

// Built afresh for every load and shared by both kinds of ad. Apart from the test devices, which
// come from the build's setting, the values are constants; none is taken from the player.
services::AdRequest FirebaseAdMobManager::createAdRequest() const {
  services::AdRequest request;
  request.keywords = {"Kids", "Game", "Fun", "Education", "Top"};
  request.extras = {{"the_name_of_an_extra", "the_value_for_that_extra"}};
  request.birthdayDay = 10;
  request.birthdayMonth = 11;
  request.birthdayYear = 1986;
  request.gender = services::AdRequest::Gender::Unknown;
  request.childDirected = true;
  request.testDevices = services::adTestDevices();
  return request;
}

void FirebaseAdMobManager::initInterstitial() {
  // One ad at a time: no new set-up while one is under way or loaded, nor while an ad is on
  // screen. To renew the ad, isInitInterstitial must be cleared first, as update() does.
  if (isInitInterstitial || interstitialAdShown) return;
  if (!interstitialListener) interstitialListener = std::make_unique<LoggingInterstitialAdListener>(this);
  interstitialAdShown = false;
  deleteInterstitial();
  interstitialAd = services::platform().createInterstitialAd();
  // The flag is still false here, so a later call can try again.
  if (!interstitialAd) return;
  // The first ad gets generation 1. Replacing it raises the counter to 2 in deleteInterstitial()
  // and to 3 here, so a late answer carrying 1 no longer matches.
  uint64_t generation = ++interstitialGeneration;
  logMessage("Initializing the interstitial ad.");
  auto task = interstitialAd->setUp(services::platform().adParent(), kInterstitialAdUnit);
  // Set before the callback is attached, so that a failure clears the flag after this line and not
  // before it.
  isInitInterstitial = true;
  task->whenFinished([this, generation](const services::Outcome& outcome) {
    // The outcome is captured by copy, since the queued step can run after the callback's
    // reference has ended.
    handToMainThread(generation, [this, outcome] {
      if (outcome.succeeded())
        loadInterstitial();
      else
        isInitInterstitial = false;
    });
  });
}

void FirebaseAdMobManager::loadInterstitial() {
  if (!interstitialAd) return;
  interstitialAd->setListener(interstitialListener.get());
  logMessage("Loading the interstitial ad.");
  auto task = interstitialAd->load(createAdRequest());
  // Loading continues with the same ad, so it takes the current generation without raising it.
  uint64_t generation = interstitialGeneration;
  task->whenFinished([this, generation](const services::Outcome& outcome) {
    handToMainThread(generation, [this, outcome] {
      if (outcome.succeeded()) {
        logMessage("Loading the interstitial ad completed successfully.");
      } else {
        logFailure("Loading the interstitial ad failed.", outcome);
        // Lets the next initInterstitial() through; no retry starts from here.
        isInitInterstitial = false;
      }
    });
  });
}

void FirebaseAdMobManager::update(float) {
  if (interstitialAd && finishedWell(interstitialAd->lastSetUp())) {
    // Must come before the renewal below: once the hidden event has cleared interstitialAdShown,
    // this line sets the available flag again for the used ad, and the renewal then takes it back.
    if (finishedWell(interstitialAd->lastLoad()) && !interstitialAdShown) interstitialAvailable = true;
    auto shown = interstitialAd->lastShow();
    // A used ad is replaced only when its show task has finished and it is hidden. If
    // interstitialAdShown is still set, initInterstitial() returns early, the old ad stays, and
    // the next frame tries again.
    if (shown && shown->finished() && interstitialAd->presentationState() == services::InterstitialAd::kHidden) {
      logMessage("Reinitializing the interstitial ad.");
      isInitInterstitial = false;
      interstitialAvailable = false;
      initInterstitial();
    } else if (finishedBadly(interstitialAd->lastLoad())) {
      isInitInterstitial = false;
    }
  }
  // Unlike the interstitial, this branch also needs its init flag, so after a failed load it rests
  // until the flag is set again.
  if (withRewardedVideo && isInitRewardedVideo && rewardedVideoAd && finishedWell(rewardedVideoAd->lastSetUp())) {
    if (finishedWell(rewardedVideoAd->lastLoad()) && !rewardedVideoAdShown) rewardedVideoAvailable = true;
    auto shown = rewardedVideoAd->lastShow();
    if (shown && shown->finished() && rewardedVideoAd->presentationState() == services::InterstitialAd::kHidden) {
      logMessage("Reinitializing the rewarded video.");
      isInitRewardedVideo = false;
      rewardedVideoAvailable = false;
      initRewardedVideo();
    } else if (finishedBadly(rewardedVideoAd->lastLoad())) {
      isInitRewardedVideo = false;
    }
  }
}

// Without an available ad, state 0 goes straight to the event method, as no listener will report
// anything.
void FirebaseAdMobManager::showInterstitial() {
  if (interstitialAvailable && interstitialAd) {
    interstitialAd->show();
    interstitialAdShown = true;
  } else {
    dispatchAdmodIntertialEvent(0);
  }
}

void FirebaseAdMobManager::deleteInterstitial() {
  if (!interstitialAd) return;
  // Detached before the release, because the ad is held by a shared pointer and another holder
  // could keep it alive and reporting.
  interstitialAd->setListener(nullptr);
  interstitialAd.reset();
  // Whatever the old advertisement still has on its way is dropped when it arrives.
  ++interstitialGeneration;
  interstitialAvailable = false;
}

// Any state but hidden asks for the sound to be turned off, which can happen more than once in a
// single showing. Only the hidden state ends it.
void FirebaseAdMobManager::dispatchAdmodIntertialEvent(int state) {
  if (state != services::InterstitialAd::kHidden) {
    dispatchAdmodTurnOffSound();
    return;
  }
  // Cleared before the event goes out, so a handler that calls initInterstitial() is not stopped
  // by this flag.
  interstitialAdShown = false;
  dispatch(ADMOB_INTERSTIAL_EVENT);
}

void FirebaseAdMobManager::dispatchAdmodTurnOffSound() { dispatch(ADMOB_TURN_OFF_SOUND); }

void FirebaseAdMobManager::initRewardedVideo() {
  if (isInitRewardedVideo || rewardedVideoAdShown) return;
  if (!rewardedVideoListener) rewardedVideoListener = std::make_unique<LoggingRewardedVideoListener>(this);
  rewardedVideoAdShown = false;
  // The old ad loses its listener first; the assignment below then drops the manager's hold on it.
  if (rewardedVideoAd) rewardedVideoAd->setListener(nullptr);
  rewardedVideoAd = services::platform().createInterstitialAd();
  if (!rewardedVideoAd) return;
  uint64_t generation = ++rewardedGeneration;
  logMessage("Initializing the rewarded video.");
  auto task = rewardedVideoAd->setUp(services::platform().adParent(), kRewardedVideoAdUnit);
  isInitRewardedVideo = true;
  task->whenFinished([this, generation](const services::Outcome& outcome) {
    engine::runOnMainThread([this, generation, outcome] {
      // The same test as in handToMainThread(), written out because that method compares with the
      // interstitial's counter.
      if (generation != rewardedGeneration) return;
      if (outcome.succeeded())
        loadRewardedVideo();
      else
        isInitRewardedVideo = false;
    });
  });
}

void FirebaseAdMobManager::loadRewardedVideo() {
  if (!rewardedVideoAd) return;
  // Attached only after set-up has succeeded, so the listener hears nothing from an ad that is
  // still being set up.
  rewardedVideoAd->setListener(rewardedVideoListener.get());
  logMessage("Loading the rewarded video.");
  auto task = rewardedVideoAd->load(createAdRequest());
  uint64_t generation = rewardedGeneration;
  task->whenFinished([this, generation](const services::Outcome& outcome) {
    engine::runOnMainThread([this, generation, outcome] {
      if (generation != rewardedGeneration) return;
      if (outcome.succeeded()) {
        logMessage("Loading the rewarded video completed successfully.");
      } else {
        logFailure("Loading the rewarded video failed.", outcome);
        isInitRewardedVideo = false;
      }
    });
  });
}

void FirebaseAdMobManager::showRewardedVideo() {
  if (rewardedVideoAvailable && rewardedVideoAd) {
    rewardedVideoAd->show();
    rewardedVideoAdShown = true;
  } else {
    dispatchAdmodRewardedVideoEvent(0);
  }
}

void FirebaseAdMobManager::dispatchAdmodRewardedVideoEvent(int state) {
  if (state != services::InterstitialAd::kHidden) {
    dispatchAdmodTurnOffSound();
    return;
  }
  rewardedVideoAdShown = false;
  dispatch(ADMOB_REWARDED_VIDEO_EVENT);
}

void FirebaseAdMobManager::showBanner(bool, int) {}

// The text is passed as an argument and not as the format, so a percent sign in it is printed as
// it stands.
void FirebaseAdMobManager::logMessage(const std::string& text) { engine::log::printf("%s", text.c_str()); }

// Both ads are let go before their listeners are freed, so neither is left pointing at a dead one.
// Raising the generation drops rewarded-video steps still queued, and the cleared init flags allow
// a new init() afterwards.
void FirebaseAdMobManager::destroy() {
  deleteInterstitial();
  if (rewardedVideoAd) rewardedVideoAd->setListener(nullptr);
  rewardedVideoAd.reset();
  ++rewardedGeneration;
  interstitialListener.reset();
  rewardedVideoListener.reset();
  isInitInterstitial = false;
  isInitRewardedVideo = false;
  interstitialAvailable = false;
  rewardedVideoAvailable = false;
}
