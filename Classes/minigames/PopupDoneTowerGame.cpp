/*
 * Builds the closing panel of a tower game in two stages. The constructor makes what does not
 * depend on the result: the dimmed overlay, the panel, the menu button, three dark stars and the
 * first lit one. showStar then reads the result from the parent and adds the remaining lit stars
 * and the second button. The choices are only forwarded to the parent game, so the popup keeps no
 * result of its own.
 */
#include "minigames/PopupDoneTowerGame.h"

#include "actions/Actions.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "minigames/TowerGame.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr uint8_t kDimming = 150, kUnearnedOpacity = 110;
// These points are in the panel's own coordinates, so buttons and stars grow with it as it pops
// in.
const Vec2 kMenuAt{229, 11}, kSecondButtonAt{437, 11};
const Vec2 kStarAt[3] = {{180, 193}, {333, 253}, {485, 198}};

}  // namespace

Ptr<PopupDoneTowerGame> PopupDoneTowerGame::create() { return make<PopupDoneTowerGame>(); }

PopupDoneTowerGame::PopupDoneTowerGame() {
  const float s = Lib::scale_of_sprite;
  const Size w = Lib::window_object;
  overlay = Sprite::create("images/white_bg.png");
  overlay->setColor(Color3B::black());
  overlay->setOpacity(kDimming);
  stretchTo(overlay.get(), w);
  overlay->setPosition(w.width / 2, w.height / 2);
  addChild(overlay.get());

  panel = Sprite::create("images/tower/main_bg_tower.png");
  panel->setScale(0);
  panel->setPosition(w.width / 2, w.height / 2);
  addChild(panel.get());
  menuButton = addButton("images/tower/menu_tower.png", kMenuAt, &PopupDoneTowerGame::goToHome);
  // The pop takes 1.5 s in all, overshooting to 1.2 and dipping to 0.9 of the final scale. The
  // stars' pulse starts only after that, when showStar has long since added the lit ones.
  panel->run(
      sequence(scaleTo(0.5f, 1.2f * s), scaleTo(0.5f, 0.9f * s), scaleTo(0.5f, s), call([this] { actionForStar(); })));

  // The dark stars go in first, so that a lit star added later at the same point is drawn over its
  // shadow.
  starDark1 = addStar("images/tower/star1.png", kStarAt[0], true);
  starDark2 = addStar("images/tower/star2.png", kStarAt[1], true);
  starDark3 = addStar("images/tower/star3.png", kStarAt[2], true);
  starLit1 = addStar("images/tower/star1.png", kStarAt[0], false);

  touchForBackGround();
  // During construction the popup has no parent yet, so the result cannot be read here; even a
  // delay of zero puts the reading off until the action runs.
  overlay->run(sequence(delay(0), call([this] { showStar(); })));
}

PopupDoneTowerGame::~PopupDoneTowerGame() = default;

// Null when the popup has no parent or the parent is not a TowerGame; the callers test for it and
// then do nothing.
TowerGame* PopupDoneTowerGame::game() const { return dynamic_cast<TowerGame*>(parent()); }

Ptr<Button> PopupDoneTowerGame::addButton(const std::string& image, Vec2 at, void (PopupDoneTowerGame::*choice)()) {
  auto button = Button::create(image);
  button->setPosition(at);
  button->addTouchEventListener([this, choice](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) (this->*choice)();
  });
  panel->addChild(button.get());
  return button;
}

Ptr<Sprite> PopupDoneTowerGame::addStar(const std::string& image, Vec2 at, bool dark) {
  auto star = Sprite::create(image);
  // A star not earned is its black shape, softened to a shadow so that it reads as a place still empty.
  if (dark) {
    star->setColor(Color3B::black());
    star->setOpacity(kUnearnedOpacity);
  }
  star->setPosition(at);
  panel->addChild(star.get());
  return star;
}

void PopupDoneTowerGame::touchForBackGround() {
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onBegan = [this](Touch& touch) {
    // A hidden popup lets touches through to the game.
    return isVisible() && overlay->worldBoundingBox().contains(touch.location);
  };
  Director::instance().events().addListener(listener, overlay.get());
}

void PopupDoneTowerGame::showStar() {
  const TowerGame* parent = game();
  if (!parent) return;
  // A won tower gets all three stars whatever its block count. The early return also keeps replay
  // from being placed on top of next, as both use the same spot.
  if (parent->isCompleted) {
    starLit2 = addStar("images/tower/star2.png", kStarAt[1], false);
    starLit3 = addStar("images/tower/star3.png", kStarAt[2], false);
    nextButton = addButton("images/tower/next_tower.png", kSecondButtonAt, &PopupDoneTowerGame::nextGame);
    return;
  }
  // For a lost game 19 blocks leave the single star, and 20 light the second.
  if (parent->landedCount >= kStarsForTwo) starLit2 = addStar("images/tower/star2.png", kStarAt[1], false);
  replayButton = addButton("images/tower/replay_tower.png", kSecondButtonAt, &PopupDoneTowerGame::replayGame);
}

void PopupDoneTowerGame::actionForStar() {
  // Stars that were not earned are null and are skipped.
  for (auto* star : {starLit1.get(), starLit2.get(), starLit3.get()})
    if (star) actionScale(star);
}

void PopupDoneTowerGame::actionScale(Sprite* sprite) {
  sprite->run(repeatForever(sequence(scaleTo(0.5f, 1.05f), scaleTo(0.5f, 1))));
}

void PopupDoneTowerGame::goToHome() {
  if (TowerGame* parent = game()) parent->goToHome();
}

void PopupDoneTowerGame::replayGame() {
  if (TowerGame* parent = game()) parent->replayGame();
}

void PopupDoneTowerGame::nextGame() {
  if (TowerGame* parent = game()) parent->nextGame();
}
