/*
 * Runs the assets updater end to end against a loopback HTTP server, with a bundled manifest and a
 * storage folder under one temporary root. A test writes the local manifest, serves a remote
 * manifest with its files, starts an update and runs frames until a closing event has been
 * recorded. It then compares event codes, request counts and the files on disk. Handlers run on
 * the server's threads, so the maps they share with the test are guarded by the mutex, while
 * events are recorded on the test's own thread and need no lock.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "Loopback.h"
#include "core/Files.h"
#include "core/Log.h"
#include "net/AssetsUpdater.h"

using namespace engine;
using namespace testing_net;
namespace fs = std::filesystem;
using nlohmann::json;
using Event = AssetsUpdater::Event;

namespace {

// Gives lower-case hex with two digits per byte, so a byte of 10 becomes "0a" and not "a". An MD5
// digest has 32 characters and a SHA-256 digest 64.
std::string digest(const EVP_MD* kind, const std::string& bytes) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), out, &length, kind, nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", out[i]);
  return hex;
}

// A file that cannot be opened reads as an empty string, so comparing the result with non-empty
// text also proves that the file exists.
std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, so the file is flushed and closed by the end of the statement, before
// an updater can read it.
void put(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// The bundle folder plays the files shipped with the program, and the storage folder receives
// downloads. The root carries the process id, so test processes running side by side do not share
// files.
struct UpdaterTest : testing::Test {
  fs::path root = fs::temp_directory_path() / ("updater-" + std::to_string(::getpid()));
  fs::path bundle = root / "bundle";
  fs::path storage = root / "data" / "Orbelu";
  std::mutex mutex;
  std::map<std::string, std::string> served;  // by request path
  std::map<std::string, int> hits;
  std::vector<Event> events;
  std::vector<std::thread::id> threads;
  std::function<void(const Event&)> onEvent;
  std::map<std::string, httplib::Server::Handler> custom;  // handlers of their own, by path
  Gate started;
  std::atomic<bool> serverDone = false;
  LoopbackServer server;  // last, so it stops before what its handlers use is gone

  // Clears the root first, since a process id can come round again and an earlier run may have
  // left files behind. Only the bundle is made a search path here. The tests expect creating an
  // updater to make its storage folder take part in lookups too.
  void SetUp() override {
    fs::remove_all(root);
    fs::create_directories(bundle);
    Files::instance().setSearchPaths({bundle.string()});
    Files::instance().setWritablePath((root / "data").string());
    // One route catches every GET, so a test changes what is served by editing the maps and needs
    // no new routes. The path arrives decoded, which is why a name with a space is looked up as
    // plain text.
    server.server->Get(".*", [this](const httplib::Request& req, httplib::Response& res) {
      std::unique_lock lock(mutex);
      if (auto it = custom.find(req.path); it != custom.end()) {
        // The handler is copied and the mutex released before the call, so the handler may take
        // the mutex itself or block without holding up serve() and hitsOf().
        auto handler = it->second;
        lock.unlock();
        return handler(req, res);
      }
      // Requests that end in a 404 are counted as well, but those answered by a custom handler are
      // not.
      ++hits[req.path];
      auto it = served.find(req.path);
      if (it == served.end()) {
        res.status = 404;
        return;
      }
      res.set_content(it->second, "application/octet-stream");
    });
    server.start();
  }
  void TearDown() override { fs::remove_all(root); }

  void serve(const std::string& path, const std::string& body) {
    std::lock_guard lock(mutex);
    served[path] = body;
  }
  // Looking up a path that was never requested inserts a zero entry. A test that expects the whole
  // map to be empty must therefore read the map directly.
  int hitsOf(const std::string& path) {
    std::lock_guard lock(mutex);
    return hits[path];
  }
  // The address contains the server's port, so this must run after the server has started, and
  // before makeUpdater(), since the local manifest is read while the updater is being created.
  // Without a version address the updater has to fetch the full manifest to learn whether anything
  // changed.
  void bundleManifest(const std::string& version, bool withVersionFile = false) {
    json local{{"version", version}, {"manifestUrl", server.url("/extras/project.manifest")}};
    if (withVersionFile) local["versionUrl"] = server.url("/extras/version.manifest");
    put(bundle / "project.manifest", local.dump());
  }
  struct File {
    std::string path, body;
    const char* checksum = "md5";  // or "sha256"
    std::string listedBody = "";   // what the manifest describes, when not the body served
  };
  // Publishes the manifest, the version file and the bodies together. Size and checksum come from
  // the listed body, which lets a test serve content that contradicts its own manifest.
  void remoteManifest(const std::string& version, const std::vector<File>& files) {
    json assets = json::array();
    for (const auto& f : files) {
      // An empty listed body means "same as served", so a manifest that describes an empty file
      // while a non-empty one is served cannot be set up this way.
      const auto& listed = f.listedBody.empty() ? f.body : f.listedBody;
      auto kind = std::string(f.checksum) == "md5" ? EVP_md5() : EVP_sha256();
      assets.push_back({{"path", f.path}, {"size", listed.size()}, {f.checksum, digest(kind, listed)}});
      serve("/extras/" + f.path, f.body);
    }
    serve("/extras/project.manifest", json{{"version", version}, {"assets", assets}}.dump());
    serve("/extras/version.manifest", json{{"version", version}}.dump());
  }
  Ptr<AssetsUpdater> makeUpdater() {
    auto updater = make<AssetsUpdater>("project.manifest", storage.string() + "/");
    // The event is recorded before the test's handler is called, so the handler already finds it
    // as the last entry of events.
    updater->setListener([this](const Event& e) {
      events.push_back(e);
      threads.push_back(std::this_thread::get_id());
      // A copy, since a test's handler may replace itself.
      if (auto call = onEvent) call(e);
    });
    return updater;
  }
  // Runs frames until updates have ended `ends` times in all.
  bool runUntilEnded(int ends = 1) {
    // Counts the closing events afresh on each check. Clearing events therefore restarts the count
    // at zero, while a test that keeps them across a retry must ask for two endings.
    return pumpUntil([&] {
      int n = 0;
      for (const auto& e : events)
        n += e.code == 0 || e.code == 1 || e.code == 2 || e.code == 4 || e.code == 8 || e.code == 9;
      return n >= ends;
    });
  }
  // Progress events are left out, so an expected list need not say how many of them a download
  // produced.
  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& e : events)
      if (e.code != AssetsUpdater::kProgress) out.push_back(e.code);
    return out;
  }
  // Searches the whole root, not just the storage folder, for leftovers of unfinished downloads.
  // The existence check is needed because iterating over a missing folder throws.
  std::vector<std::string> partFiles() const {
    std::vector<std::string> out;
    if (fs::exists(root))
      for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().extension() == ".part") out.push_back(entry.path().string());
    return out;
  }
};

}  // namespace

TEST_F(UpdaterTest, AFreshUpdateBringsVerifiedFilesAndTheNextRunIsUpToDate) {
  bundleManifest("1", true);
  // The same name exists in the bundle, so the lookup further down proves that the downloaded copy
  // takes precedence over the bundled one.
  put(bundle / "moreGame.plist", "bundled copy");
  remoteManifest(
      "2", {{"moreGame.plist", "<plist><dict/></plist>"}, {"icons/game 1.png", std::string(3000, 'p'), "sha256"}});
  auto updater = makeUpdater();
  ASSERT_TRUE(updater->isLocalManifestLoaded());
  EXPECT_EQ(updater->localVersion(), "1");
  updater->update();
  ASSERT_TRUE(runUntilEnded());

  using U = AssetsUpdater;
  EXPECT_EQ(codes(), (std::vector<int>{U::kNewVersionFound, U::kAssetUpdated, U::kAssetUpdated, U::kUpdateFinished}));
  // Expects one entry per event, each equal to the id of this thread, so a single event delivered
  // from a worker thread fails the test.
  EXPECT_EQ(threads, std::vector<std::thread::id>(events.size(), std::this_thread::get_id()));
  std::vector<float> assetPercents;
  std::set<std::string> progressIds;
  for (const auto& e : events)
    if (e.code == U::kProgress) {
      progressIds.insert(e.assetId);
      // Progress of the version file and the manifest carries ids that start with '@'. Mixing
      // those percentages with the ones of the assets would break the check for rising values
      // below.
      if (e.assetId[0] != '@') assetPercents.push_back(e.percent);
    }
  EXPECT_TRUE(progressIds.count(U::kVersionFileId) && progressIds.count(U::kManifestFileId));
  ASSERT_FALSE(assetPercents.empty());
  // Equal neighbours count as sorted, so progress may stand still but must not fall back, and it
  // has to end at exactly 100.
  EXPECT_TRUE(std::is_sorted(assetPercents.begin(), assetPercents.end()));
  EXPECT_FLOAT_EQ(assetPercents.back(), 100.f);

  EXPECT_EQ(slurp(storage / "moreGame.plist"), "<plist><dict/></plist>");
  EXPECT_EQ(slurp(storage / "icons" / "game 1.png"), std::string(3000, 'p'));
  EXPECT_EQ(Files::instance().fullPath("moreGame.plist"), (storage / "moreGame.plist").string());
  EXPECT_EQ(Files::instance().fullPath("icons/game 1.png"), (storage / "icons" / "game 1.png").string());
  EXPECT_TRUE(partFiles().empty());
  auto saved = json::parse(slurp(storage / "project.manifest"));
  EXPECT_EQ(saved["version"], "2");
  // The served manifest has no manifestUrl, so the updater must carry the address over from the
  // local one. Without it, the next launch could not look for updates.
  EXPECT_EQ(saved["manifestUrl"], server.url("/extras/project.manifest"));
  EXPECT_EQ(updater->localVersion(), "2");

  // A later launch: the saved manifest wins over the bundled one, the version file says nothing changed, and the
  // listener drops its updater while the last event is being delivered.
  updater = makeUpdater();
  EXPECT_EQ(updater->localVersion(), "2");
  events.clear();
  onEvent = [&](const Event& e) {
    // This gives up the test's only pointer from inside the updater's own callback, so the updater
    // must stay valid until the listener has returned.
    if (e.code == U::kAlreadyUpToDate) updater = nullptr;
  };
  updater->update();
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(codes(), std::vector<int>{U::kAlreadyUpToDate});
  EXPECT_FALSE(updater);
  // Still 1 from the first run: the second run stopped after the version file.
  EXPECT_EQ(hitsOf("/extras/project.manifest"), 1);
  EXPECT_EQ(hitsOf("/extras/moreGame.plist"), 1);
  EXPECT_EQ(hitsOf("/extras/icons/game 1.png"), 1);
}

TEST_F(UpdaterTest, WithoutTheVersionFileUnchangedFilesAreNotFetchedAgain) {
  bundleManifest("7");
  remoteManifest("7", {{"a.txt", "alpha"}, {"b.txt", "beta"}});
  put(storage / "a.txt", "alpha");
  auto updater = makeUpdater();
  updater->update();
  ASSERT_TRUE(runUntilEnded());
  // Same version, but b.txt was not there yet.
  EXPECT_EQ(codes(), (std::vector<int>{AssetsUpdater::kAssetUpdated, AssetsUpdater::kUpdateFinished}));
  // The last event closes the update, so the one before it belongs to the single file that was
  // fetched.
  EXPECT_EQ(events[events.size() - 2].assetId, "b.txt");
  EXPECT_EQ(hitsOf("/extras/a.txt"), 0);
  events.clear();
  updater->update();
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(codes(), std::vector<int>{AssetsUpdater::kAlreadyUpToDate});
  EXPECT_EQ(hitsOf("/extras/b.txt"), 1);
}

// Covers three ways for a file to fail: wrong content, wrong size and an error from the server.
// The update must end as failed, keep the good file and the old list, and then complete by
// fetching only the three missing files.
TEST_F(UpdaterTest, FilesThatFailTheirCheckAreNotKeptAndOnlyTheyAreFetchedOnRetry) {
  bundleManifest("1");
  put(storage / "moreGame.plist", "the list of last time");
  // "tampered!" and "new list!" both have 9 bytes, so the size matches and only the MD5 can tell
  // them apart. For long.txt 18 bytes are served where 5 are listed.
  remoteManifest("2", {{"good.txt", "good"},
                       {"moreGame.plist", "tampered!", "md5", "new list!"},
                       {"long.txt", "longer than listed", "sha256", "short"}});
  serve("/extras/absent.txt", "");
  {
    // Listed, but the server has no such file.
    auto manifest = json::parse(served["/extras/project.manifest"]);
    manifest["assets"].push_back({{"path", "absent.txt"}, {"size", 3}, {"md5", digest(EVP_md5(), "abc")}});
    serve("/extras/project.manifest", manifest.dump());
    // Locked only now, because serve() takes the same mutex, and locking it twice on one thread
    // would deadlock.
    std::lock_guard lock(mutex);
    served.erase("/extras/absent.txt");
  }
  std::vector<std::string> failedFirst;
  Ptr<AssetsUpdater> updater = makeUpdater();
  // As the game does: on a failed update, fix nothing but ask again from inside the listener.
  onEvent = [&](const Event& e) {
    if (e.code == AssetsUpdater::kAssetFailed) failedFirst.push_back(e.assetId + ": " + e.message);
    if (e.code != AssetsUpdater::kUpdateFailed) return;
    // The old list must survive a bad download, which means that new content may replace it only
    // after passing its check.
    EXPECT_EQ(slurp(storage / "moreGame.plist"), "the list of last time");
    EXPECT_FALSE(fs::exists(storage / "long.txt"));
    EXPECT_FALSE(fs::exists(storage / "absent.txt"));
    EXPECT_FALSE(fs::exists(storage / "project.manifest"));  // not saved while files are missing
    serve("/extras/moreGame.plist", "new list!");
    serve("/extras/long.txt", "short");
    serve("/extras/absent.txt", "abc");
    // Clearing the handler while it runs is possible because the listener calls a copy of it. The
    // events of the retry are then only recorded.
    onEvent = nullptr;
    updater->downloadFailedAssets();
  };
  updater->update();
  // The first ending is the failed update and the second is the finished retry.
  ASSERT_TRUE(runUntilEnded(2));

  using U = AssetsUpdater;
  EXPECT_EQ(codes(), (std::vector<int>{U::kNewVersionFound, U::kAssetUpdated, U::kAssetFailed, U::kAssetFailed,
                                       U::kAssetFailed, U::kUpdateFailed, U::kAssetUpdated, U::kAssetUpdated,
                                       U::kAssetUpdated, U::kUpdateFinished}));
  ASSERT_EQ(failedFirst.size(), 3u);
  // Failures are expected in manifest order, which is why they can be checked by index.
  EXPECT_NE(failedFirst[0].find("moreGame.plist: md5 checksum mismatch"), std::string::npos) << failedFirst[0];
  EXPECT_NE(failedFirst[1].find("long.txt:"), std::string::npos) << failedFirst[1];
  EXPECT_NE(failedFirst[2].find("absent.txt: HTTP status 404"), std::string::npos) << failedFirst[2];
  // One request in all, so the retry did not fetch the file that had already passed.
  EXPECT_EQ(hitsOf("/extras/good.txt"), 1);
  EXPECT_EQ(slurp(storage / "moreGame.plist"), "new list!");
  EXPECT_EQ(slurp(storage / "long.txt"), "short");
  EXPECT_EQ(json::parse(slurp(storage / "project.manifest"))["version"], "2");
  EXPECT_TRUE(partFiles().empty());
}

// Each manifest pairs a valid file with one bad path. A single bad entry must void the whole
// manifest before any download begins, so even the valid file is never requested.
TEST_F(UpdaterTest, AManifestWithAPathOutsideTheFolderIsRefusedWhole) {
  bundleManifest("1");
  auto outside = fs::temp_directory_path() / ("escape-" + std::to_string(::getpid()) + ".txt");
  // The list mixes steps to the parent folder, an absolute path, backslashes, "." and empty
  // segments, an empty path, and the name under which the updater saves its own manifest, which an
  // asset would overwrite.
  const std::string paths[] = {"../escape.txt",  "../../escape.txt",      "icons/../../escape.txt",
                               outside.string(), "a\\..\\..\\escape.txt", "./escape.txt",
                               "icons//a.txt",   "project.manifest",      ""};
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    events.clear();
    json assets = json::array({{{"path", "good.txt"}, {"size", 4}, {"md5", digest(EVP_md5(), "good")}},
                               {{"path", path}, {"size", 4}, {"md5", digest(EVP_md5(), "evil")}}});
    serve("/extras/project.manifest", json{{"version", "2"}, {"assets", assets}}.dump());
    serve("/extras/good.txt", "good");
    auto updater = makeUpdater();
    updater->update();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(codes(), std::vector<int>{AssetsUpdater::kManifestInvalid});
    EXPECT_NE(events.back().message.find("refused asset path"), std::string::npos) << events.back().message;
  }
  EXPECT_EQ(hitsOf("/extras/good.txt"), 0);
  // This throws if the folder does not exist, so it also relies on the updater having created its
  // storage.
  EXPECT_TRUE(fs::is_empty(storage));
  EXPECT_FALSE(fs::exists(outside));
  // Storage is root/data/Orbelu, so "../../escape.txt" would land here, while "../escape.txt" and
  // "icons/../../escape.txt" would land in root/data, which is checked next.
  EXPECT_FALSE(fs::exists(root / "escape.txt"));
  EXPECT_FALSE(fs::exists(root / "data" / "escape.txt"));
}

TEST_F(UpdaterTest, AServerThatIsDownFailsTheManifestAndTheOldFilesStayInUse) {
  // A port that was free a moment ago and that nothing listens on.
  int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port is left at zero, which makes bind() choose a free one. getsockname() then tells which
  // it was, and closing the socket leaves nobody listening there.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  ASSERT_EQ(::bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(socket);
  // The socket address holds the port in network byte order, so it has to be converted before it
  // goes into a URL.
  int closedPort = ntohs(address.sin_port);
  put(bundle / "project.manifest",
      json{{"version", "1"}, {"manifestUrl", "http://127.0.0.1:" + std::to_string(closedPort) + "/m"}}.dump());
  put(storage / "moreGame.plist", "from last time");
  auto updater = makeUpdater();
  updater->update();
  ASSERT_TRUE(runUntilEnded());
  EXPECT_EQ(codes(), std::vector<int>{AssetsUpdater::kManifestDownloadFailed});
  EXPECT_FALSE(events.back().message.empty());
  // A file from an earlier run is still found through the storage folder, although this update
  // never got a manifest.
  EXPECT_EQ(Files::instance().fullPath("moreGame.plist"), (storage / "moreGame.plist").string());
  EXPECT_EQ(slurp(storage / "moreGame.plist"), "from last time");
}

// A missing, empty, unparsable or wrongly addressed manifest must all end the same way: reported
// once as missing, not loaded, and answered by a single event without any request.
TEST_F(UpdaterTest, WithoutAUsableLocalManifestNothingStarts) {
  struct Case {
    const char* name;
    const char* text;  // nullptr: no file
  };
  const Case cases[] = {{"absent", nullptr},
                        {"empty", ""},
                        {"garbage", "{not json"},
                        {"a file address", R"({"version": "1", "manifestUrl": "file:///etc/passwd"})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(bundle / "project.manifest");
    if (c.text) put(bundle / "project.manifest", c.text);
    std::vector<std::string> missing;
    // Set before the updater is created, because the report comes during creation. It is removed
    // right afterwards, since it refers to a vector that lives only for this round of the loop.
    log::setMissingObserver([&](const std::string& name) { missing.push_back(name); });
    events.clear();
    auto updater = makeUpdater();
    log::setMissingObserver(nullptr);
    EXPECT_EQ(missing, std::vector<std::string>{"project.manifest"});
    EXPECT_FALSE(updater->isLocalManifestLoaded());
    updater->update();
    ASSERT_TRUE(runUntilEnded());
    EXPECT_EQ(codes(), std::vector<int>{AssetsUpdater::kNoLocalManifest});
  }
  std::lock_guard lock(mutex);
  // Reads the map directly under the lock. hitsOf() would add an entry and spoil the check.
  EXPECT_TRUE(hits.empty());
}

// A readable manifest without an address, or with an empty one, is a valid way to turn updates
// off. Unlike an unusable manifest it counts as loaded, is not reported as missing and produces no
// event.
TEST_F(UpdaterTest, AManifestWithNoAddressSwitchesUpdatesOffQuietly) {
  for (const char* text : {R"({"version": "1"})", R"({"version": "1", "manifestUrl": ""})"}) {
    SCOPED_TRACE(text);
    put(bundle / "project.manifest", text);
    std::vector<std::string> missing;
    log::setMissingObserver([&](const std::string& name) { missing.push_back(name); });
    events.clear();
    auto updater = makeUpdater();
    EXPECT_TRUE(updater->isLocalManifestLoaded());
    EXPECT_TRUE(updater->updatesSwitchedOff());
    updater->update();
    // No closing event will come, so there is nothing to wait for. Several drains give a stray
    // event the chance to show up.
    for (int i = 0; i < 10; ++i) MainQueue::instance().drain();
    log::setMissingObserver(nullptr);
    EXPECT_TRUE(missing.empty());
    EXPECT_TRUE(codes().empty());
  }
  std::lock_guard lock(mutex);
  EXPECT_TRUE(hits.empty());
}

TEST_F(UpdaterTest, DroppingTheUpdaterAbortsItsDownloadAtOnce) {
  bundleManifest("1");
  remoteManifest("2", {{"big.bin", std::string(100000, 'b')}});
  // The server is already running and its handlers read this map, so adding to it needs the mutex.
  std::unique_lock lock(mutex);
  custom["/extras/big.bin"] = [this](const httplib::Request&, httplib::Response& res) {
    res.set_chunked_content_provider("application/octet-stream", [this](size_t, httplib::DataSink& sink) {
      sink.write("bbbb", 4);
      started.open();
      // The reply hangs here after its first 4 bytes, which keeps the download unfinished for as
      // long as the test needs.
      server.release.wait();
      serverDone = true;
      sink.done();
      return true;
    });
  };
  lock.unlock();
  auto updater = makeUpdater();
  updater->update();
  ASSERT_TRUE(pumpUntil([&] { return started.isOpen(); }));
  // Lets the updater handle what has arrived so far, so that the event count taken next is a
  // settled one.
  pumpFrames(5);
  auto seen = events.size();
  updater = nullptr;
  // The server is still held in mid-reply, so dropping the updater cannot have waited for the
  // transfer to end.
  EXPECT_FALSE(serverDone);
  pumpFrames(50);
  // Further frames must deliver nothing, since the listener belongs to an updater that is gone.
  EXPECT_EQ(events.size(), seen);
  EXPECT_FALSE(fs::exists(storage / "big.bin"));
  EXPECT_TRUE(partFiles().empty());
}
