/*
 * Builds the screen shared by the three plays of a digit and moves the player between them. init()
 * lets the play load its layout, which fills the dots and strokeCount; these then drive the
 * opening animation, the markers and the guide hand. From there control passes through actions:
 * the last opening marker calls createDotStep(), and the hand's walk calls itself again after each
 * dot. Stored progress decides which mode buttons are open or starred. Both ways out clear
 * buttonsEnabled and change the scene from a timer on delayNode.
 */
#include "digits/NumberPlayScene.h"

#include <fmt/core.h>

#include <cstdlib>

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "app/SceneType.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "digits/AutoActionNumberScene.h"
#include "digits/DrawNumberScene.h"
#include "digits/MenuChooseNumberScene.h"
#include "digits/TouchActionNumberScene.h"
#include "render/ParticleSystem.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "storage/KeyValueStore.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

// Indexed by play - 1, so the order must follow the play numbers.
const char* const kScreenClasses[3] = {"AutoActionNumberSceneTracing1", "TouchActionNumberSceneTracing2",
                                       "DrawNumberSceneTracing3"};
const char* const kStar = "images/number_spine/button_star/star.png";
const char* const kOpenButton = "images/number_spine/button_star/button_star.png";
const char* const kLockedButton = "images/number_spine/button_disable.png";
const char* const kDoneParticle = "particles/particle_done_one";

std::string numeral(int play) { return fmt::format("images/number_spine/{}_roman.png", play); }

// The child is placed in the parent's own coordinates, so half the content size is the centre at
// any scale. The parent must have its picture by then, or its size would not yet be right.
Ptr<Sprite> centredOn(Node* parent, const std::string& image) {
  auto child = Sprite::create(image);
  Size size = parent->contentSize();
  child->setPosition(size.width / 2, size.height / 2);
  parent->addChild(child.get());
  return child;
}

}  // namespace

// Digit 7 in play 3 gives "7_GAME_PLAY_3". The guide key takes its numbers the other way round,
// "GUIDE_MODE_3_7". Changing either text would orphan what players have already stored.
std::string NumberPlayScene::progressKey(int digit, int play) { return fmt::format("{}_GAME_PLAY_{}", digit, play); }

std::string NumberPlayScene::guideKey(int play, int digit) { return fmt::format("GUIDE_MODE_{}_{}", play, digit); }

bool NumberPlayScene::isPlayDone(int digit, int play) {
  // A key that was never written counts as not done.
  return KeyValueStore::instance().getBool(progressKey(digit, play), false);
}

std::string NumberPlayScene::soundPath(const std::string& name) { return std::string(kSoundFolder) + name + ".mp3"; }

// The digit is copied once here, so Lib::index_number_spine must be set before the scene is made;
// a later change does not reach this play.
NumberPlayScene::NumberPlayScene(int play) : play(play), number(Lib::index_number_spine) {
  auto& audio = AudioPlayer::instance();
  audio.uncacheAll();
  audio.stopAll();
  std::srand(unsigned(Clock::instance().now()));
  Lib::clearCacheFirst();
}

NumberPlayScene::~NumberPlayScene() = default;

float NumberPlayScene::s() const { return Lib::scale_of_sprite; }

Size NumberPlayScene::visibleSize() const { return Lib::window_object; }

bool NumberPlayScene::init() {
  initAdsScene();
  // play must be 1 to 3, as it indexes a table of three.
  GameManager::getInstance()->setCurrentScreen(kScreenName, kScreenClasses[play - 1]);
  // Play 3 takes no theme, because createBackground() gives it a fixed picture.
  if (play == 1) themeName = Lib::effect_number_first;
  if (play == 2) themeName = Lib::effect_number_second;

  delayNode = Sprite::create("images/cham.png");
  delayNode->setVisible(false);
  addChild(delayNode.get());

  createBackground();
  createBackButton();
  // In both branches createGamePlay() has to precede createDotGuide(), which reads the strokes
  // loaded there. Without them it would make no markers and never reach createDotStep().
  if (play == 1) {
    createModeButtons();
    createGamePlay();
    createDotGuide();
  } else {
    createGamePlay();
    createDotGuide();
    createModeButtons();
  }
  // Runs after createGamePlay(), because strokeCount decides which number pictures are wanted.
  decodeLaterPictures();
  scheduleUpdate();
  return true;
}

