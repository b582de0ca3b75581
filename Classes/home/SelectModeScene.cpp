/*
 * Lays out the activity menu and starts the chosen activity. init sizes the tiles from the window,
 * parks them outside its left and right edges and stores each resting place in the tile's tag,
 * which showSubItem then reads to slide them in. A tile's index is shared by the table, the tiles
 * vector and the touch listeners, so a touch leads straight to its table row. isBusy blocks
 * further tile touches while a scene change is under way, and tapCount tells a first back press
 * from a second.
 */
#include "home/SelectModeScene.h"

#include <fmt/core.h>

#include <algorithm>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "core/Log.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"
#include "ui/Button.h"

using namespace engine;

// The order is part of the behaviour: an even index goes to the left column, index / 2 is the row
// counted from the bottom, and onTileBegan treats indexes 2 and 3 specially.
const std::vector<SelectModeScene::Tile>& SelectModeScene::tileTable() {
  static const std::vector<Tile> table{
      {"menuBg0.png", "TowerScreen", "TowerGameScene", TOWER_GAME},
      {"menuBg1.png", "ChooseNumberTracingScreen", "ChooseNumberTracingScreen", MENU_CHOOSE_NUMBER_SCENE},
      {"menuBg2.png", "ChickenScreen", "ChickenScreen", CHICKEN_SCENE},
      {"menuBg3.png", "ConnectTheDotMenu", "MenuNumberGameScene", MENU_NUMBER_GAME},
      {"menuBg4.png", "SelectAnswerScreen", "SelectAnswerScreen", SELECT_ANSWER_SCENE},
      {"menuBg5.png", "PuzzleScreen", "PuzzleScreen", NUMBER_PUZZLE},
      {"menuBg6.png", "NumberPhoneScreen", "NumberPhoneScreen", NUMBER_SCENE},
      {"menuBg7.png", "CountingDancingScreen", "CountingDancingScreen", COUNTING_SCENE},
  };
  return table;
}

Ptr<Scene> SelectModeScene::createScene() {
  auto scene = Scene::create();
  auto layer = make<SelectModeScene>();
  if (!layer->init()) return nullptr;
  scene->addChild(layer);
  return scene;
}

SelectModeScene::SelectModeScene() {
  // The menu starts in silence, with no sound of the last activity kept in memory.
  AudioPlayer::instance().uncacheAll();
  AudioPlayer::instance().stopAll();
}

SelectModeScene::~SelectModeScene() = default;

bool SelectModeScene::init() {
  auto& director = Director::instance();
  auto* gm = GameManager::getInstance();
  const Size visible = director.visibleSize();
  const Vec2 origin = director.visibleOrigin();
  const float W = visible.width, H = visible.height;

  gm->applyScreenMetrics();
  initAdsScene();
  audioManager = AudioManager::getInstance();
  audioManager->stopBackgroundEffect();
  gm->getPubId();
  const float g = gm->getScaleValue();
  const int gap = gm->getGapValue(), btnH = gm->getBtnHValue();

  auto background = ImageView::create("background/backgroudLevel.jpg");
  const Size is = background->contentSize();
  // The axes are scaled separately, so the picture fills the window at the cost of its
  // proportions; the test avoids dividing by zero for an empty picture.
  if (is.width > 0 && is.height > 0) background->setScale(W / is.width, H / is.height);
  background->setAnchor({0, 0});
  background->setPosition(0, 0);
  addChild(background, 0);

  // Must come before the tile loop, which clones touchListener.
  createListener();

  const int I =
      std::min({int((W - 3.f * float(gap)) * 0.5f), int((H - 6.f * float(gap) - 2.f * float(btnH)) * 0.25f), 400});
  const int M = I / 2;
  // Space below the bottom row; the same numbers give (1920 - 1560 - 80) / 2 = 140.
  const int R = int((H - 4.f * float(I) - 4.f * float(gap)) * 0.5f);
  tileSide = I;
  for (size_t i = 0; i < tileTable().size(); ++i) {
    const bool even = i % 2 == 0;
    const int row = int(i / 2);
    auto tile = gm->createButton(tileTable()[i].image, "", "", "", I, I, false);
    tile->setAnchor({0.5f, 0.5f});
    // The anchor is the centre, so half a side beyond the edge puts the tile just out of view.
    tile->setPosition(even ? origin.x - float(M) : origin.x + W + float(M), origin.y + float(row * (I + gap) + R + M));
    // The tag holds the resting x of the centre without the origin, which showSubItem adds. For
    // the same window it is 305 on the left and 755 on the right.
    tile->setTag(even ? int(W * 0.5f - float(M) - 2.f * float(gap)) : int(W * 0.5f + float(M) + float(gap)));
    addChild(tile, 0);
    // Each tile needs its own listener because the callbacks capture its index.
    auto listener = touchListener->clone();
    listener->onBegan = [this, i](Touch& t) { return onTileBegan(t, i); };
    listener->onEnded = [this, i](Touch& t) { onTileEnded(t, i); };
    director.events().addListener(listener, tile.get());
    tiles.push_back(tile);
  }
  showSubItem();

  auto home = Button::create("home3.png", "", "", TextureResType::Plist);
  home->addClickEventListener([this](Widget*) { onHomeHandle(); });
  home->setAnchor({0, 1});
  home->setScale(H > 1500 ? 1.2f * g : g);
  home->setPosition(2.f * float(gap), H - 2.f * float(gap));
  addChild(home, 0);

  scheduleUpdate();
  return true;
}

