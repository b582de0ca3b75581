/*
 * Runs the asset update against an HTTP server on the loopback interface and watches it from three
 * sides: the custom events it sends, the event codes in the log and the requests counted per path.
 * A typical test writes a local manifest, serves a remote one, starts the update and steps frames
 * until the outcome shows. Frames alternate with short real sleeps, because the downloads run on
 * threads of their own and not on stage time.
 */
#include <gmock/gmock.h>
#include <openssl/evp.h>

#include <chrono>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "Stage.h"
#include "app/ResourceManager.h"
#include "engine/net/Loopback.h"

using engine::AssetsUpdater;
using engine::Director;
using nlohmann::json;

namespace {

// Gives the digest as lower-case hex, two digits a byte, so MD5's 16 bytes become 32 characters.
// The manifests built below carry it in this form.
std::string md5(const std::string& bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &length, EVP_md5(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", out[i]);
  return hex;
}

}  // namespace

struct Extras : Stage {
  // Guards served and hits, which the server's handler uses on its own threads while the test
  // changes or reads them.
  std::mutex mutex;
  std::map<std::string, std::string> served;
  std::map<std::string, int> hits;
  std::vector<std::string> heard;  // the updater's custom events, with the progress value
  testing_net::LoopbackServer server;

  void SetUp() override {
    Stage::SetUp();
    server.server->Get(".*", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      // Counted before the lookup, so a request that ends in a 404 counts too. The retry test
      // depends on this.
      ++hits[request.path];
      auto found = served.find(request.path);
      if (found == served.end()) {
        response.status = 404;
        return;
      }
      response.set_content(found->second, "application/octet-stream");
    });
    // One request per connection: the server closes it after the answer instead of keeping it open
    // for another.
    server.server->set_keep_alive_max_count(1);
    server.start();
    auto& events = Director::instance().events();
    events.addCustomListener(ResourceManager::EVENT_FINISHED,
                             [this](engine::CustomEvent&) { heard.push_back("finished"); });
    events.addCustomListener(ResourceManager::EVENT_PROGRESS, [this](engine::CustomEvent& event) {
      // The cast drops the fraction, so 42.5 is recorded as "progress 42".
      heard.push_back("progress " + std::to_string(int(event.data.asFloat())));
    });
  }