void NumberPlayScene::decodeLaterPictures() {
  std::vector<std::string> files{markerBaseImage(), markerShapeImage(), markerPlayedImage(), "images/guide.png",
                                 std::string(kDoneParticle) + ".png"};
  // One number picture for each loaded stroke: a count of 2 adds 1_small.png and 2_small.png, and
  // a failed layout adds none.
  for (int k = 0; k < strokeCount; ++k) files.push_back(fmt::format("images/number_spine/{}_small.png", k + 1));
  auto& cache = TextureCache::instance();
  // A picture the play never reaches may be absent: it is reported when it is asked for, as before.
  for (const auto& file : files)
    if (Files::instance().exists(file)) laterTextures.push_back(cache.add(file));
}

void NumberPlayScene::createBackground() {
  Size w = visibleSize();
  std::string file = play == 3 ? "images/bg_draw_number.jpg" : fmt::format("images/number_spine/bg/{}.jpg", themeName);
  background = Sprite::create(file);
  float h = background->contentSize().height;
  // Scaled by height alone, so the picture keeps its proportions and its width may differ from the
  // window's. A height of 1334 in a window 667 high gives 0.5.
  if (h > 0) background->setScale(w.height / h);
  background->setPosition(w.width / 2, w.height / 2);
  addChild(background.get());
  if (play == 3) {
    boardSprite = Sprite::create("images/board.png");
    boardSprite->setScale(s());
    boardSprite->setPosition(w.width / 2, w.height / 2 + 50 * s());
    addChild(boardSprite.get());
  }
}

void NumberPlayScene::createBackButton() {
  Size w = visibleSize();
  backButton = Button::create("images/number_spine/back_bt.png");
  backButton->setScale(s());
  float h = backButton->contentSize().height;
  backButton->setPosition(w.width * 79 / 750, w.height - (h / 2 + 18) * s() + Lib::margin_top);
  backButton->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) goToMenuNumber();
  });
  addChild(backButton.get(), kButtonZ);
}

void NumberPlayScene::createModeButtons() {
  // Being in a later play counts as having passed the earlier ones, whatever is stored. In play 2
  // with nothing stored, buttons 1 and 2 are open, 1 has the star and 3 is locked. In play 1 with
  // just play 1 stored, button 2 is open and 3 is still locked.
  bool gp1 = isPlayDone(number, 1), gp2 = isPlayDone(number, 2), gp3 = isPlayDone(number, 3);
  // Open, and with the star, for each button in this play (see the table of the frame).
  bool open2 = play >= 2 || gp2 || gp1;
  bool open3 = play == 3 || gp3 || gp2;
  bool star1 = play >= 2 || gp1;
  bool star2 = play == 3 || gp2;
  bool star3 = gp3;
  for (int m = 1; m <= 3; ++m) {
    auto button = Button::create();
    button->setScale(s());
    // m is captured by value, since each button must keep its own number after the loop has moved
    // on.
    button->addTouchEventListener([this, m](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) goToGamePlay(m);
    });
    modeButtons[m - 1] = button;
    addChild(button.get(), kButtonZ);
  }
  // Button 1 has no flag of its own, as it is open in every play.
  styleModeButton(1, true, star1);
  styleModeButton(2, open2, star2);
  styleModeButton(3, open3, star3);
  mode2Enabled = open2;
  mode3Enabled = open3;
}

Vec2 NumberPlayScene::modeButtonPlace(int m) const {
  Size w = visibleSize();
  // On a width of 750 the centres are at 178, 375 and 572, so the outer two lie equally far from
  // the middle.
  float x = m == 1 ? w.width * 178 / 750 : m == 2 ? w.width / 2 : w.width * 572 / 750;
  return {x, 160 * s()};
}

