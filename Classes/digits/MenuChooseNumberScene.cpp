/*
 * Offers the digits 0 to 9 as buttons and turns a tap into the shared values that the plays read
 * when they are built. playGame() stores the digit and two theme names in Lib, then a timer on the
 * hidden delayNode opens the first play. Both ways out, a digit and the home button, pass through
 * buttonsEnabled, so the first accepted tap shuts out later ones. The theme list at the end works
 * apart from this path and writes the same two theme names.
 */
#include "digits/MenuChooseNumberScene.h"

#include <fmt/core.h>

#include <cstdlib>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/Device.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "digits/AutoActionNumberScene.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kOpenDelay = 1.0f;

// Digit 0 stands alone on top; 1 to 9 form three rows of three below it.
Vec2 digitPlace(int digit, float W, float H, float s) {
  const float y0 = H * 1175 / 1334;
  // Must return early: by the formula below 0 would get row 1 and the first column, the place of
  // digit 3.
  if (digit == 0) return {W / 2, y0};
  // Integer division groups the digits: 1 to 3 give row 1, 4 to 6 row 2, 7 to 9 row 3. Digit 7
  // lies 825 * s below digit 0.
  const float row = float((digit - 1) / 3 + 1);
  // Indexed by the remainder, so multiples of 3 come first. With W = 600, digits 1, 2 and 3 stand
  // at x = 100, 300 and 500.
  const float columns[3] = {5 * W / 6, W / 6, W / 2};
  return {columns[digit % 3], y0 - 275 * s * row};
}

}  // namespace

Ptr<Scene> MenuChooseNumberScene::createScene() {
  // A plain scene: the chooser has no use for a physics world.
  auto scene = Scene::create();
  auto layer = make<MenuChooseNumberScene>();
  if (layer->init()) scene->addChild(layer);
  return scene;
}

MenuChooseNumberScene::MenuChooseNumberScene() {
  AudioPlayer::instance().uncacheAll();
  AudioPlayer::instance().stopAll();
  std::srand(unsigned(Clock::instance().now()));
  Lib::clearCacheFirst();
}

MenuChooseNumberScene::~MenuChooseNumberScene() = default;

bool MenuChooseNumberScene::init() {
  const float W = Lib::window_object.width, H = Lib::window_object.height, s = Lib::scale_of_sprite;
  Device::instance().setKeepScreenOn(true);
  initAdsScene();
  GameManager::getInstance()->setCurrentScreen("chooseNumberTracingGame", "MenuChooseNumberScene");

  delayNode = Sprite::create("images/cham.png");
  delayNode->setVisible(false);
  addChild(delayNode);

  background = Sprite::create("images/bg_choose_number.jpg");
  const Size bs = background->contentSize();
  // Each axis has its own factor, so the picture fills the window even if its proportions change.
  // The test avoids dividing by zero for an empty picture.
  if (bs.width > 0 && bs.height > 0) background->setScale(W / bs.width, H / bs.height);
  background->setPosition(W / 2, H / 2);
  addChild(background);

  homeButton = Button::create("home2.png", "", "", TextureResType::Plist);
  const Size hs = homeButton->contentSize();
  homeButton->setScale(s);
  // The button is placed by its centre, so half its scaled size is added to the gap of 10 scaled
  // units.
  homeButton->setPosition(hs.width * s / 2 + 10 * s, H - (hs.height / 2 + 10) * s - Lib::margin_top);
  homeButton->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) goToHome();
  });
  addChild(homeButton, buttonZ);

  for (int i = 0; i < 10; ++i) {
    auto button = Button::create(fmt::format("images/number_spine/{}.png", i));
    button->setScale(s);
    // The tag carries the digit to playGame(), which reads it back from the sender.
    button->setTag(i);
    button->setPosition(digitPlace(i, W, H, s));
    button->addTouchEventListener([this](Widget* sender, TouchEventType type) { playGame(sender, type); });
    addChild(button, buttonZ);
    digitButtons[i] = button;
  }
  return true;
}

void MenuChooseNumberScene::playGame(Widget* sender, TouchEventType event) {
  if (event != TouchEventType::Ended || !buttonsEnabled) return;
  // Nothing in this class sets the flag again; the next visit builds a new chooser.
  buttonsEnabled = false;
  const int n = sender->tag();
  Lib::index_number_spine = n;
  AudioManager::getInstance()->playEffectNumber(fmt::format("{}", n), false);
  const int count = int(themeNames.size());
  Lib::effect_number_first = themeNames[size_t(Lib::randomValueBetween(0, count - 1))];
  // Draws again until the two names differ, so themeNames needs at least two different entries or
  // the loop would not end.
  do {
    Lib::effect_number_second = themeNames[size_t(Lib::randomValueBetween(0, count - 1))];
  } while (Lib::effect_number_second == Lib::effect_number_first);
  // The callback captures nothing, because everything the play needs is already in Lib.
  delayNode->run(sequence(delay(kOpenDelay), call([] {
                            if (auto play = AutoActionNumberScene::createScene())
                              Director::instance().replaceScene(play);
                          })));
}

void MenuChooseNumberScene::goToHome() {
  if (!buttonsEnabled) return;
  buttonsEnabled = false;
  Lib::playSoundOne("sounds/number_spine/button_sound.mp3");
  SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0);
}

void MenuChooseNumberScene::createStageButton() {
  for (size_t i = 0; i < themeNames.size(); ++i) {
    auto button = Button::create(fmt::format("images/number_spine/{}.png", i));
    // The name carries the theme to selectedItemEventToothpaste(), which does not look at the tag.
    button->setName(themeNames[i]);
    button->setTag(int(i));
    button->setScale(Lib::scale_of_sprite);
    button->addTouchEventListener(
        [this](Widget* sender, TouchEventType type) { selectedItemEventToothpaste(sender, type); });
    stageButtons.push_back(button);
  }
}

void MenuChooseNumberScene::setPositionForButtonStage() {
  // x is the left edge of the next button. Scaled widths of 100 and 60 give centres at 50 and 130;
  // the height of each button stays as it was.
  float x = 0;
  for (auto& button : stageButtons) {
    const float w = button->contentSize().width * button->scaleX();
    button->setPosition(x + w / 2, button->position().y);
    x += w;
  }
}

void MenuChooseNumberScene::selectedItemEventToothpaste(Widget* sender, TouchEventType event) {
  if (event != TouchEventType::Ended || !sender) return;
  // Both plays get the same theme here, unlike the draw in playGame().
  Lib::effect_number_first = sender->name();
  Lib::effect_number_second = sender->name();
}