// Runs because init called scheduleUpdate; it passes the frame time on to the game manager.
void SelectModeScene::update(float dt) { GameManager::getInstance()->update(dt); }

void SelectModeScene::createListener() {
  touchListener = TouchListener::create();
  touchListener->setSwallowTouches(true);
  keyListener = KeyboardListener::create();
  keyListener->onReleased = [this](Key key) {
    if (key == Key::Back) onBackKey();
  };
  Director::instance().events().addListener(keyListener, this);
}

void SelectModeScene::showSubItem() {
  const Vec2 origin = Director::instance().visibleOrigin();
  // Only x changes, from the parked place to the tag. The back easing overshoots the target a
  // little before settling.
  for (auto& tile : tiles) tile->run(easeBackOut(moveTo(0.5f, {origin.x + float(tile->tag()), tile->position().y})));
}

void SelectModeScene::onHomeHandle() {
  audioManager->playClickEffect();
  SceneManager::getInstance()->runSceneWithType(HOME_SCENE, 0);
}

bool SelectModeScene::onTileBegan(Touch& touch, size_t index) {
  if (isBusy) return false;
  Sprite* tile = tiles[index].get();
  // The test is made in the tile's own coordinates, so it holds while the tile is still flying in.
  const Vec2 local = tile->convertToNodeSpace(touch.location);
  if (!Rect{{0, 0}, {float(tileSide), float(tileSide)}}.contains(local)) return false;
  // Only these two tiles get the press handler, while onTileEnded calls the release handler for
  // whichever tile was touched.
  if (index == 2 || index == 3) GameManager::getInstance()->buttonDownHandle(tile, true);
  return true;
}

// The place of release is not tested: a touch that began on a tile opens it wherever it ends.
void SelectModeScene::onTileEnded(Touch&, size_t index) {
  if (isBusy) return;
  KeyValueStore::instance().setBool(keyShowHelp, true);
  KeyValueStore::instance().flush();
  const Tile& row = tileTable()[index];
  auto* gm = GameManager::getInstance();
  auto* scenes = SceneManager::getInstance();
  // Set before the scene change, so a second finger on another tile cannot start another activity.
  isBusy = true;
  audioManager->playClickEffect();
  gm->buttonUpHandle(tiles[index].get());
  audioManager->preloadNumberEffect(gm->getLanguage());
  gm->setCurrentScreen(row.screenName, row.screenClass);
  scenes->runSceneWithType(row.scene, 0);
  // An activity that could not be built leaves the menu on screen, and it must still answer.
  if (scenes->getCurrentSceneType() != row.scene) isBusy = false;
}

void SelectModeScene::onBackKey() {
  // c is the count before this press. The first press sees 0, starts the 0.3 s reset and shows the
  // hint; a press before the reset sees 1 and ends the app.
  const int c = tapCount;
  tapCount = c + 1;
  if (c != 0) {
    Director::instance().end();
    return;
  }
  run(sequence(delay(0.3f), call([this] { resetTapCount(); })));
  showTooltipExit();
}

void SelectModeScene::showTooltipExit() {
  const Size visible = Director::instance().visibleSize();
  auto hint = ImageView::create("doubleClick.png", TextureResType::Plist);
  hint->setScale(GameManager::getInstance()->getScaleValue());
  hint->setOpacity(0);
  hint->setPosition(visible.width / 2, visible.height / 2);
  addChild(hint, 0);
  ImageView* raw = hint.get();
  // The hint lasts 2.5 s in all and then removes itself. The callback takes a raw pointer so that
  // the action does not own the very image it runs on.
  hint->run(sequence(fadeIn(0.5f), delay(1.5f), fadeOut(0.5f), call([this, raw] { removeTooltipExit(raw); })));
}

void SelectModeScene::removeTooltipExit(ImageView* image) {
  if (image) image->removeFromParent(true);
}

void SelectModeScene::showHand3d(float) {
  // The hint needs a hand picture, which the menu does not make.
  if (!hand) return;
  hand->run(sequence(scaleTo(0.3f, 1.1f), scaleTo(0.3f, 1.f)));
}

Ptr<Node> SelectModeScene::createMainItem(const std::string& frame1, const std::string& frame2, float width,
                                          float height) {
  auto item = Node::create();
  item->setContentSize({width, height});
  auto back = Sprite::createWithSpriteFrameName(frame1);
  const Size bs = back->contentSize();
  if (bs.width > 0 && bs.height > 0) back->setScale(width / bs.width, height / bs.height);
  back->setAnchor({0, 0});
  item->addChild(back);
  auto front = Sprite::createWithSpriteFrameName(frame2);
  front->setAnchor({0.5f, 0.5f});
  const float fh = front->contentSize().height;
  // The front picture is fitted by height alone, to half the item but at most 200: an item 300
  // high gives 150, one 600 high gives 200.
  if (fh > 0) front->setScale(std::min(height / 2, 200.f) / fh);
  item->addChild(front);
  return item;
}

void SelectModeScene::onResetLanguage(CustomEvent&) {
  log::printf("onResetLanguage");
  GameManager::getInstance()->getLanguage();
}
