/*
 * Fills a grid of game icons from a downloaded list and turns a tap into a stored action plus an
 * event. init builds the settings keys, has dowloadIcon copy the list into the key-value store,
 * picks the games to show and lays them out slot by slot. From then on the list index ties the
 * parts together: it is the icon's tag and it selects the store keys, so addIcon and the tap
 * handler read the store and not the list. An icon whose picture has not arrived still gets a
 * button.
 */
#include "home/MoreGamePanel.h"

#include <fmt/core.h>

#include <algorithm>
#include <filesystem>

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "common/GameConstants.h"
#include "common/VectorUtils.h"
#include "core/Files.h"
#include "core/Log.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"
#include "storage/PropertyList.h"

using namespace engine;

namespace {

constexpr const char* kExtrasFolder = "Orbelu/";
constexpr int kMaxGames = 20;
constexpr float kCell = 130;

// A downloaded extra: through the search paths, else in the updater's folder of the writable path. An extra that
// has not arrived yet is no fault, so it is looked up quietly and answered with "".
std::string findExtra(const std::string& name) {
  auto& files = Files::instance();
  if (files.exists(name)) return name;
  std::error_code error;
  // The error_code overloads turn a failed path query into the "" answer instead of an exception.
  const auto local = std::filesystem::absolute(files.writablePath() + name, error);
  return !error && std::filesystem::is_regular_file(local, error) ? local.string() : std::string();
}

// The list comes from the network: an icon must stay inside the extras folder.
bool isInsideExtras(const std::string& path) {
  const std::string prefix = kExtrasFolder;
  if (path.rfind(prefix, 0) != 0) return false;
  const std::string rest = path.substr(prefix.size());
  // A game without a URL is stored as the bare folder name, which leaves rest empty and is refused
  // here.
  if (rest.empty() || rest.front() == '/' || rest.find('\\') != std::string::npos) return false;
  // Whole path parts are compared, so inside the folder "a..b.png" passes while "x/../b.png" is
  // refused.
  for (const auto& part : std::filesystem::path(rest))
    if (part == "..") return false;
  return true;
}

std::string stringField(const ValueMap& game, const char* key) {
  auto it = game.find(key);
  return it != game.end() && it->second.isString() ? it->second.asString() : std::string();
}

Ptr<Button> extraButton(const std::string& name) {
  const std::string file = isInsideExtras(name) ? findExtra(name) : std::string();
  if (file.empty()) log::printf("more games: no icon %s yet", name.c_str());
  // Without a picture the button is empty, but the slot still keeps its place, tag and listener.
  auto button = file.empty() ? Button::create() : Button::create(file);
  if (!file.empty()) button->setSource(name);
  button->setPressedActionEnabled(false);
  return button;
}

}  // namespace

Ptr<MoreGamePanel> MoreGamePanel::create() {
  auto panel = make<MoreGamePanel>();
  return panel->init() ? panel : nullptr;
}

bool MoreGamePanel::init() {
  gameManager = GameManager::getInstance();
  // dowloadIcon indexes these tables by list index, so they must be filled before it runs;
  // kMaxGames bounds both.
  for (int i = 0; i < kMaxGames; ++i) {
    iconKeys.push_back(fmt::format("icon{}", i));
    statusKeys.push_back(fmt::format("status{}", i));
    idIOSKeys.push_back(fmt::format("idIOS{}", i));
    idAndKeys.push_back(fmt::format("idAnd{}", i));
    nameGameKeys.push_back(fmt::format("nameGame{}", i));
  }
  dowloadIcon();

  // The shuffle decides which games appear, and the sort puts just those back in list order. With
  // 18 games and 15 cells m is 15: the first 15 indexes are sorted and the last 3 get no icon.
  utilsTarvik::vectorUtils::shuffle(gameIndexes);
  const int m = std::min(int(gameIndexes.size()), rows * cols);
  std::sort(gameIndexes.begin(), gameIndexes.begin() + m);

  for (int slot = 0; slot < m; ++slot) addIcon(slot, gameIndexes[size_t(slot)]);
  if (m < rows * cols) addMoreSlot(m);

  setContentSize({cols * kCell - 30, rows * kCell});
  return true;
}

