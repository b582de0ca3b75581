/*
 * Builds a picker from ten clouds and ten skeleton digits and hands the chosen digit on through a
 * static of NumberPuzzle. Each digit has its own touch listener, and the digits and the back
 * button share the flag chosen, so the first one used shuts out the rest. Neither kind of tap
 * changes the scene itself: both call showInterstial, and the switch to the puzzle is made in
 * onAdmobInterstitialEvent.
 */
#include "minigames/SelectPuzzleNumbersScene.h"

#include <fmt/core.h>

#include <cmath>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/Stretch.h"
#include "core/Log.h"
#include "minigames/NumberPuzzle.h"
#include "scene/Director.h"
#include "ui/ImageView.h"

using namespace engine;

namespace {

Size visible() { return Director::instance().visibleSize(); }

}  // namespace

// When init fails the layer is left out, so the caller gets an empty scene, not null.
Ptr<Scene> SelectPuzzleNumbersScene::createScene() {
  auto scene = Scene::create();
  auto layer = make<SelectPuzzleNumbersScene>();
  if (layer->init()) scene->addChild(layer);
  return scene;
}

SelectPuzzleNumbersScene::SelectPuzzleNumbersScene() = default;
SelectPuzzleNumbersScene::~SelectPuzzleNumbersScene() = default;

bool SelectPuzzleNumbersScene::init() {
  game = GameManager::getInstance();
  audio = AudioManager::getInstance();
  addBackground();
  addBackButton();
  if (!addClouds()) return false;
  game->setCurrentScreen("PuzzleScreen", "SelectPuzzleNumberScreen");
  initAdsScene();
  return true;
}

void SelectPuzzleNumbersScene::addBackground() {
  auto background = ImageView::create("background/puzzleBg.jpg");
  background->setAnchor({0, 0});
  stretchTo(background.get(), visible());
  addChild(background);
}

void SelectPuzzleNumbersScene::addBackButton() {
  const float g = float(game->getGapValue());
  backButton = Button::create("back.png", "back.png", "back.png", TextureResType::Plist);
  backButton->setScale(game->getScaleValue());
  backButton->setAnchor({0, 1});
  backButton->setPosition(g, visible().height - g);
  // The second factor is the inverse of the first, so each pulse ends at the scale it began with
  // and the button does not grow.
  backButton->run(repeatForever(sequence(scaleBy(1, 1.05f), scaleBy(1, 1 / 1.05f))));
  backButton->addClickEventListener([this](Widget*) { onHomeHandle(); });
  addChild(backButton, 20);
}

// 0 alone on the top row, 1 to 9 in three rows of three below it, each digit standing on its cloud.
bool SelectPuzzleNumbersScene::addClouds() {
  const float W = visible().width, H = visible().height;
  cloudListener = TouchListener::create();
  cloudListener->setSwallowTouches(true);
  const float u = H / 6;
  log::printf("visibleSize.height:%f scale:%f", double(H), double(u / 500));
  const float k = float(int(W * 0.1f * 0.25f));
  for (int i = 0; i < 10; ++i) {
    auto cloud = ImageView::create("cloud.png", TextureResType::Plist);
    const Size cs = cloud->contentSize();
    // Fits the cloud to 30% of the screen width; a picture without width keeps scale 1, which
    // avoids a division by zero.
    const float f = cs.width > 0 ? W * 0.3f / cs.width : 1;
    cloud->setScale(f);
    cloud->setAnchor({0.5f, 0.5f});
    const float cw = cs.width * f, ch = cs.height * f;
    float x = W / 2;
    if (i == 1 || i == 4 || i == 7) x = cw / 2 + k;
    if (i == 3 || i == 6 || i == 9) x = W - k - cw / 2;
    // The floor turns the digit into a row: 0 gives 3, 1 to 3 give 2, 4 to 6 give 1, 7 to 9 give
    // 0. With H = 1000, digit 5 stands 200 above the banner height.
    const float y = H * std::floor(float(9 - i) / 3) / 5 + float(game->getAdsBanerHValue());
    cloud->setPosition(x, y);
    addChild(cloud, 1);

    auto character = SkeletonNode::create("spine/number_animation.json", "spine/number_animation.atlas", 1);
    if (!character) return false;
    character->setScale(u / 500);
    character->setPosition(x, y + u / 500 * 240 + ch / 2);
    // onTouchEnded reads the chosen digit back from this tag.
    character->setTag(i);
    character->setSkin(fmt::format("{}", i));
    character->setAnimation(i, "nomal", false);
    character->addAnimation(i, "idle", true, 1);
    addChild(character, 2);
    digitCharacters.push_back(character);
    // Each digit gets its own clone of the listener, bound to that digit's node.
    auto copy = cloudListener->clone();
    SkeletonNode* raw = character.get();
    copy->onBegan = [this, raw](Touch& t) { return onTouchBegan(t, raw); };
    copy->onEnded = [this, raw](Touch& t) { onTouchEnded(t, raw); };
    Director::instance().events().addListener(copy, raw);
  }
  return true;
}

bool SelectPuzzleNumbersScene::onTouchBegan(Touch& touch, SkeletonNode* character) {
  return NumberPuzzle::hitsSkeleton(character, touch.location);
}

void SelectPuzzleNumbersScene::onTouchEnded(Touch&, SkeletonNode* character) {
  if (chosen) return;
  chosen = true;
  audio->playClickEffect();
  // Must be set before the scene changes. onHomeHandle skips this step, which keeps the earlier
  // digit.
  NumberPuzzle::current_number = character->tag();
  game->showInterstial();
}

void SelectPuzzleNumbersScene::onHomeHandle() {
  if (chosen) return;
  // The back button leads to the puzzle as a digit does, so it counts as the choice: one road out only.
  chosen = true;
  audio->playClickEffect();
  for (auto& character : digitCharacters) character->clearTracks();
  digitCharacters.clear();
  game->showInterstial();
}

void SelectPuzzleNumbersScene::onAdmobInterstitialEvent(CustomEvent&) {
  run(sequence(delay(0.4f), call([] { SceneManager::getInstance()->runSceneWithType(NUMBER_PUZZLE, 2); })));
}
