/*
 * Plays out the dot drag for one digit on top of the stroke handling in its base class.
 * createGamePlay() loads the layout first, because the picture and both skeletons take their
 * position from layoutNode. For a stroke, showDotStep() brings up its two markers and the looping
 * guide, onPress() clears markers and picture, and beforeStrokeDone() hides the guide. After the
 * last stroke doneGame() stores the progress, and a delay later actionDoneGame() shows the finale.
 */
#include "digits/DrawNumberScene.h"

#include <fmt/core.h>

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "common/Lib.h"
#include "render/ParticleSystem.h"
#include "storage/KeyValueStore.h"

using namespace engine;

namespace {

constexpr float kDrawTimeScale = 10;
constexpr float kFinaleDelay = 1.0f;

}  // namespace

Ptr<Scene> DrawNumberScene::createScene() { return createSceneWith<DrawNumberScene>(); }

DrawNumberScene::DrawNumberScene() : StrokeTraceScene(3) {}

DrawNumberScene::~DrawNumberScene() = default;

Ptr<SkeletonNode> DrawNumberScene::makeSkeleton(const std::string& json, const std::string& atlas) {
  return addPlaySkeleton(json, atlas);
}

void DrawNumberScene::createGamePlay() {
  const int n = digit();
  // Passing true makes the progress frames compulsory. On failure nothing below is made, so the
  // hooks test the picture and skeletons for null before they use them.
  if (!loadLayout(100, true)) return;

  pictureSprite = Sprite::create(fmt::format("images/number_spine/original/{}.png", n));
  pictureSprite->setScale(s());
  pictureSprite->setPosition(layoutNode->position());
  addChild(pictureSprite);

  drawSkeleton = makeSkeleton(fmt::format("images/spine/number_spine/draw/{}.json", n),
                              "images/spine/number_spine/draw/draw.atlas");
  if (drawSkeleton) drawSkeleton->setTimeScale(kDrawTimeScale);
  guideSkeleton = makeSkeleton(fmt::format("images/spine/number_spine/guide/{}.json", n),
                               "images/spine/number_spine/guide/guide.atlas");
  if (guideSkeleton) guideSkeleton->setVisible(false);

  // The drawing skeleton must be made before this call; the pointer is null when its files could
  // not be loaded.
  readStrokeData(drawSkeleton.get());
  startRunEntries(0);
  createDragDot();
  touchForSpriteTouch();
}

std::vector<SkeletonNode*> DrawNumberScene::scrubbedSkeletons() const {
  if (!drawSkeleton) return {};
  return {drawSkeleton.get()};
}

void DrawNumberScene::playMoveSound() { Lib::playSoundOne(soundPath("draw_3")); }

void DrawNumberScene::onPress() {
  if (pictureSprite && pictureSprite->isVisible()) pictureSprite->setVisible(false);
  // The markers of all strokes go, not just the current pair. The arrays must be filled by then,
  // since the pointers are used without a test.
  for (int k = 0; k < strokeCount; ++k) {
    startMarkers[size_t(k)]->setVisible(false);
    endMarkers[size_t(k)]->setVisible(false);
  }
}

void DrawNumberScene::beforeStrokeDone(int) {
  if (guideSkeleton && guideSkeleton->isVisible()) guideSkeleton->setVisible(false);
}

void DrawNumberScene::showDotStep() {
  tracer.isReady = true;
  tracer.onPath = true;
  tracer.release();
  const int k = tracer.currentStroke();
  // A negative index means there is no stroke to show, and the tracer has already been reset by
  // then.
  if (k < 0) return;
  if (guideSkeleton) guideSkeleton->setVisible(true);
  setRunEnd(0);
  moveDragDotToStart();
  Sprite* start = startMarkers[size_t(k)].get();
  setMarkerPlayed(start);
  start->setVisible(true);
  endMarkers[size_t(k)]->setVisible(true);
  pulseOnce(start);
  // Strokes count from 0 but the animations from 1, so k = 0 loops "guide_1".
  if (guideSkeleton) guideSkeleton->setAnimation(0, "guide_" + std::to_string(k + 1), true);
}

void DrawNumberScene::doneGame() {
  tracer.isFinished = true;
  Lib::playSoundOne(soundPath("yeah"));
  addDoneParticle(modeButton(3)->position());
  // The store is written and the star set just on the first completion of this digit.
  if (!isPlayDone(digit(), 3)) {
    KeyValueStore::instance().setBool(progressKey(digit(), 3), true);
    KeyValueStore::instance().flush();
    setModeButtonStar(3);
  }
  delayNode->run(sequence(delay(kFinaleDelay), call([this] { actionDoneGame(); })));
}

void DrawNumberScene::addFinaleParticle(const std::string& plist, Vec2 position, bool mirrored) {
  auto particle = ParticleSystem::create(plist);
  if (!particle) return;
  // Cuts the six characters of ".plist", so "particles/particle_sparkle.plist" takes
  // "particles/particle_sparkle.png". The path must end that way.
  particle->setTexture(plist.substr(0, plist.size() - 6) + ".png");
  particle->setScale(s());
  particle->setPosition(position);
  if (mirrored) particle->setRotationY(180);
  addChild(particle, kEffectZ);
}

void DrawNumberScene::actionDoneGame() {
  const float W = visibleSize().width, y = visibleSize().height / 2 + 100 * s();
  Lib::playSoundOne(fmt::format("number/{}/{}.mp3", GameManager::getInstance()->getLanguage(), digit()));
  if (boardSprite) boardSprite->setVisible(false);
  if (drawSkeleton) drawSkeleton->setVisible(false);
  if (pictureSprite) {
    pictureSprite->setVisible(true);
    pictureSprite->run(sequence(scaleTo(0.5f, 1.1f * s()), scaleTo(0.5f, s())));
  }
  Lib::playSoundOne(soundPath("done_game"));
  // Without a skeleton the sparkle falls back to the middle of the screen's width.
  const Vec2 drawAt = drawSkeleton ? drawSkeleton->position() : Vec2{W / 2, y};
  addFinaleParticle("particles/particle_sparkle.plist", drawAt, false);
  addFinaleParticle("particles/particle_end_hard.plist", {0, y}, false);
  addFinaleParticle("particles/particle_end_hard.plist", {W, y}, true);
}