void NumberPlayScene::styleModeButton(int m, bool open, bool star) {
  Button* button = modeButton(m);
  // The texture comes first: the height of a locked button and the centre for its badge are both
  // taken from the content size it gives. With a height of 120 and s = 1, a locked button sits at
  // y = 65 instead of 160.
  button->loadTextureNormal(open ? kOpenButton : kLockedButton);
  Vec2 place = modeButtonPlace(m);
  // A locked button waits near the bottom edge.
  if (!open) place.y = (button->contentSize().height / 2 + 5) * s();
  button->setPosition(place);
  setModeBadge(m, star ? kStar : numeral(m));
}

void NumberPlayScene::setModeBadge(int m, const std::string& image) {
  auto& badge = modeBadges[m - 1];
  // The old badge must leave the button first, or the star would be drawn together with the
  // numeral.
  if (badge) badge->removeFromParent();
  badge = centredOn(modeButton(m), image);
}

bool NumberPlayScene::isModeButtonLocked(int m) const { return (m == 2 && !mode2Enabled) || (m == 3 && !mode3Enabled); }

void NumberPlayScene::setModeButtonStar(int m) { setModeBadge(m, kStar); }

void NumberPlayScene::unlockModeButton(int m) {
  Button* button = modeButton(m);
  // A button that is already open is left alone, so its animation does not run again.
  if (!button || !isModeButtonLocked(m)) return;
  button->loadTextureNormal(kOpenButton);
  // The open picture may have another size than the locked one, so the badge is centred anew.
  if (auto& badge = modeBadges[m - 1]) {
    Size size = button->contentSize();
    badge->setPosition(size.width / 2, size.height / 2);
  }
  // The flag changes at the very end, 1 + 0.25 + 0.25 = 1.5 s after the start. Until then
  // goToGamePlay() still refuses the button, even though it already looks open.
  button->run(sequence(moveTo(1, modeButtonPlace(m)), scaleTo(0.25f, 1.1f * s()), scaleTo(0.25f, s()), call([this, m] {
                         if (m == 2) mode2Enabled = true;
                         if (m == 3) mode3Enabled = true;
                       })));
}

// --- The layout ---

bool NumberPlayScene::loadLayout(float yOffset, bool readFrames) {
  // Zeroed first and set again after all strokes have been read, so each early return leaves the
  // play without strokes.
  strokeCount = 0;
  std::string file = fmt::format("images/csb_number/{}_draw.csb", number);
  layoutNode = LayoutReader::load(file);
  if (!layoutNode) return false;  // the reader has logged the file
  Size w = visibleSize();
  // The anchor, scale and position must be settled before the strokes are read, because
  // readStroke() converts the frames to world positions at once.
  layoutNode->setAnchor({0.5f, 0.5f});
  layoutNode->setScale(s());
  layoutNode->setPosition(w.width / 2, w.height / 2 + yOffset * s());
  // Hidden because the layout serves as a source of coordinates; it must still be a child, placed
  // like the visible parts.
  layoutNode->setVisible(false);
  addChild(layoutNode.get());

  Node* strokes = layoutNode->childByName("NUMBER");
  // The tag of this node holds the number of strokes. The limit of 3 matches the fixed arrays for
  // dots, frames and markers.
  if (!strokes || strokes->tag() < 1 || strokes->tag() > 3) {
    log::missing(file + " NUMBER", strokes ? "stroke count out of 1 to 3" : "not found");
    return false;
  }
  int count = strokes->tag();
  for (int k = 0; k < count; ++k) {
    if (!readStroke(file, k, readFrames)) {
      // Drops what earlier strokes and the failed one have already added, so dotCount() gives 0
      // and not a partial count.
      for (auto& list : dots) list.clear();
      for (auto& list : frames) list.clear();
      return false;
    }
  }
  strokeCount = count;
  // Built in stroke order as one flat list. With strokes of 4 and 3 dots it holds 7 places, and
  // index 4 is the first dot of the second stroke.
  allDotPositions.clear();
  for (int k = 0; k < strokeCount; ++k)
    for (int i = 0; i < dotCount(k); ++i) allDotPositions.push_back(dotPosition(k, i));
  return true;
}

