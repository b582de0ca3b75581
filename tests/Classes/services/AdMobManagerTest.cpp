/*
 * Drives the interstitial manager through set-up, load, show and failure against the offline
 * services, with the test's own thread as the main thread. The service answers on another thread,
 * and its results reach the manager through steps in the main queue and through the per-frame
 * update. Tests that want a result delivered run both with framesUntil; tests about ordering wait
 * or pump without the update, so that they can look at the state in between. Events the manager
 * sends are gathered in order in one list.
 */
#include <thread>

#include "ServicesFixture.h"
#include "services/AdUnits.h"
#include "services/FirebaseAdMobManager.h"

namespace services_test {
namespace {

class AdMobManagerTest : public ServicesTest {
 protected:
  void SetUp() override {
    ServicesTest::SetUp();
    // The listeners capture this fixture, so they must be gone before it is destroyed.
    for (auto name : {"admobInterstialEvent", "admobTurnOffSound", "admobRewardedVideoEvent"})
      engine::Director::instance().events().addCustomListener(
          name, [this](engine::CustomEvent& event) { heard.push_back(event.name); });
  }
  void TearDown() override {
    // The director outlives the fixture; a listener left behind would write into a destroyed list.
    for (auto name : {"admobInterstialEvent", "admobTurnOffSound", "admobRewardedVideoEvent"})
      engine::Director::instance().events().removeCustomListeners(name);
    ServicesTest::TearDown();
  }
  // Frames of the game: the main queue, then the manager's per-frame step, as the game manager calls it.
  bool framesUntil(const std::function<bool()>& done) {
    return pumpUntil(done, [this] { ads->update(1.f / 60); });
  }