  void serve(const std::string& path, const std::string& body) {
    std::lock_guard lock(mutex);
    served[path] = body;
  }
  // Looking up a path that was never requested adds it with a count of 0, so this writes to the
  // map and needs the lock even for a query.
  int hitsOf(const std::string& path) {
    std::lock_guard lock(mutex);
    return hits[path];
  }
  // The local manifest holds just a version and the address to ask, and the list of assets is in
  // the remote one. Equal versions mean there is nothing to fetch.
  void manifests(const std::string& localVersion, const std::string& remoteVersion, const json& assets) {
    std::ofstream(res / "project.manifest")
        << json{{"version", localVersion}, {"manifestUrl", server.url("/extras/project.manifest")}}.dump();
    serve("/extras/project.manifest", json{{"version", remoteVersion}, {"assets", assets}}.dump());
  }
  // Frames with a little real time between them, for the updater's threads.
  bool runUntil(const std::function<bool()>& done, double seconds = 20) {
    // The deadline is in real time, as the downloads are. On expiry the caller gets false, so its
    // assertion fails instead of the test hanging.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Goes on after the expected state was reached, by default for at least 100 times 2 ms, so that
  // an unwanted further retry has time to show itself.
  void settle(int frames = 100) {
    for (int i = 0; i < frames; ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  int logCount(const std::string& text) const {
    const std::string all = logged.str();
    int n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
    return n;
  }
};

TEST_F(Extras, AnUpToDateFolderFinishesAndLetsTheUpdaterGo) {
  manifests("3", "3", json::array());
  ResourceManager::getInstance()->updateAssets("project.manifest");
  EXPECT_TRUE(logHas("storage path = " + data.string() + "/Orbelu/ manifestPath=project.manifest"));
  ASSERT_TRUE(runUntil([&] { return !heard.empty(); }));
  EXPECT_THAT(heard, testing::ElementsAre("finished"));
  EXPECT_TRUE(logHas("event->getEventCode():4"));
  // The updater need not be gone at the very moment its finished event arrives, so a few frames
  // pass before the check.
  settle(3);
  EXPECT_EQ(ResourceManager::getInstance()->getAssetsUpdater(), nullptr);
}

TEST_F(Extras, NewFilesArriveInTheFolderWithProgressButNotForTheManifest) {
  const std::string list = "<plist><dict/></plist>";
  // Size and digest are taken from the very string served below. The path is relative: it is
  // requested under /extras/ and stored under the Orbelu folder.
  json assets = json::array({{{"path", "moreGame.plist"}, {"size", list.size()}, {"md5", md5(list)}}});
  manifests("1", "2", assets);
  serve("/extras/moreGame.plist", list);
  ResourceManager::getInstance()->updateAssets("project.manifest");
  ASSERT_TRUE(runUntil([&] { return !heard.empty() && heard.back() == "finished"; }));
  EXPECT_TRUE(std::filesystem::exists(data / "Orbelu" / "moreGame.plist"));
  EXPECT_THAT(heard, testing::Contains(testing::StartsWith("progress")));
  EXPECT_TRUE(logHas("event->getEventCode():8"));
}

TEST_F(Extras, ProgressOfTheVersionAndManifestFilesIsNotPassedOn) {
  ResourceManager* resources = ResourceManager::getInstance();
  // The events are fed in by hand, without a server. Of the four only the progress of a real asset
  // is passed on, and a failed asset raises no custom event here.
  resources->onUpdaterEvent({AssetsUpdater::kProgress, AssetsUpdater::kVersionFileId, 10, ""});
  resources->onUpdaterEvent({AssetsUpdater::kProgress, AssetsUpdater::kManifestFileId, 20, ""});
  resources->onUpdaterEvent({AssetsUpdater::kProgress, "icons/a.png", 42.5f, ""});
  resources->onUpdaterEvent({AssetsUpdater::kAssetFailed, "icons/a.png", 0, "HTTP status 404"});
  EXPECT_THAT(heard, testing::ElementsAre("progress 42"));
  EXPECT_TRUE(logHas("42.50 Percent"));
  EXPECT_EQ(logCount("Percent"), 1);
}

TEST_F(Extras, AFailingUpdateIsRetriedFourTimesAndALaterFailureStartsANewSeries) {
  // The listed file is never served, so each attempt ends in a 404 and code 9. One attempt and
  // four retries make 5.
  manifests("1", "2", json::array({{{"path", "absent.txt"}, {"size", 3}, {"md5", md5("abc")}}}));
  ResourceManager::getInstance()->updateAssets("project.manifest");
  ASSERT_TRUE(runUntil([&] { return logCount("event->getEventCode():9") == 5; }));
  settle();
  EXPECT_EQ(logCount("event->getEventCode():9"), 5);
  EXPECT_EQ(hitsOf("/extras/absent.txt"), 5);
  EXPECT_TRUE(heard.empty());

  // The count began again after the fifth: the next failure is retried.
  ResourceManager::getInstance()->updateAssets("project.manifest");
  // Five from the first series and five from this one. Had the count not started again, the total
  // would stop at 6.
  ASSERT_TRUE(runUntil([&] { return logCount("event->getEventCode():9") == 10; }));
  settle();
  EXPECT_EQ(hitsOf("/extras/absent.txt"), 10);
}

// No manifest is written to the resource folder here, so the update is dropped before it raises an
// event or sends a request.
TEST_F(Extras, WithoutALocalManifestNothingStarts) {
  ResourceManager::getInstance()->updateAssets("project.manifest");
  EXPECT_TRUE(logHas("Fail to update assets, step skipped."));
  settle(20);
  EXPECT_EQ(logCount("event->getEventCode()"), 0);
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(hitsOf("/extras/project.manifest"), 0);
}