void MoreGamePanel::addIcon(int slot, int index) {
  auto& store = KeyValueStore::instance();
  const int row = slot / cols, column = slot % cols;
  auto icon = extraButton(store.getString(iconKeys[size_t(index)]));
  icon->setAnchor({0, 1});
  // Slot 7 is row 1, column 2, so its top left corner lies at (260, -130).
  icon->setPosition(kCell * float(column), -kCell * float(row));
  icon->setTag(index);
  icon->addTouchEventListener([this](Widget* sender, TouchEventType type) {
    if (type == TouchEventType::Began) onChangedRadioButtonSelect(static_cast<Button*>(sender));
  });
  addChild(icon, 0);

  const std::string status = store.getString(statusKeys[size_t(index)]);
  const char* badgeName = status == "NEW" ? "Orbelu/new.png" : status == "HOT" ? "Orbelu/hot.png" : nullptr;
  if (!badgeName) return;
  const std::string file = findExtra(badgeName);
  // The member refers to the latest badge only; earlier ones stay on as children of their icons.
  badge = file.empty() ? Sprite::create() : Sprite::create(file);
  badge->setSource(badgeName);
  badge->setAnchor({0.5f, 0.5f});
  const Size is = icon->contentSize(), bs = badge->contentSize();
  // The badge overhangs the corner by a quarter of its size: on an icon 100 wide, a badge 40 wide
  // is centred at 90 and ends at 110.
  badge->setPosition(is.width - 0.25f * bs.width, is.height - 0.25f * bs.height);
  icon->addChild(badge, 2);
  // The closing delay grows by a second per row, so a cycle takes 1.3 s in the top row and 3.3 s
  // in the third, and the rows pulse out of step.
  badge->run(repeatForever(
      sequence(delay(1), scaleTo(0.1f, 0.95f), scaleTo(0.1f, 1.05f), scaleTo(0.1f, 1), delay(float(row)))));
}

void MoreGamePanel::addMoreSlot(int slot) {
  auto more = extraButton("Orbelu/more.png");
  more->setAnchor({0, 1});
  more->setPosition(kCell * float(slot % cols), -kCell * float(slot / cols));
  more->setScale(1.1f);
  more->setTag(moreTag);
  more->addTouchEventListener([this](Widget* sender, TouchEventType type) {
    if (type == TouchEventType::Ended) onChangedRadioButtonSelect(static_cast<Button*>(sender));
  });
  addChild(more, 0);
}

void MoreGamePanel::dowloadIcon() {
  if (isLoaded) return;
  const std::string file = findExtra(LIST_FILE);
  const ValueMap root = file.empty() ? ValueMap{} : PropertyList::readMap(file);
  // Set even when no list was found; such a panel has no games and shows the "more" slot in its
  // first cell.
  isLoaded = true;

  gameNames.clear();
  gameIndexes.clear();
  auto& store = KeyValueStore::instance();
  const int count = std::min(kMaxGames, int(root.size()));
  for (int e = 0; e < count; ++e) {
    auto it = root.find(fmt::format("{}", e));
    // A missing index is skipped, and so is an entry that is not a game's dictionary.
    if (it == root.end() || !it->second.isMap()) continue;
    const ValueMap& game = it->second.asMap();
    const std::string url = stringField(game, "URL"), name = stringField(game, "NAME");
    gameNames.push_back(name);
    // The list index is kept, not a running position: if entry 1 of three is not a dictionary,
    // gameIndexes becomes 0, 2.
    gameIndexes.push_back(e);
    store.setString(iconKeys[size_t(e)], kExtrasFolder + url);
    store.setString(idAndKeys[size_t(e)], stringField(game, "LINK_ANDROID"));
    store.setString(idIOSKeys[size_t(e)], stringField(game, "LINK_IOS"));
    store.setString(statusKeys[size_t(e)], stringField(game, "STATUS"));
    store.setString(nameGameKeys[size_t(e)], name);
  }
}

void MoreGamePanel::onChangedRadioButtonSelect(Button* button) {
  if (!button) return;
  log::printf("STT abc: %i", button->tag());
  const int n = button->tag();
  // Icon tags run from 0 to 19, far below moreTag, so this comparison also keeps n within the key
  // tables.
  if (n < moreTag) {
    auto& store = KeyValueStore::instance();
    const std::string idAnd = store.getString(idAndKeys[size_t(n)]);
    const std::string idIOS = store.getString(idIOSKeys[size_t(n)]);
    const std::string name = store.getString(nameGameKeys[size_t(n)]);
    gameManager->setLogEvent(name, name, name);
    gameManager->setActionAfterParentGate(OPEN_APP_ON_STORE, idAnd, idIOS);
  } else {
    gameManager->setActionAfterParentGate(OPEN_MORE_GAME, "", "");
  }
  // The title screen answers by pausing everything under the gate, this icon too, while it still holds the
  // touch; a fresh listener keeps the icon from waiting for an end that would never reach it.
  button->setTouchEnabled(false);
  button->setHighlighted(false);
  button->setTouchEnabled(true);
  // Sent after the action is stored, so a listener that opens the gate finds it in place.
  Director::instance().events().dispatchCustom(MORE_GAME_CLICK);
}
