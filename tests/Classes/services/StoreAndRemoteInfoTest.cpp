/*
 * Covers the store links, the action kept behind the parent gate, the publisher and game
 * information fetched from a server, and the date rule. The fetching tests run a real HTTP server
 * on the loopback whose status and body they choose, send a request through the game manager, then
 * drain the main queue so that the reply is handled on the test's thread. Results are read from
 * the key-value store, the host record and the manager's loaded flags. A reply that failed must
 * leave the stored values alone and let the next call ask again.
 */
#include <atomic>
#include <ctime>
#include <fstream>
#include <mutex>
#include <sstream>

#include "BuildSettings.h"
#include "ServicesFixture.h"
#include "app/GameManager.h"
#include "core/Clock.h"
#include "engine/net/Loopback.h"
#include "services/StoreLinks.h"

namespace services_test {
namespace {

using services::MakerServer;

TEST(StoreLinks, KeysAndNamesFromTheNetworkAreEncodedAndAColonStays) {
  struct Case {
    const char* text;
    const char* encoded;
  };
  // Letters, digits and the marks . _ - ~ : pass unchanged; other bytes become % and two
  // upper-case hex digits. The accented letter is two UTF-8 bytes and so gives two groups. A
  // percent sign is encoded as well, so encoding a text twice would change it.
  for (auto c :
       {Case{"org.example.number", "org.example.number"}, Case{"pub:Example Publisher", "pub:Example%20Publisher"},
        Case{"a&b=c#d", "a%26b%3Dc%23d"}, Case{"x/y?z", "x%2Fy%3Fz"}, Case{"100%", "100%25"},
        Case{"\xC3\xA9t\xC3\xA9", "%C3%A9t%C3%A9"}, Case{"a_b-c~d", "a_b-c~d"}, Case{"", ""}})
    EXPECT_EQ(services::percentEncode(c.text), c.encoded) << c.text;
}

TEST(StoreLinks, ADefaultBuildNamesNoServer) {
  EXPECT_STREQ(settings::kServerAddress, "");
  // This address has no slash at its end, while the fixture below passes one that has; both must
  // lead to the same form of file address.
  MakerServer::setAddress("http://127.0.0.1:1/number");
  EXPECT_EQ(MakerServer::fileUrl("pubinfo.txt"), "http://127.0.0.1:1/number/pubinfo.txt");
  // Without an address there is no URL to build, and get reports false instead of sending.
  MakerServer::setAddress("");
  EXPECT_EQ(MakerServer::fileUrl("pubinfo.txt"), "");
  EXPECT_FALSE(MakerServer::get("pubinfo.txt", "GET test1", [](const engine::HttpResponse&) {}));
}

class StoreTest : public ServicesTest {
 protected:
  // Made after the settings have their folder.
  void SetUp() override {
    ServicesTest::SetUp();
    game = GameManager::getInstance();
  }
  GameManager* game = nullptr;
  engine::KeyValueStore& store = engine::KeyValueStore::instance();
};

TEST_F(StoreTest, StoreLinksOpenEncodedAndTheAppPageIsLogged) {
  store.setString("GMPlayPubKey", "pub:Example Publisher & Co");
  game->openMoreGame();
  // The app page adds an analytics event, the publisher search before it does not, so one event is
  // expected for two links.
  game->openAppOnStore("org.example.other game", "");
  EXPECT_EQ(host.urls, (std::vector<std::string>{"market://search?q=pub:Example%20Publisher%20%26%20Co",
                                                 "market://details?id=org.example.other%20game&reviewId=0"}));
  EXPECT_EQ(host.events,
            (std::vector<std::vector<std::string>>{{"moreGameAND", "moregame", "org.example.other game"}}));
}

TEST_F(StoreTest, TheGateRunsOnlyAStoredActionAndRepeatsIt) {
  // Nothing has been stored yet, so passing the gate must do nothing.
  game->runActionAfterParentGate();
  EXPECT_TRUE(host.urls.empty());
  EXPECT_TRUE(host.shares.empty());

  game->setActionAfterParentGate(OPEN_APP_ON_STORE, "org.example.other", "1234");
  game->runActionAfterParentGate();
  game->runActionAfterParentGate();
  // The parentheses make two copies of the link: the stored action stays in place after it has
  // run. The third argument, "1234", does not appear in the link.
  EXPECT_EQ(host.urls, (std::vector<std::string>(2, "market://details?id=org.example.other&reviewId=0")));
  EXPECT_EQ(host.events.size(), 2u);

  game->setActionAfterParentGate(SHARE_SOCIAL, "", "");
  game->runActionAfterParentGate();
  EXPECT_EQ(host.shares, (std::vector<std::vector<std::string>>{{"Share via", settings::kShareText}}));
}

// The maker's server on the loopback, answering each file with a status and a body the test sets.
class RemoteInfoTest : public StoreTest {
 protected:
  struct Answer {
    int status = 200;
    std::string body;
  };
  void SetUp() override {
    StoreTest::SetUp();
    for (auto file : {"pubinfo.txt", "number.plist"}) {
      // Handlers run on the server's threads while the test changes answers and reads counts,
      // hence the lock. The file name is a string literal, so the copied pointer stays valid.
      server.server->Get(std::string("/number/") + file, [this, file](const httplib::Request&, httplib::Response& res) {
        std::lock_guard lock(mutex);
        ++requests[file];
        res.status = answers[file].status;
        res.set_content(answers[file].body, "text/plain");
      });
    }
    server.server->Get("/probe",
                       [](const httplib::Request&, httplib::Response& res) { res.set_content("", "text/plain"); });
    // One request a connection, so the server stops at once at the end.
    server.server->set_keep_alive_max_count(1);
    // The routes are in place before the server starts, so no request can arrive ahead of them.
    server.start();
    MakerServer::setAddress(server.url("/number/"));
  }
  void answer(const std::string& file, int status, const std::string& body) {
    std::lock_guard lock(mutex);
    answers[file] = {status, body};
  }
  int requested(const std::string& file) {
    std::lock_guard lock(mutex);
    return requests[file];
  }
  // Sends through `send` and runs the reply on the main thread: the engine's client posts one step a reply to the
  // main queue, and nothing else in these tests posts any.
  void ask(const std::function<void()>& send) {
    send();
    // A failed assertion here leaves only this helper, not the test that called it.
    ASSERT_TRUE(waitFor([] { return !engine::MainQueue::instance().empty(); }));
    engine::MainQueue::instance().drain();
  }
  // A request of the test's own, so that what the game sent meanwhile has reached the server.
  void probe() {
    ask([this] { engine::HttpClient::instance().get(server.url("/probe"), [](const engine::HttpResponse&) {}); });
  }