// Appends to dots[k] and frames[k] as it goes and returns false at the first missing child;
// loadLayout() then clears the partial lists. The tag of the step node gives the number of dots.
bool NumberPlayScene::readStroke(const std::string& file, int k, bool readFrames) {
  std::string stepName = fmt::format("STEP_{}", k + 1);
  Node* step = layoutNode->childByName(stepName);
  // A stroke needs a start and an end.
  if (!step || step->tag() < 2) {
    log::missing(file + " " + stepName, step ? "fewer than two dots" : "not found");
    return false;
  }
  for (int i = 0; i < step->tag(); ++i) {
    // The stroke number counts from 1 but the dot from 0, so the third dot of the first stroke is
    // "DOT_1_2".
    std::string name = fmt::format("DOT_{}_{}", k + 1, i);
    Node* dot = layoutNode->childByName(name);
    if (!dot) {
      log::missing(file + " " + name);
      return false;
    }
    dots[k].push_back(Ptr<Node>(dot));
  }
  if (!readFrames) return true;
  // Five frames are required per dot: a first stroke with 4 dots needs "frame_1_0" to
  // "frame_1_19".
  for (int j = 0; j < 5 * step->tag(); ++j) {
    std::string name = fmt::format("frame_{}_{}", k + 1, j);
    Node* frame = layoutNode->childByName(name);
    if (!frame) {
      log::missing(file + " " + name);
      return false;
    }
    // Stored as a fixed world position, whereas dots are kept as nodes and converted on each
    // request. Moving the layout later would leave these values behind.
    frames[k].push_back(Lib::convertPositionToWorld(layoutNode.get(), frame->position()));
  }
  return true;
}

Node* NumberPlayScene::dot(int stroke, int index) const {
  // Out of range gives null, which dotPosition() turns into (0, 0). lastDotPosition() relies on
  // this for an empty stroke, where it asks for index -1.
  if (stroke < 0 || stroke >= 3 || index < 0 || index >= int(dots[stroke].size())) return nullptr;
  return dots[stroke][index].get();
}

int NumberPlayScene::dotCount(int stroke) const { return stroke >= 0 && stroke < 3 ? int(dots[stroke].size()) : 0; }

Vec2 NumberPlayScene::dotPosition(int stroke, int index) const {
  Node* d = dot(stroke, index);
  return d ? Lib::convertPositionToWorld(layoutNode.get(), d->position()) : Vec2{0, 0};
}

// --- Markers ---

std::string NumberPlayScene::markerBaseImage() const {
  return fmt::format("images/number_spine/button_{}/button_normal.png", play);
}

std::string NumberPlayScene::markerShapeImage() const {
  const char* shape = play == 1 ? "circle" : play == 2 ? "triangle" : "square";
  return fmt::format("images/number_spine/button_{}/{}.png", play, shape);
}

std::string NumberPlayScene::markerPlayedImage() const {
  return fmt::format("images/number_spine/button_{}/button_change.png", play);
}

Ptr<Sprite> NumberPlayScene::createStartMarker(int stroke) const {
  auto marker = Sprite::create(markerBaseImage());
  // Just the base is scaled; the number centred on it is its child and follows that scale.
  marker->setScale(s());
  centredOn(marker.get(), fmt::format("images/number_spine/{}_small.png", stroke + 1));
  return marker;
}

Ptr<Sprite> NumberPlayScene::createEndMarker(bool turning) const {
  auto marker = Sprite::create(markerBaseImage());
  marker->setScale(s());
  if (turning) {
    auto shape = createSpriteChildForDotStep();
    Size size = marker->contentSize();
    shape->setPosition(size.width / 2, size.height / 2);
    marker->addChild(shape.get());
  } else {
    centredOn(marker.get(), markerShapeImage());
  }
  return marker;
}

Ptr<Sprite> NumberPlayScene::createSpriteChildForDotStep() const {
  auto shape = Sprite::create(markerShapeImage());
  shape->run(repeatForever(rotateBy(2, 180)));
  return shape;
}

