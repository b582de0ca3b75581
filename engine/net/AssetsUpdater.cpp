/*
 * Brings the files in a storage folder in line with a manifest on a server. The constructor picks
 * the newer of the bundled and the saved manifest; update() then starts a worker thread that asks
 * for the version file, fetches the remote manifest, downloads the assets that differ and saves
 * the manifest last. The worker reports through post(), which carries events to the main thread,
 * where the listener runs and busy is cleared. A mutex guards the local manifest, while remote and
 * failed belong to the worker and are read elsewhere only after it is joined.
 */
#include "net/AssetsUpdater.h"

#include <fmt/core.h>
#include <openssl/evp.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <thread>
#include <vector>

#include "core/Files.h"
#include "core/Log.h"
#include "core/MainQueue.h"
#include "net/Transfer.h"

namespace engine {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The limits are in bytes: 64 KiB for the version file, 4 MiB for a manifest and 256 MiB for one
// asset.
constexpr size_t kVersionFileLimit = 64 << 10;
constexpr size_t kManifestLimit = 4 << 20;
constexpr uint64_t kAssetLimit = 256ull << 20;

struct Asset {
  std::string path;
  uint64_t size = 0;
  std::string md5, sha256;
};

struct Manifest {
  std::string version, manifestUrl, versionUrl, packageUrl;
  std::vector<Asset> assets;
  // The parsed JSON is kept beside the fields so that saving it preserves keys this code does not
  // read.
  json document;
};

// The codes that end a run. Each path through a run that is not aborted must post one of them, or
// busy stays set and later updates are ignored.
bool isTerminal(int code) {
  return code == AssetsUpdater::kNoLocalManifest || code == AssetsUpdater::kManifestDownloadFailed ||
         code == AssetsUpdater::kManifestInvalid || code == AssetsUpdater::kAlreadyUpToDate ||
         code == AssetsUpdater::kUpdateFinished || code == AssetsUpdater::kUpdateFailed;
}

// Relative, inside the folder: no leading '/', no '..', '.' or empty parts, no backslashes or control bytes.
bool isInsideFolder(const std::string& path) {
  if (path.empty() || path.front() == '/') return false;
  // The unsigned type matters: as signed chars, the bytes of non-ASCII UTF-8 names would be
  // negative and be refused as control bytes.
  for (unsigned char c : path)
    if (c < ' ' || c == 0x7f || c == '\\') return false;
  size_t start = 0;
  for (;;) {
    auto end = path.find('/', start);
    auto part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Empty parts cover both "a//b" and a trailing slash as in "a/".
    if (part.empty() || part == "." || part == "..") return false;
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

bool isHex(const std::string& s, size_t length) {
  return s.size() == length && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string lower(std::string s) {
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::optional<std::string> versionIn(const json& document) {
  if (!document.is_object() || !document.contains("version")) return std::nullopt;
  const auto& v = document["version"];
  if (v.is_string()) return v.get<std::string>();
  // A numeric version goes through its shortest text, so 1.10 becomes "1.1"; as a string it keeps
  // the zero.
  if (v.is_number()) return v.dump();
  return std::nullopt;
}

std::string stringIn(const json& document, const char* key) {
  auto it = document.find(key);
  return it != document.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Reads a manifest; a local one must say where the remote one is, a remote one must list its assets.
std::optional<Manifest> parseManifest(const std::string& text, bool remote, const std::string& ownName,
                                      std::string& problem) {
  // The false turns exceptions off; a syntax error gives a discarded value instead.
  auto document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_object()) {
    problem = "not a JSON object";
    return std::nullopt;
  }
  Manifest m;
  auto version = versionIn(document);
  if (!version) {
    problem = "no version";
    return std::nullopt;
  }
  m.version = *version;
  m.manifestUrl = stringIn(document, "manifestUrl");
  m.versionUrl = stringIn(document, "versionUrl");
  m.packageUrl = stringIn(document, "packageUrl");
  // A bundled manifest with no address at all means the build has updates switched off.
  if (!remote && !m.manifestUrl.empty() && !transfer::isWebUrl(m.manifestUrl)) {
    problem = "no http or https manifestUrl";
    return std::nullopt;
  }
  if (!m.packageUrl.empty() && !transfer::isWebUrl(m.packageUrl)) {
    problem = "packageUrl is no http or https address";
    return std::nullopt;
  }
  auto assets = document.find("assets");
  if (assets == document.end()) {
    if (remote) problem = "no assets";
    // A local manifest may leave out its assets. Its list is then empty, and a matching version
    // file alone is enough to end an update.
    return remote ? std::nullopt : std::optional(m);
  }
  if (!assets->is_array()) {
    problem = "assets is not a list";
    return std::nullopt;
  }
  std::set<std::string> seen;
  for (const auto& entry : *assets) {
    Asset a;
    if (entry.is_object()) a.path = stringIn(entry, "path");
    // An asset with the manifest's own name would overwrite the saved manifest. The set refuses a
    // path listed twice.
    if (!isInsideFolder(a.path) || a.path == ownName || !seen.insert(a.path).second) {
      problem = fmt::format("refused asset path \"{}\"", a.path);
      return std::nullopt;
    }
    auto size = entry.find("size");
    // The unsigned test refuses negative numbers and fractions as well as other types.
    if (size == entry.end() || !size->is_number_unsigned() || size->get<uint64_t>() > kAssetLimit) {
      problem = fmt::format("asset \"{}\" has no valid size", a.path);
      return std::nullopt;
    }
    a.size = size->get<uint64_t>();
    // Digests are compared as text with hexDigest(), which writes lower case.
    a.md5 = lower(stringIn(entry, "md5"));
    a.sha256 = lower(stringIn(entry, "sha256"));
    if ((a.md5.empty() && a.sha256.empty()) || (!a.md5.empty() && !isHex(a.md5, 32)) ||
        (!a.sha256.empty() && !isHex(a.sha256, 64))) {
      problem = fmt::format("asset \"{}\" has no valid md5 or sha256", a.path);
      return std::nullopt;
    }
    m.assets.push_back(std::move(a));
  }
  m.document = std::move(document);
  return m;
}

// Dotted numbers compare part by part as numbers; other parts as text.
int compareVersions(const std::string& a, const std::string& b) {
  auto parts = [](const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
      auto end = s.find('.', start);
      out.push_back(s.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) return out;
      start = end + 1;
    }
  };
  auto pa = parts(a), pb = parts(b);
  for (size_t i = 0; i < std::max(pa.size(), pb.size()); ++i) {
    // Absent parts count as 0, so "1.2" equals "1.2.0".
    std::string x = i < pa.size() ? pa[i] : "0", y = i < pb.size() ? pb[i] : "0";
    bool numbers = !x.empty() && !y.empty() && x.find_first_not_of("0123456789") == std::string::npos &&
                   y.find_first_not_of("0123456789") == std::string::npos;
    if (numbers) {
      // Leading zeros go, but one digit stays: "000" becomes "0". The longer number is then the
      // larger, and equal lengths compare correctly as text, so no part can overflow. For "1.10"
      // and "1.9", "10" has more digits than "9" and wins.
      x.erase(0, std::min(x.find_first_not_of('0'), x.size() - 1));
      y.erase(0, std::min(y.find_first_not_of('0'), y.size() - 1));
      if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    }
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

std::string hexDigest(const EVP_MD* kind, const Bytes& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  // An empty result cannot match a listed checksum, so a failed digest makes verify() refuse the
  // bytes.
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, kind, nullptr) != 1) return {};
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) hex += fmt::format("{:02x}", digest[i]);
  return hex;
}

// "" when the bytes are the asset, else what is wrong with them.
std::string verify(const Asset& asset, const Bytes& bytes) {
  // The size is compared first because it costs nothing next to hashing. When both checksums are
  // listed, both must match.
  if (bytes.size() != asset.size) return fmt::format("{} bytes where {} were listed", bytes.size(), asset.size);
  if (!asset.md5.empty() && hexDigest(EVP_md5(), bytes) != asset.md5) return "md5 checksum mismatch";
  if (!asset.sha256.empty() && hexDigest(EVP_sha256(), bytes) != asset.sha256) return "sha256 checksum mismatch";
  return {};
}

std::optional<Bytes> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

std::string escapePath(const std::string& path) {
  std::string out;
  for (unsigned char c : path) {
    // Slashes stay because they separate the parts of the path. Everything else outside this set
    // is escaped byte by byte: a space becomes %20.
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/')
      out += char(c);
    else
      out += fmt::format("%{:02X}", c);
  }
  return out;
}

std::string withSlash(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}

}  // namespace

// The state shared by the updater, its worker and the events waiting in the main queue. It is held
// by shared pointer because such an event can outlive the updater.
struct AssetsUpdater::Core : std::enable_shared_from_this<Core> {
  // Main thread only.
  Listener listener;
  bool alive = true;
  // Set when a run starts and cleared when its last event is delivered, not when the worker ends.
  bool busy = false;
  std::thread worker;

  std::string storage;       // ends with '/'
  std::string manifestFile;  // where the newest manifest is kept, in the storage folder
  std::string manifestName;

  mutable std::mutex mutex;
  std::optional<Manifest> local;  // guarded: the worker replaces it

  // The worker's; one worker runs at a time.
  std::optional<Manifest> remote;
  // What the last download could not update; downloadFailedAssets() starts from it.
  std::vector<Asset> failed;

  std::atomic<bool> aborted = false;
  transfer::Loop loop;

  void post(Event event) {
    // Keeps the core alive until the queued function has run.
    auto self = shared_from_this();
    runOnMainThread([self, event] {
      if (!self->alive) return;
      // Cleared before the listener is called, so that the listener can start the next run from
      // the event itself.
      if (isTerminal(event.code)) self->busy = false;
      // A copy: the listener may drop the updater, and with it this function.
      auto call = self->listener;
      if (call) call(event);
    });
  }
  void post(int code, std::string id = {}, float percent = 0, std::string message = {}) {
    post(Event{code, std::move(id), percent, std::move(message)});
  }

  transfer::Result fetch(const std::string& url, size_t maxBytes, transfer::Progress progress = {}) {
    // Turns the callback into a blocking call for the worker. The callback must come exactly once:
    // without it the worker waits here forever, and a second one would throw.
    std::promise<transfer::Result> promise;
    auto future = promise.get_future();
    transfer::Limits limits{10, 120, maxBytes};
    loop.start(
        url, limits, [&promise](transfer::Result&& r) { promise.set_value(std::move(r)); }, std::move(progress));
    return future.get();
  }

  static std::string failureOf(const transfer::Result& r) {
    if (!r.error.empty()) return r.error;
    if (r.status != 200) return fmt::format("HTTP status {}", r.status);
    return {};
  }

  bool intact(const Asset& asset) const {
    std::error_code error;
    auto path = storage + asset.path;
    // A failed file_size() returns the largest value, which no asset size reaches under the limit,
    // so an error counts as not intact.
    if (!fs::is_regular_file(path, error) || fs::file_size(path, error) != asset.size) return false;
    auto bytes = readFile(path);
    return bytes && verify(asset, *bytes).empty();
  }

  void runUpdate() {
    Manifest current;
    {
      std::lock_guard lock(mutex);
      // A copy lets the run go on without holding the lock. The caller must have checked that a
      // local manifest is loaded.
      current = *local;
    }
    // The small version file spares the manifest when nothing changed.
    if (!current.versionUrl.empty()) {
      auto reply = fetch(current.versionUrl, kVersionFileLimit);
      if (aborted) return;
      // A failed or unreadable version file does not end the run; the manifest is simply fetched
      // as well.
      if (failureOf(reply).empty()) {
        post(kProgress, kVersionFileId, 100);
        auto version = versionIn(json::parse(reply.body.begin(), reply.body.end(), nullptr, false));
        bool same = version && compareVersions(*version, current.version) == 0;
        // An equal version is not enough: a listed file that was deleted or changed in storage
        // also leads on to the manifest.
        if (same && std::all_of(current.assets.begin(), current.assets.end(), [&](auto& a) { return intact(a); })) {
          post(kAlreadyUpToDate);
          return;
        }
      }
    }
    auto reply = fetch(current.manifestUrl, kManifestLimit);
    if (aborted) return;
    if (auto why = failureOf(reply); !why.empty()) {
      log::info("assets: cannot download the manifest {}: {}", current.manifestUrl, why);
      post(kManifestDownloadFailed, kManifestFileId, 0, why);
      return;
    }
    post(kProgress, kManifestFileId, 100);
    std::string problem;
    auto fetched = parseManifest(std::string(reply.body.begin(), reply.body.end()), true, manifestName, problem);
    if (!fetched) {
      log::info("assets: the manifest {} is refused: {}", current.manifestUrl, problem);
      post(kManifestInvalid, kManifestFileId, 0, problem);
      return;
    }
    // Without a packageUrl, assets are looked for beside the manifest: an address ending in
    // "/game/list.json" gives a base ending in "/game/".
    if (fetched->packageUrl.empty())
      fetched->packageUrl = current.manifestUrl.substr(0, current.manifestUrl.rfind('/') + 1);
    // Kept for next time, when the remote manifest itself does not say.
    if (!transfer::isWebUrl(fetched->manifestUrl)) {
      fetched->manifestUrl = current.manifestUrl;
      // Both copies are set: the field serves the next update in this process, the document is
      // what finish() writes to disk.
      fetched->document["manifestUrl"] = current.manifestUrl;
    }
    if (fetched->versionUrl.empty() && !current.versionUrl.empty()) {
      fetched->versionUrl = current.versionUrl;
      fetched->document["versionUrl"] = current.versionUrl;
    }
    // Any difference counts, so a lower version on the server is taken as well.
    bool newVersion = compareVersions(fetched->version, current.version) != 0;
    if (newVersion) post(kNewVersionFound, {}, 0, fetched->version);
    std::vector<Asset> wanted;
    // Files already in storage with the right content are not downloaded again, even for a new
    // version.
    for (const auto& a : fetched->assets)
      if (!intact(a)) wanted.push_back(a);
    // Stored before the download because download() and finish() read it, and a later retry needs
    // it too.
    remote = std::move(fetched);
    // A new version with nothing to download still goes through finish(), so that its manifest is
    // saved.
    if (!wanted.empty())
      download(wanted);
    else if (newVersion)
      finish();
    else
      post(kAlreadyUpToDate);
  }

  void download(const std::vector<Asset>& wanted) {
    failed.clear();
    uint64_t total = 0, done = 0;
    for (const auto& a : wanted) total += a.size;
    // Starting at -1 lets a first report of 0 percent through.
    float reported = -1;
    auto report = [&](const std::string& id, uint64_t bytes) {
      float percent = total ? float(100.0 * double(bytes) / double(total)) : 100.f;
      // Events are spaced at least one point apart, so small chunks do not flood the main queue:
      // after 41.3 the next comes at 42.3 or later. Reaching 100 is reported in any case, but
      // once.
      if (percent >= reported + 1 || (percent >= 100 && reported < 100)) {
        reported = percent;
        post(kProgress, id, percent);
      }
    };
    for (const auto& a : wanted) {
      // The listed size is also the download limit.
      auto reply = fetch(remote->packageUrl + escapePath(a.path), size_t(a.size),
                         [&](uint64_t received, uint64_t) { report(a.path, done + std::min(received, a.size)); });
      if (aborted) return;
      auto why = failureOf(reply);
      if (why.empty()) why = verify(a, reply.body);
      // Each step runs only if the one before found nothing wrong, so unverified bytes are never
      // written.
      if (why.empty()) why = save(a, reply.body);
      // Failed files count too. With sizes 30 and 70, the second file starts at 30 percent whether
      // or not the first was saved.
      done += a.size;
      if (why.empty()) {
        report(a.path, done);
        post(kAssetUpdated, a.path);
      } else {
        log::info("assets: {} was not updated: {}", a.path, why);
        failed.push_back(a);
        post(kAssetFailed, a.path, 0, why);
      }
    }
    if (failed.empty())
      finish();
    else
      post(kUpdateFailed, {}, 0, fmt::format("{} of {} files failed", failed.size(), wanted.size()));
  }

  std::string save(const Asset& asset, const Bytes& bytes) {
    auto path = storage + asset.path;
    std::error_code error;
    fs::create_directories(fs::path(path).parent_path(), error);
    if (error || !Files::writeAtomically(path, bytes.data(), bytes.size())) return "cannot write " + path;
    return {};
  }

  // The manifest goes last: until it is saved, the next run checks the files again.
  void finish() {
    auto text = remote->document.dump(2);
    if (!Files::writeAtomically(manifestFile, text.data(), text.size())) {
      post(kUpdateFailed, kManifestFileId, 0, "cannot write " + manifestFile);
      return;
    }
    {
      std::lock_guard lock(mutex);
      // Replaced only after the file is written; a failed save leaves the old version in force for
      // the next update.
      local = remote;
    }
    post(kUpdateFinished);
  }
};

AssetsUpdater::AssetsUpdater(const std::string& manifestName, const std::string& storagePath)
    : core_(std::make_shared<Core>()) {
  auto& core = *core_;
  core.storage = withSlash(storagePath);
  // Only the file name is kept: "data/list.json" is saved as "list.json" directly in the storage
  // folder.
  core.manifestName = fs::path(manifestName).filename().string();
  core.manifestFile = core.storage + core.manifestName;
  std::error_code error;
  fs::create_directories(core.storage, error);
  // Nothing can be downloaded then, but the bundled files serve as before.
  if (error || !fs::is_directory(core.storage, error))
    log::info("assets: cannot make the folder {} ({}); nothing new can be kept", core.storage,
              error ? error.message() : "a file is in the way");
  // At the front, downloaded files win over bundled ones of the same name.
  Files::instance().addSearchPath(core.storage, true);

  // The bundled manifest, looked up past the storage folder, and the copy that the last update saved.
  std::string bundled;
  if (!manifestName.empty() && manifestName.front() == '/') {
    bundled = manifestName;
  } else {
    for (const auto& dir : Files::instance().searchPaths())
      if (dir != core.storage && fs::is_regular_file(dir + manifestName, error)) {
        bundled = dir + manifestName;
        break;
      }
  }
  std::string problem = "not found", refused;
  std::optional<Manifest> fromBundle, fromStorage;
  if (auto text = readFile(bundled); !bundled.empty() && text)
    fromBundle = parseManifest(std::string(text->begin(), text->end()), false, core.manifestName, problem);
  if (auto text = readFile(core.manifestFile)) {
    fromStorage = parseManifest(std::string(text->begin(), text->end()), false, core.manifestName, refused);
    if (!fromStorage)
      log::info("assets: the saved manifest {} is refused ({}); the bundled one is used", core.manifestFile, refused);
  }
  // A newer build can bring a higher version than the last update saved: with 1.4 saved and 1.5
  // bundled, the bundled one is used. On a tie the saved one wins.
  if (fromStorage && (!fromBundle || compareVersions(fromStorage->version, fromBundle->version) >= 0))
    core.local = std::move(fromStorage);
  else
    core.local = std::move(fromBundle);
  if (!core.local) log::missing(manifestName, problem == "not found" ? problem : "is no valid manifest: " + problem);
}

AssetsUpdater::~AssetsUpdater() {
  // The order matters: queued events are silenced first, then the abort flag is set before the
  // loop shuts down, so that a worker returning from fetch() stops instead of going on. The join
  // comes last because the worker uses the core through a plain pointer.
  core_->alive = false;
  core_->aborted = true;
  core_->loop.shutdown();
  if (core_->worker.joinable()) core_->worker.join();
}

bool AssetsUpdater::updatesSwitchedOff() const {
  std::lock_guard lock(core_->mutex);
  return core_->local && core_->local->manifestUrl.empty();
}

bool AssetsUpdater::isLocalManifestLoaded() const {
  std::lock_guard lock(core_->mutex);
  return core_->local.has_value();
}

std::string AssetsUpdater::localVersion() const {
  std::lock_guard lock(core_->mutex);
  return core_->local ? core_->local->version : std::string();
}

// Needs no lock, as the folder is set only in the constructor.
const std::string& AssetsUpdater::storagePath() const { return core_->storage; }

void AssetsUpdater::setListener(Listener listener) { core_->listener = std::move(listener); }

void AssetsUpdater::update() {
  if (core_->busy) return;
  if (!isLocalManifestLoaded()) {
    // Marks a run although no worker starts, so a second call before the event is delivered does
    // not post it again.
    core_->busy = true;
    core_->post(kNoLocalManifest, {}, 0, "no local manifest");
    return;
  }
  if (updatesSwitchedOff()) {
    log::info("assets: {} names no address, so nothing is updated", core_->manifestName);
    return;
  }
  startWork([core = core_.get()] { core->runUpdate(); });
}

void AssetsUpdater::downloadFailedAssets() {
  if (core_->busy) return;
  // remote and failed have no lock, so the worker must have ended before they are read here.
  if (core_->worker.joinable()) core_->worker.join();
  if (!core_->remote || core_->failed.empty()) {
    update();
    return;
  }
  // Works on a copy, because download() clears failed before it walks the list it was given.
  startWork([core = core_.get()] { core->download(std::vector<Asset>(core->failed)); });
}

void AssetsUpdater::startWork(std::function<void()> work) {
  // Assigning to a thread that is still joinable would terminate the program. The wait is short,
  // since busy is cleared only by the last event of a run.
  if (core_->worker.joinable()) core_->worker.join();
  core_->busy = true;
  core_->worker = std::thread(std::move(work));
}

}  // namespace engine