  FirebaseAdMobManager* ads = FirebaseAdMobManager::getInstance();
  std::vector<std::string> heard;
};

TEST_F(AdMobManagerTest, SetsUpAndLoadsOneAdvertisementThatStaysAvailable) {
  // Scenes call init again and again; the repeats must succeed without creating a second
  // advertisement.
  for (int scene = 0; scene < 10; ++scene) EXPECT_TRUE(ads->init(false));
  EXPECT_EQ(platform::OfflineAds::created(), 1);
  EXPECT_TRUE(ads->isInitInterstitialSet());
  // Set-up has begun but no frame has run, so nothing can be available yet.
  EXPECT_FALSE(ads->getInterstitalAvailable());
  EXPECT_EQ(platform::OfflineAds::lastAdUnit(), "example-interstitial");

  ASSERT_TRUE(framesUntil([this] { return ads->getInterstitalAvailable(); }));
  // A default thread id would mean that nobody has answered; the next line rules out the test's
  // own thread.
  EXPECT_NE(platform::OfflineAds::answerThread(), std::thread::id());
  EXPECT_NE(platform::OfflineAds::answerThread(), std::this_thread::get_id());

  for (int frame = 0; frame < 5; ++frame) ads->update(1.f / 60);
  for (int scene = 0; scene < 3; ++scene) ads->init(false);
  EXPECT_TRUE(ads->getInterstitalAvailable());
  EXPECT_EQ(platform::OfflineAds::created(), 1);
  EXPECT_TRUE(heard.empty());
}

// The answer comes on the service's thread; the manager's flag changes only when the main thread runs the step.
TEST_F(AdMobManagerTest, AFailedSetUpIsHandedToTheMainThreadAndTheNextSceneStartsOver) {
  platform::OfflineAds::failNextSetUp(7);
  ads->init(false);
  auto* first = ads->currentInterstitial();
  // This waits without draining, so the failure is known to the service while the manager's flag
  // still stands.
  ASSERT_TRUE(waitFor([first] { return first->lastSetUp()->finished(); }));
  EXPECT_EQ(first->lastSetUp()->outcome().error, 7);
  EXPECT_TRUE(ads->isInitInterstitialSet());

  engine::MainQueue::instance().drain();
  EXPECT_FALSE(ads->isInitInterstitialSet());
  // After a failed set-up no load may have been started.
  EXPECT_EQ(first->lastLoad(), nullptr);

  ads->init(false);
  EXPECT_EQ(platform::OfflineAds::created(), 2);
  EXPECT_NE(ads->currentInterstitial(), nullptr);
  ASSERT_TRUE(framesUntil([this] { return ads->getInterstitalAvailable(); }));
}

TEST_F(AdMobManagerTest, AFailedLoadLeavesNothingAvailableAndIsTriedAgain) {
  platform::OfflineAds::failNextLoad(3, "no fill");
  ads->init(false);
  // The flag falls on a failed load, yet the failed advertisement can still be reached to read its
  // outcome.
  ASSERT_TRUE(framesUntil([this] { return !ads->isInitInterstitialSet(); }));
  auto load = ads->currentInterstitial()->lastLoad()->outcome();
  EXPECT_EQ(load.error, 3);
  EXPECT_EQ(load.message, "no fill");
  for (int frame = 0; frame < 5; ++frame) ads->update(1.f / 60);
  EXPECT_FALSE(ads->getInterstitalAvailable());

  ads->init(false);
  EXPECT_EQ(platform::OfflineAds::created(), 2);
  ASSERT_TRUE(framesUntil([this] { return ads->getInterstitalAvailable(); }));
}

// The per-frame step may see a failed load before the failure's own step has run; the advertisement that
// replaces it must not be cleared by that late step.
TEST_F(AdMobManagerTest, ALateStepOfAReplacedAdvertisementIsDropped) {
  platform::OfflineAds::failNextLoad(3);
  ads->init(false);
  auto* first = ads->currentInterstitial();
  // No frame step is passed here, so update cannot notice the failure early. lastLoad is null
  // until the set-up's step has run, hence the check before it is used.
  ASSERT_TRUE(pumpUntil([first] { return first->lastLoad() && first->lastLoad()->finished(); }));
  // The load's failure step is now waiting in the main queue; the frame step sees the failure first.
  ads->update(1.f / 60);
  EXPECT_FALSE(ads->isInitInterstitialSet());
  ads->init(false);
  EXPECT_EQ(platform::OfflineAds::created(), 2);
  // This runs the first advertisement's failure step; the flag now belongs to the second and must
  // stay set.
  engine::MainQueue::instance().drain();
  EXPECT_TRUE(ads->isInitInterstitialSet());
  ASSERT_TRUE(framesUntil([this] { return ads->getInterstitalAvailable(); }));
  EXPECT_EQ(platform::OfflineAds::created(), 2);
}

TEST_F(AdMobManagerTest, ShowingWithNothingAvailableAnswersAtOnce) {
  ads->showInterstitial();
  EXPECT_EQ(heard, (std::vector<std::string>{"admobInterstialEvent"}));
}

TEST_F(AdMobManagerTest, AShownAdvertisementSilencesTheGameThenClosesAndANewOneIsLoaded) {
  ads->init(false);
  ASSERT_TRUE(framesUntil([this] { return ads->getInterstitalAvailable(); }));
  ads->showInterstitial();
  EXPECT_TRUE(interstitialAdShown);
  // Waiting for both events as well as availability makes sure that the replacement is meant, not
  // the advertisement just shown.
  ASSERT_TRUE(framesUntil([this] { return heard.size() == 2 && ads->getInterstitalAvailable(); }));
  EXPECT_EQ(heard, (std::vector<std::string>{"admobTurnOffSound", "admobInterstialEvent"}));
  EXPECT_FALSE(interstitialAdShown);
  EXPECT_EQ(platform::OfflineAds::created(), 2);
}

TEST_F(AdMobManagerTest, TheRequestAsksForChildDirectedTreatment) {
  auto request = ads->createAdRequest();
  EXPECT_EQ(request.keywords, (std::vector<std::string>{"Kids", "Game", "Fun", "Education", "Top"}));
  EXPECT_TRUE(request.childDirected);
  EXPECT_TRUE(request.testDevices.empty());  // none in a default build
  // The text is split at semicolons, trimmed, and blank pieces are dropped, so four pieces leave
  // two devices.
  EXPECT_EQ(services::adTestDevices(" a ; ;b;"), (std::vector<std::string>{"a", "b"}));
}

}  // namespace
}  // namespace services_test