void NumberPlayScene::createDotGuide() {
  Size w = visibleSize();
  // Two markers per stroke: an even i flies to the first dot and an odd i to the last, so i = 3
  // heads for the end of the second stroke. With no strokes the loop does not run.
  int count = 2 * strokeCount;
  for (int i = 0; i < count; ++i) {
    auto marker = createEndMarker(false);
    marker->setPosition(w.width, 0);
    int stroke = i / 2;
    Vec2 target = i % 2 == 0 ? firstDotPosition(stroke) : lastDotPosition(stroke);
    ActionList steps{moveTo(1, target)};
    // All markers run side by side with equal timing, so one of them speaks for the group. The
    // sound comes at 1 s and createDotStep() at 2 s; on every marker they would be repeated.
    bool last = i == count - 1;
    if (last) steps.push_back(call([] { Lib::playSoundOne(soundPath("start_game")); }));
    steps.push_back(scaleTo(0.5f, 1.1f * s()));
    steps.push_back(scaleTo(0.5f, s()));
    steps.push_back(hide());
    if (last) steps.push_back(call([this] { createDotStep(); }));
    addChild(marker.get(), kEffectZ);
    marker->run(sequence(std::move(steps)));
    openingMarkers.push_back(marker);
  }
}

void NumberPlayScene::createDotStep() {
  createStrokeMarkers();
  createGuideHand();
}

void NumberPlayScene::createStrokeMarkers() {
  for (int k = 0; k < strokeCount; ++k) {
    startMarkers[k] = createStartMarker(k);
    startMarkers[k]->setPosition(firstDotPosition(k));
    addChild(startMarkers[k].get(), startMarkerZ(k));
    // The end marker of this stroke is not made yet, so an override must not use endMarkers[k].
    onStartMarkerCreated(k);
    endMarkers[k] = createEndMarker(play != 1);
    endMarkers[k]->setPosition(lastDotPosition(k));
    addChild(endMarkers[k].get(), kEndMarkerZ);
  }
}

void NumberPlayScene::setMarkerPlayed(Sprite* marker) const {
  // Changes the picture of the base and leaves the number on it in place.
  if (marker) marker->setTexture(markerPlayedImage());
}

void NumberPlayScene::pulseOnce(Node* node, float duration) const {
  // The scales are absolute, so the node ends at s() whatever its scale was before; it suits nodes
  // that rest at that scale.
  if (node) node->run(sequence(scaleTo(duration, 1.1f * s()), scaleTo(duration, s())));
}

void NumberPlayScene::pulseForever(Node* node) const {
  if (node) node->run(repeatForever(sequence(scaleTo(0.25f, 1.1f * s()), scaleTo(0.25f, s()))));
}

// --- The hand guide ---

void NumberPlayScene::createGuideHand() {
  guideHand = Sprite::create("images/guide.png");
  guideHand->setScale(0.5f * s());
  // Anchored at the middle of its left edge, so that point of the hand lies on the dot.
  guideHand->setAnchor({0, 0.5f});
  addChild(guideHand.get(), kGuideZ);
  guideSeen = KeyValueStore::instance().getBool(guideKey(play, number), false);
  // The hand is created even when it stays hidden. Without strokes there is no dot to point at.
  if (guideSeen || strokeCount == 0) {
    guideHand->setVisible(false);
    return;
  }
  guideHand->setPosition(firstDotPosition(0));
  if (play == 1) {
    guideHand->run(repeatForever(sequence(scaleTo(0.5f, 0.6f * s()), scaleTo(0.5f, 0.4f * s()))));
  } else {
    moveForGuide();
  }
}

void NumberPlayScene::moveForGuide() {
  guideCounter = 0;
  guideStep();
}

void NumberPlayScene::guideStep() {
  // A single position gives no walk (and would otherwise start over for ever within one frame).
  if (allDotPositions.size() < 2) return;
  // The counter is the index of the next target. With three places the hand goes to 1, then 2; at
  // 3 it jumps back to place 0 and heads for 1 again.
  guideCounter += 1;
  if (guideCounter >= int(allDotPositions.size())) {
    guideCounter = 0;
    guideHand->setPosition(allDotPositions.front());
    guideCounter = 1;
  }
  // Each step starts the next from its callback, so the walk goes on until the actions of the hand
  // are stopped.
  guideHand->run(sequence(moveTo(0.25f, allDotPositions[guideCounter]), call([this] { guideStep(); })));
}