  testing_net::LoopbackServer server;
  std::mutex mutex;
  std::map<std::string, Answer> answers;
  std::map<std::string, int> requests;
};

TEST_F(RemoteInfoTest, PublisherKeysNeedThreeFields) {
  struct Case {
    const char* body;
    const char* play;
    const char* appstore;
  };
  // Fields are parted by semicolons, the App Store key first and the Play key second.
  // "appKey;playKey;" counts as three fields because the empty one at the end counts; "one;two"
  // has two, so the old keys stay; a fourth field is ignored.
  for (auto c :
       {Case{"appKey;playKey;", "playKey", "appKey"}, Case{"one;two", "pub:old", "old"}, Case{"a;b;c;d", "b", "a"}}) {
    // The old keys are put back for each case, since the case before may have replaced them.
    store.setString("GMPlayPubKey", "pub:old");
    store.setString("GMAppstorePubKey", "old");
    answer("pubinfo.txt", 200, c.body);
    ask([&] {
      // The request is sent directly because getPubId stops asking after its first success, which
      // would leave the later cases without a reply.
      services::MakerServer::get("pubinfo.txt", "GET test1",
                                 [this](const engine::HttpResponse& r) { game->onPubInfoReply(r); });
    });
    EXPECT_EQ(store.getString("GMPlayPubKey"), c.play) << c.body;
    EXPECT_EQ(store.getString("GMAppstorePubKey"), c.appstore) << c.body;
    EXPECT_TRUE(game->isPubInfoLoaded());
  }
}

TEST_F(RemoteInfoTest, PublisherInfoIsAskedForUntilOneReplySucceeds) {
  store.setString("GMPlayPubKey", "pub:old");
  // The body is well formed, so only the status can be the reason why the keys stay.
  answer("pubinfo.txt", 404, "appKey;playKey;");
  ask([this] { game->getPubId(); });
  EXPECT_FALSE(game->isPubInfoLoaded());
  EXPECT_EQ(store.getString("GMPlayPubKey"), "pub:old");

  answer("pubinfo.txt", 200, "appKey;playKey;");
  ask([this] { game->getPubId(); });
  EXPECT_TRUE(game->isPubInfoLoaded());
  EXPECT_EQ(store.getString("GMPlayPubKey"), "playKey");
  EXPECT_EQ(requested("pubinfo.txt"), 2);

  game->getPubId();
  // A request that is not sent cannot be waited for; the probe's round trip gives a stray one time
  // to be counted.
  probe();
  EXPECT_EQ(requested("pubinfo.txt"), 2);
  game->openMoreGame();
  EXPECT_EQ(host.urls.back(), "market://search?q=playKey");
}

TEST_F(RemoteInfoTest, GameInfoIsSavedAndItsFlagStoredUntilOneReplySucceeds) {
  const std::string list = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>isValid</key><true/></dict></plist>
)";
  // Again a good body under a bad status: neither the flag nor the file may come from it.
  answer("number.plist", 500, list);
  ask([this] { game->getGameInfo(); });
  EXPECT_FALSE(game->isGameInfoLoaded());
  EXPECT_FALSE(store.getBool("GMIsValid"));
  EXPECT_FALSE(std::filesystem::exists(folder / "temp.plist"));

