// The game manager's door to the outside: store links, sharing, the store action kept for the parental gate,
// and the two small files of the maker's web server.
#include <ctime>

#include "BuildSettings.h"
#include "app/GameManager.h"
#include "app/Host.h"
#include "common/GameUtils.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "services/JavaBridge.h"
#include "services/StoreLinks.h"
#include "storage/KeyValueStore.h"
#include "storage/PropertyList.h"

namespace {

constexpr const char* kRequestTag = "GET test1";
constexpr const char* kPubInfoFile = "pubinfo.txt";
constexpr const char* kGameInfoFile = "number.plist";
constexpr const char* kGameInfoCopy = "temp.plist";

engine::KeyValueStore& store() { return engine::KeyValueStore::instance(); }

// The body as text, up to its first zero byte.
std::string bodyText(const engine::HttpResponse& response) {
  std::string text(response.body.begin(), response.body.end());
  auto zero = text.find('\0');
  // A body of "abc", a zero byte and "def" becomes "abc"; with no zero byte the text stays whole.
  if (zero != std::string::npos) text.resize(zero);
  return text;
}

}  // namespace

void GameManager::openMoreGame() {
  // The key may have come from the network, so it is encoded into the link.
  engine::Host::instance().openUrl(storeSearchPrefix + services::percentEncode(store().getString(keyPlayPubKey)));
}

void GameManager::openAppOnStore(const std::string& package, const std::string&) {
  // The package name is encoded so that its characters cannot break up the link's query; the fixed
  // suffix is added unencoded.
  engine::Host::instance().openUrl(storeDetailsPrefix + services::percentEncode(package) + storeDetailsSuffix);
  setLogEvent("moreGameAND", "moregame", package);
}

void GameManager::shareSocial() { services::JavaBridge::shareText("Share via", settings::kShareText, "icon/icon.png"); }

void GameManager::setActionAfterParentGate(ActionAfterOkParentGate action, const std::string& link,
                                           const std::string& link2) {
  // Only the latest choice is kept. The links are copied into members because they are used later,
  // once the gate has been answered.
  actionAfterParentGate = action;
  gateActionLink = link;
  gateActionLink2 = link2;
}

void GameManager::runActionAfterParentGate() {
  // Running the action does not clear it, so a second call repeats it until another is set.
  // NO_ACTION_AFTER_GATE falls to the default and does nothing.
  switch (actionAfterParentGate) {
    case OPEN_APP_ON_STORE:
      openAppOnStore(gateActionLink, gateActionLink2);
      break;
    case OPEN_MORE_GAME:
      openMoreGame();
      break;
    case SHARE_SOCIAL:
      shareSocial();
      break;
    default:
      break;
  }
}

void GameManager::getPubId() {
  // The flag is set only by a reply with code 200, so after a failed request the next call asks
  // again. Two calls made before the first reply both send a request.
  if (pubInfoLoaded) return;
  services::MakerServer::get(kPubInfoFile, kRequestTag,
                             [this](const engine::HttpResponse& response) { onPubInfoReply(response); });
}

void GameManager::getGameInfo() {
  if (gameInfoLoaded) return;
  // The callback may run after this method has returned; its raw this stays valid because
  // getInstance() never deletes the manager.
  services::MakerServer::get(kGameInfoFile, kRequestTag,
                             [this](const engine::HttpResponse& response) { onGameInfoReply(response); });
}

void GameManager::onPubInfoReply(const engine::HttpResponse& response) {
  if (response.code != 200) return;
  pubInfoLoaded = true;
  auto pieces = GameUtils::getInstance()->split(bodyText(response), ";");
  // Needs at least three pieces: the first is the key for the other store, the second the Play
  // key. A shorter reply leaves the stored keys alone, yet still counts as loaded.
  if (pieces.size() > 2) {
    store().setString(keyPlayPubKey, pieces[1]);
    store().setString(keyAppstorePubKey, pieces[0]);
    store().flush();
  }
}

void GameManager::onGameInfoReply(const engine::HttpResponse& response) {
  // Any other code leaves both the stored flag and gameInfoLoaded unchanged.
  if (response.code != 200) {
    engine::log::printf("load game false:%ld", response.code);
    return;
  }
  gameInfoLoaded = true;
  std::string text = bodyText(response);
  std::string path = engine::Files::instance().writablePath() + kGameInfoCopy;
  if (!engine::Files::writeAtomically(path, text.data(), text.size()))
    engine::log::printf("cannot write %s", path.c_str());
  // What was just written, read from memory: a copy that could not be written must not leave an older file's
  // answer standing.
  engine::Value list = engine::PropertyList::parse(text.data(), text.size(), kGameInfoCopy);
  // Starts as false, so a reply that is not a map, or has no "isValid" entry, overwrites an
  // earlier true in the store.
  bool valid = false;
  if (list.isMap()) {
    auto found = list.asMap().find("isValid");
    if (found != list.asMap().end()) valid = found->second.asBool();
  }
  engine::log::printf("name---->: %d", valid ? 1 : 0);
  store().setBool(keyIsValid, valid);
  store().flush();
}

// Either source is enough. isValid(), with its log line, runs only when the stored flag is false
// or absent.
bool GameManager::getIsValidate() { return store().getBool(keyIsValid) || isValid(); }

bool GameManager::isValid() {
  std::time_t now = engine::Clock::instance().now();
  std::tm local{};
  // Fills the caller's own struct, unlike localtime(), which returns shared static storage.
  localtime_r(&now, &local);
  engine::log::printf("year:%d , month:%d, day:%d", local.tm_year, local.tm_mon, local.tm_mday);
  // tm_year counts from 1900 and tm_mon from 0, so 120 means 2020 and 5 means June. The tests are
  // joined by "or": from 2020 on the first one alone gives true.
  return local.tm_year >= 120 || local.tm_mon >= 5 || local.tm_mday >= 29;
}