void NumberPlayScene::markGuideSeen() {
  if (guideSeen) return;
  if (guideHand) {
    // Hiding alone would leave the walk or the pulse running unseen.
    guideHand->stopAllActions();
    guideHand->setVisible(false);
  }
  guideSeen = true;
  KeyValueStore::instance().setBool(guideKey(play, number), true);
}

// --- Effects and sounds ---

void NumberPlayScene::addDoneParticle(Vec2 position) {
  auto particle = ParticleSystem::create(std::string(kDoneParticle) + ".plist");
  if (!particle) return;
  // Normally in the cache already, since decodeLaterPictures() has loaded it.
  particle->setTexture(TextureCache::instance().add(std::string(kDoneParticle) + ".png"));
  particle->setScale(s());
  particle->setPosition(position);
  addChild(particle.get(), kEffectZ);
}

int NumberPlayScene::playLoop(const std::string& path) const {
  if (!Lib::enable_sound) return -1;
  return AudioPlayer::instance().play(path, true, 1.0f);
}

void NumberPlayScene::stopLoop(int id) const {
  // Ids of zero or less are ignored, so the -1 that playLoop() returns with sound off can be
  // passed in as it is.
  if (Lib::enable_sound && id > 0) AudioPlayer::instance().stop(id);
}

void NumberPlayScene::soundBg() {
  if (Lib::enable_sound_bg) backgroundMusicId = AudioPlayer::instance().play("sounds/bg_music_tower_game.mp3", true);
}

// --- Navigation ---

void NumberPlayScene::goToMenuNumber() {
  if (!buttonsEnabled) return;
  Lib::playSoundOne(soundPath("button_sound"));
  buttonsEnabled = false;
  // Copied so that the callback does not need the scene itself.
  int from = play;
  // The chooser is built after the wait and not at the tap, because its constructor stops all
  // audio and the button sound has just begun.
  delayNode->run(sequence(delay(0.5f), call([from] {
                            if (from == 1) {
                              // The interstitial road: onAdsRewarded() follows the event.
                              GameManager::getInstance()->showInterstial();
                            } else {
                              Director::instance().replaceScene(MenuChooseNumberScene::createScene());
                            }
                          })));
}

void NumberPlayScene::goToGamePlay(int m) {
  // A locked button gives neither sound nor scene change. The flag also turns away a second tap
  // during the half second before the switch.
  if (!buttonsEnabled || isModeButtonLocked(m)) return;
  Lib::playSoundOne(soundPath("button_sound"));
  buttonsEnabled = false;
  // Reopening the current play is allowed: there is no test for m == play, so its own button
  // starts it afresh.
  delayNode->run(sequence(delay(0.5f), call([m] {
                            Ptr<Scene> next = m == 1   ? AutoActionNumberScene::createScene()
                                              : m == 2 ? TouchActionNumberScene::createScene()
                                                       : DrawNumberScene::createScene();
                            Director::instance().replaceScene(next);
                          })));
}

void NumberPlayScene::onAdsRewarded() { SceneManager::getInstance()->runSceneWithType(MENU_CHOOSE_NUMBER_SCENE, 0); }

Ptr<SkeletonNode> NumberPlayScene::addPlaySkeleton(const std::string& json, const std::string& atlas) {
  auto skeleton = SkeletonNode::create(json, atlas, 1.0f);
  // Callers get null when the files cannot be loaded and must test for it.
  if (!skeleton) return nullptr;
  skeleton->setSkin("default");
  skeleton->update(0);
  skeleton->setScale(s());
  // Needs a loaded layout, so call this after loadLayout() has succeeded.
  skeleton->setPosition(layoutNode->position());
  addChild(skeleton, kSkeletonZ);
  return skeleton;
}
