#include "Scenes.h"

#include <cmath>
#include <optional>

#include "Stats.h"
#include "app/SceneManager.h"
#include "common/Lib.h"
#include "digits/AutoActionNumberScene.h"
#include "digits/MenuChooseNumberScene.h"
#include "minigames/CountingScene.h"
#include "minigames/NumberPuzzle.h"
#include "minigames/NumberScene.h"
#include "minigames/SelectAnswerScene.h"
#include "minigames/TowerGame.h"
#include "pictures/MenuNumberGame.h"
#include "pictures/NumberTracing.h"
#include "scene/Director.h"
#include "skeletonnode/SkeletonNode.h"

namespace bench {

using playtest::Playtest;

namespace {

double buildProcessorMs = 0;

// The fade between scenes lasts 0.5 s.
constexpr double kSettle = 0.7;

// The running scene, or its first layer, of that class.
template <class T>
T* running() {
  engine::Scene* scene = engine::Director::instance().runningScene();
  if (!scene) return nullptr;
  if (auto* found = dynamic_cast<T*>(scene)) return found;
  for (auto& child : scene->children())
    if (auto* found = dynamic_cast<T*>(child.get())) return found;
  return nullptr;
}

engine::Vec2 centre(const engine::Node* node) {
  const engine::Rect box = node->worldBoundingBox();
  return {box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2};
}

void tap(Playtest& game, engine::Vec2 at) { game.tap(at.x, at.y); }

// A tap spread over two frames, so that the frame count of play stays one per call: the finger goes down in one
// frame and up in the next.
void tapOverFrames(Playtest& game, int i, engine::Vec2 at) {
  if (i % 2 == 0)
    game.down(at.x, at.y);
  else
    game.up(at.x, at.y);
}

void idle(Playtest& game, int) { game.frame(); }

// Opens a plain scene: the switch, then the fade.
double openAndSettle(Playtest& game, SceneType type) {
  double ms = switchTo(type);
  if (ms >= 0) game.wait(kSettle);
  return ms;
}

// Every `every` frames a tap at the point `where` gives for the n-th tap (a finger down, and up the frame after),
// else a frame; also a frame when there is nothing to tap.
std::function<void(Playtest&, int)> tapping(int every, std::function<std::optional<engine::Vec2>(int n)> where) {
  return [every, where](Playtest& game, int i) {
    const int phase = i % every;
    const auto at = phase <= 1 ? where(i / every) : std::nullopt;
    if (!at) return game.frame();
    tapOverFrames(game, phase, *at);
  };
}

// The picture game with its dots joined and every number painted: the living picture plays and is tapped.
double openPicture(Playtest& game) {
  Lib::index_item = 0;
  double ms = openAndSettle(game, NUMBER_TRACING);
  NumberTracing* play = running<NumberTracing>();
  if (ms < 0 || !play || play->pathDots.empty()) return -1;
  game.wait(1);
  engine::Vec2 at = play->hitWorldPosition(play->pathDots.front().get());
  game.down(at.x, at.y);
  for (size_t j = 1; j < play->pathDots.size(); ++j) {
    const engine::Vec2 from = at, to = play->hitWorldPosition(play->pathDots[j].get());
    const int steps = std::max(1, int(glm::distance(from, to) / 8));
    for (int k = 1; k <= steps; ++k) {
      at = from + (to - from) * (float(k) / float(steps));
      game.move(at.x, at.y);
    }
  }
  game.up(at.x, at.y);
  for (auto& number : play->paintNumbers) {
    game.waitUntil([&] { return play->inputEnabled; });
    tap(game, number->position());
  }
  game.waitUntil([&] { return play->paintDone && play->itemSkeleton != nullptr; });
  game.wait(1);
  return play->paintDone ? ms : -1;
}

void playPicture(Playtest& game, int i) {
  NumberTracing* play = running<NumberTracing>();
  const int phase = i % 120;
  if (!play || !play->itemSkeleton || !play->itemTappable || phase > 1) return game.frame();
  tapOverFrames(game, phase, centre(play->itemSkeleton.get()));
}

// The dancing numbers once the first number has whirled in and dances.
double openCounting(Playtest& game) {
  double ms = openAndSettle(game, COUNTING_SCENE);
  CountingScene* counting = running<CountingScene>();
  if (ms < 0 || !counting) return -1;
  game.waitUntil([&] { return !counting->stepPending && counting->unitsDancer && counting->unitsDancer->current(0); },
                 8);
  return ms;
}

// The x of the top of the tower: the newest block, or the base before the first.
float towerTop(TowerGame* tower) {
  return tower->droppedBlocks.empty() ? tower->baseBlock->position().x : tower->droppedBlocks.back()->position().x;
}

// Drops a block whenever the saucer hangs over the top of the tower, so that the tower keeps growing. The finger
// goes down in one frame (the drop) and up in the next.
void playTower(Playtest& game, int) {
  static bool fingerDown = false;
  // Low in the middle, away from the home button, where nothing but the drop listens.
  const float x = engine::Director::instance().visibleSize().width / 2, y = 20;
  if (fingerDown) {
    fingerDown = false;
    game.up(x, y);
    return;
  }
  TowerGame* tower = running<TowerGame>();
  const float step = tower ? tower->ufoTravel / (tower->crossTime * 60) + 2 : 0;
  if (!tower || tower->isOver || !tower->readyToDrop || std::abs(tower->ufo->position().x - towerTop(tower)) > step)
    return game.frame();
  fingerDown = game.down(x, y);
}

// The tower a few blocks high.
double openTower(Playtest& game) {
  Lib::index_bg_tower = 1;
  double ms = openAndSettle(game, TOWER_GAME);
  TowerGame* tower = running<TowerGame>();
  if (ms < 0 || !tower) return -1;
  for (int i = 0; i < 60 * 40 && tower->landedCount < 5 && !tower->isOver; ++i) playTower(game, i);
  return ms;
}

// The loading scene loads again, from the start.
double openLoading(Playtest& game) {
  (void)game;
  return switchTo(LOAD_SCENE);
}

// The digits menu, then digit 3's first play. The menu builds the play in a frame of its own a moment after the
// tap: that frame is the build.
double openDigitPlay(Playtest& game) {
  if (openAndSettle(game, MENU_CHOOSE_NUMBER_SCENE) < 0) return -1;
  MenuChooseNumberScene* menu = running<MenuChooseNumberScene>();
  if (!menu) return -1;
  tap(game, centre(menu->digitButton(3)));
  double longest = 0, longestProcessor = 0;
  for (int i = 0; i < 5 * 60 && !running<AutoActionNumberScene>(); ++i) {
    const auto start = Clock::now();
    const double processor = threadMilliseconds();
    game.frame();
    if (const double took = millisecondsSince(start); took > longest) {
      longest = took;
      longestProcessor = threadMilliseconds() - processor;
    }
  }
  buildProcessorMs = longestProcessor;
  game.wait(kSettle);
  return running<AutoActionNumberScene>() ? longest : -1;
}

// Taps each start marker of the digit as it becomes ready, so that the strokes draw themselves.
void playDigit(Playtest& game, int i) {
  auto* drawing = running<AutoActionNumberScene>();
  if (!drawing || !drawing->isReady || i % 30 > 1) return game.frame();
  for (int k = 0; k < drawing->strokeCount; ++k)
    if (drawing->startMarkers[size_t(k)] && !drawing->strokeStarted[size_t(k)])
      return tapOverFrames(game, i % 30, centre(drawing->startMarkers[size_t(k)].get()));
  game.frame();
}

// Pages the picture menu on and back: each page slides.
void playPictureMenu(Playtest& game, int i) {
  MenuNumberGame* menu = running<MenuNumberGame>();
  const int phase = i % 90;
  if (!menu || phase > 1) return game.frame();
  engine::Button* button = (i / 90) % 2 == 0 ? menu->nextButton() : menu->prevButton();
  tapOverFrames(game, phase, centre(button));
}

}  // namespace

double switchTo(SceneType type) {
  auto* scenes = SceneManager::getInstance();
  if (!scenes->hasFactory(type)) return -1;
  const auto start = Clock::now();
  const double processor = threadMilliseconds();
  scenes->runSceneWithType(type, 0);
  buildProcessorMs = threadMilliseconds() - processor;
  return millisecondsSince(start);
}

double lastBuildProcessorMs() { return buildProcessorMs; }

std::vector<Scenario> scenarios() {
  auto plain = [](SceneType type) { return [type](Playtest& game) { return openAndSettle(game, type); }; };
  const engine::Size screen = engine::Director::instance().visibleSize();
  return {
      {"title", HOME_SCENE, plain(HOME_SCENE), idle},
      {"activity menu", SELECT_MODE_SCENE, plain(SELECT_MODE_SCENE), idle},
      // The keys of the phone's middle row, in turn.
      {"toy phone", NUMBER_SCENE, plain(NUMBER_SCENE),
       tapping(40,
               [screen](int n) -> std::optional<engine::Vec2> {
                 if (!running<NumberScene>()) return {};
                 return engine::Vec2{screen.width * (0.3f + 0.2f * float(n % 3)), screen.height * 0.4f};
               })},
      {"dancing numbers", COUNTING_SCENE, openCounting,
       tapping(150,
               [](int) -> std::optional<engine::Vec2> {
                 auto* counting = running<CountingScene>();
                 if (!counting) return {};
                 return centre(counting->plusButton.get());
               })},
      {"number puzzle", NUMBER_PUZZLE,
       [](Playtest& game) {
         NumberPuzzle::current_number = 5;
         return openAndSettle(game, NUMBER_PUZZLE);
       },
       idle},
      {"puzzle numbers", SELECT_PUZZLE_NUMBERS_SCENE, plain(SELECT_PUZZLE_NUMBERS_SCENE), idle},
      {"balloon quiz", SELECT_ANSWER_SCENE, plain(SELECT_ANSWER_SCENE),
       tapping(
           90,
           [](int n) -> std::optional<engine::Vec2> {
             auto* quiz = running<SelectAnswerScene>();
             if (!quiz) return {};
             engine::Sprite* buttons[3] = {quiz->leftButton.get(), quiz->middleButton.get(), quiz->rightButton.get()};
             return centre(buttons[n % 3]);
           })},
      {"farm", CHICKEN_SCENE, plain(CHICKEN_SCENE), idle},
      {"picture menu", MENU_NUMBER_GAME, plain(MENU_NUMBER_GAME), playPictureMenu},
      {"picture game", NUMBER_TRACING, openPicture, playPicture},
      {"tower", TOWER_GAME, openTower, playTower},
      {"digits menu", MENU_CHOOSE_NUMBER_SCENE, plain(MENU_CHOOSE_NUMBER_SCENE), idle},
      {"digit play", MENU_CHOOSE_NUMBER_SCENE, openDigitPlay, playDigit},
      {"loading", LOAD_SCENE, openLoading, idle},
  };
}

}  // namespace bench
