/*
 * Checks that analytics calls reach the host only while collection is on, and that a fetched
 * remote flag ends up in the key-value store. The analytics tests read what the recording host
 * received. The remote config tests start a fetch, then run frames until the manager no longer
 * reports it pending, and only then look at the store. One test installs no services at all and
 * expects the calls to fail without harm.
 */
#include "ServicesFixture.h"
#include "services/FirebaseAnalyticsManager.h"
#include "services/RemoteConfigManager.h"
#include "services/Services.h"

namespace services_test {
namespace {

using AnalyticsTest = ServicesTest;

TEST_F(AnalyticsTest, CollectionIsSwitchedOnOnceAndScreensAndEventsReachTheHost) {
  auto* analytics = FirebaseAnalyticsManager::getInstance();
  // Ten scenes initialise analytics, but collection may be switched on only once.
  for (int scene = 0; scene < 10; ++scene) analytics->init();
  EXPECT_EQ(platform::OfflineAnalytics::switches(), 1);
  EXPECT_TRUE(platform::OfflineAnalytics::collecting());

  analytics->setCurrentScreen("HomeScreen", "HomeScreen");
  analytics->setLogEvent("moreGameAND", "moregame", "org.example.other");
  EXPECT_EQ(host.screens, (std::vector<std::vector<std::string>>{{"HomeScreen", "HomeScreen"}}));
  EXPECT_EQ(host.events, (std::vector<std::vector<std::string>>{{"moreGameAND", "moregame", "org.example.other"}}));
}

TEST_F(AnalyticsTest, NothingIsReportedWhileCollectionIsOff) {
  // Collection is switched off at the service itself, below the manager, and the screen must still
  // not get through.
  services::platform().analytics().setCollectionEnabled(false);
  FirebaseAnalyticsManager::getInstance()->setCurrentScreen("TowerScene", "TowerScene");
  EXPECT_TRUE(host.screens.empty());
}

TEST_F(AnalyticsTest, WithoutServicesEveryCallFailsQuietly) {
  services::install(nullptr);
  EXPECT_FALSE(services::start());
  EXPECT_EQ(services::platform().createInterstitialAd(), nullptr);
  FirebaseAnalyticsManager::getInstance()->setCurrentScreen("HomeScreen", "HomeScreen");
  EXPECT_TRUE(host.screens.empty());
  // Even without services a fetch returns a task, already finished, so code that waits for it does
  // not hang.
  EXPECT_TRUE(services::platform().remoteConfig().fetch()->finished());
}

class RemoteConfigTest : public ServicesTest {
 protected:
  bool framesUntilApplied() {
    auto* config = RemoteConfigManager::getInstance();
    // The pending state ends for a failed fetch too, so this serves both tests; false means it
    // never ended.
    return pumpUntil([config] { return !config->isFetchPending(); }, [config] { config->update(1.f / 60); });
  }
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
};

TEST_F(RemoteConfigTest, TheFetchedFlagIsStoredOnceTheFetchHasFinished) {
  auto& config = services::platform().remoteConfig();
  EXPECT_FALSE(config.getBoolean("isValid"));  // the default before any fetch
  EXPECT_FALSE(config.activateFetched());

  // The remote value is text; it arrives in the store as a boolean under another key.
  platform::OfflineRemoteConfig::setRemoteValue("isValid", "true");
  RemoteConfigManager::getInstance()->initRemoteConfig();
  EXPECT_EQ(config.setting("developer_mode"), "1");
  EXPECT_TRUE(RemoteConfigManager::getInstance()->isFetchPending());
  ASSERT_TRUE(framesUntilApplied());
  EXPECT_TRUE(store.getBool("GMIsValid"));
  // The status reads 1 after a successful fetch and 2 after a failed one, as the next test shows.
  EXPECT_EQ(config.fetchInfo().status, 1);
}

TEST_F(RemoteConfigTest, AFailedFetchLeavesTheStoredFlag) {
  // The flag starts as true because false is also what a missing or default value would give.
  store.setBool("GMIsValid", true);
  platform::OfflineRemoteConfig::failNextFetch(5);
  RemoteConfigManager::getInstance()->initRemoteConfig();
  ASSERT_TRUE(framesUntilApplied());
  EXPECT_TRUE(store.getBool("GMIsValid"));
  EXPECT_EQ(services::platform().remoteConfig().fetchInfo().status, 2);
}

}  // namespace
}  // namespace services_test