  answer("number.plist", 200, list);
  ask([this] { game->getGameInfo(); });
  EXPECT_TRUE(game->isGameInfoLoaded());
  EXPECT_TRUE(store.getBool("GMIsValid"));
  std::ifstream saved(folder / "temp.plist");
  std::stringstream text;
  text << saved.rdbuf();
  // The reply is saved unchanged in the writable folder, down to its last line break.
  EXPECT_EQ(text.str(), list);

  game->getGameInfo();
  probe();
  EXPECT_EQ(requested("number.plist"), 2);
}

TEST_F(RemoteInfoTest, AGameInfoThatIsNoListCountsAsNotValid) {
  store.setBool("GMIsValid", true);
  // The request itself succeeded, so the information counts as loaded and is not asked for again,
  // but the stored true is overwritten with false.
  answer("number.plist", 200, "<html>not a list</html>");
  ask([this] { game->getGameInfo(); });
  EXPECT_TRUE(game->isGameInfoLoaded());
  EXPECT_FALSE(store.getBool("GMIsValid"));
}

TEST_F(RemoteInfoTest, WithoutAnAddressNothingIsAskedFor) {
  // This undoes the address given in set-up; the probe uses the server's own address and still
  // gets through.
  MakerServer::setAddress("");
  game->getPubId();
  game->getGameInfo();
  probe();
  EXPECT_EQ(requested("pubinfo.txt") + requested("number.plist"), 0);
  EXPECT_FALSE(game->isPubInfoLoaded());
  EXPECT_FALSE(game->isGameInfoLoaded());
}

TEST_F(StoreTest, TheDateRuleOpensFromTheTwentyNinthOrFromJune) {
  struct Case {
    int year, month, day;
    bool valid;
  };
  // In 2019 a day from the 29th on or a month from June on is enough: 29 March passes by its day,
  // 1 June by its month, 28 May by neither. 1 January 2020 passes only because its year is later.
  for (auto c : {Case{2019, 3, 3, false}, Case{2019, 3, 29, true}, Case{2019, 6, 1, true}, Case{2019, 5, 28, false},
                 Case{2020, 1, 1, true}}) {
    std::tm date{};
    // std::tm counts years from 1900 and months from 0.
    date.tm_year = c.year - 1900;
    date.tm_mon = c.month - 1;
    date.tm_mday = c.day;
    // Noon, with daylight saving left for mktime to work out, keeps an hour's shift from moving
    // the date.
    date.tm_hour = 12;
    date.tm_isdst = -1;
    engine::Clock::instance().useVirtual(std::mktime(&date), 1);
    EXPECT_EQ(game->getIsValidate(), c.valid) << c.year << "-" << c.month << "-" << c.day;
  }
  store.setBool("GMIsValid", true);
  EXPECT_TRUE(game->getIsValidate());
}

}  // namespace
}  // namespace services_test
