/*
 * Runs a stacking game in which a saucer crosses the screen and each tap drops a block that must
 * land on the tower. A tap goes through createTower, the physics contact through isLanding to
 * land, which counts the block, raises the view and arms the next drop. Meanwhile update moves the
 * scenery and checks whether the newest block has reached the floor sensor. readyToDrop and
 * dropPending allow one block in the air at a time, and isOver ends play on a win or a loss.
 * Leaving goes through leave, and the scene changes in onAdsRewarded.
 */
#include "minigames/TowerGame.h"

#include <fmt/format.h>

#include <cstdlib>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/Device.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "core/Clock.h"
#include "minigames/PopupDoneTowerGame.h"
#include "minigames/TowerGameFollow.h"
#include "render/Label.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// Each row holds the number used in the picture file names, the lift of the base block over the
// front picture, and the saucer's crossing times for up to 9, 10 to 19, and 20 or more landed
// blocks.
const TowerGame::Theme kThemes[] = {
    {1, 98, {3.0f, 1.5f, 0.75f}},
    {2, 72, {1.5f, 0.75f, 0.5f}},
};

constexpr int kPassengers = 20;
constexpr float kReadyDelay = 0.5f;
constexpr float kSettleDelay = 1.5f, kFadeIn = 0.5f, kClimb = 0.5f;
constexpr float kPopupDelayAfterWin = 0.5f, kReturnAfterLoss = 1;
// Where the falling block starts under the saucer, and where the hanging one sits in the saucer's own pixels.
constexpr float kDropBelowUfo = 237;
constexpr float kHangingY = -92;
constexpr int kCloudCount = 5;
constexpr const char* kPassenger = "passenger";

std::string themed(const char* pattern, int theme) { return fmt::format(fmt::runtime(pattern), theme); }

}  // namespace

// Any number other than 2 falls back to the first row, so the result is a valid theme for every
// input.
const TowerGame::Theme& TowerGame::themeOf(int number) { return number == 2 ? kThemes[1] : kThemes[0]; }

const TowerGame::Theme& TowerGame::theme() const { return *themeRow; }

Ptr<Scene> TowerGame::createScene() {
  auto scene = PhysicsScene::create();
  scene->world().setGravity({0, kGravity * Lib::scale_of_sprite});
  auto game = make<TowerGame>();
  // The world has to be set before init runs, because listen registers the contact listener on it
  // and does nothing without one.
  game->world = &scene->world();
  if (game->init()) scene->addChild(game.get());
  return scene;
}

TowerGame::TowerGame() {
  auto& audio = AudioPlayer::instance();
  audio.preload("sounds/tower.mp3");
  // One spoken number for each block up to the winning one is loaded ahead, so that the count does
  // not wait on a file during play.
  for (int n = 1; n <= kBlocksToWin; ++n) audio.preload(fmt::format("sounds/number/En/{}.mp3", n));
  std::srand(unsigned(Clock::instance().now()));
  soundBg();
}

TowerGame::~TowerGame() = default;

void TowerGame::soundBg() {
  // bgMusicId is set only when music is enabled; onAdsRewarded tests the same flag before it stops
  // the track.
  if (Lib::enable_sound_bg)
    bgMusicId = AudioManager::getInstance()->playBackgroundEffect("bg_music_tower_game", "sounds", true, 1.0f);
}

Size TowerGame::visibleSize() const { return Lib::window_object; }

bool TowerGame::init() {
  // Comes first because theme() dereferences this pointer, and the backdrop, the clouds, the base
  // block and the saucer all read it.
  themeRow = &themeOf(Lib::index_bg_tower);
  Device::instance().setKeepScreenOn(true);
  // An invisible sprite that carries the timed steps, such as the delays before a drop is allowed
  // or the popup opens. Hidden nodes still run their actions.
  actionHost = Sprite::create("images/cham.png");
  actionHost->setVisible(false);
  addChild(actionHost.get(), 0);
  // The order of the next calls matters. Clouds are placed around the camera target, the base
  // block on the front picture, the saucer under the home button, the hanging block in the saucer
  // and the sensor under the base block. The shapes must be loaded before the first body is
  // attached.
  addCameraTarget();
  addBackdrop();
  addClouds();
  addHomeButton();
  shapeLoader.load("images/Tower.plist");
  addBaseBlock();
  addUfo();
  addHangingBlock();
  addFloorSensor();
  listen();
  actionHost->run(sequence(delay(kReadyDelay), call([this] { readyToDrop = true; })));
  // The view follows this hidden sprite, so moving cameraTarget is how the game scrolls.
  run(TowerGameFollow::create(cameraTarget.get()));
  schedule([this](float dt) { myUpdatePhysic(dt); }, 0, "myUpdatePhysic");
  initAdsScene();
  GameManager::getInstance()->setCurrentScreen("TowerScene", "TowerScene");
  switcher = SceneManager::getInstance();
  scheduleUpdate();
  auto touches = TouchListener::create();
  touches->setSwallowTouches(true);
  touches->onBegan = [this](Touch& t) { return onTouchBegan(t); };
  touches->onMoved = [this](Touch& t) { onTouchMoved(t); };
  touches->onEnded = [this](Touch& t) { onTouchEnded(t); };
  touches->onCancelled = [this](Touch& t) { onTouchCancelled(t); };
  Director::instance().events().addListener(touches, this);
  return true;
}

void TowerGame::addCameraTarget() {
  const Size w = visibleSize();
  cameraTarget = Sprite::create("images/white_bg.png");
  cameraTarget->setColor({255, 0, 0});
  cameraTarget->setVisible(false);
  cameraTarget->setScale(Lib::scale_of_sprite);
  cameraTarget->setPosition(w.width / 2, w.height / 2);
  addChild(cameraTarget.get(), zHud);
}

void TowerGame::addBackdrop() {
  const float s = Lib::scale_of_sprite;
  const Size w = visibleSize();
  const int n = theme().number;
  auto sky = [&](bool flipped) {
    auto copy = Sprite::create(themed("images/bg_tower_{}.png", n));
    stretchTo(copy.get(), w);
    copy->setFlippedY(flipped);
    addChild(copy.get(), 0);
    return copy;
  };
  // Two copies stacked one screen height apart, the upper one flipped vertically so that the same
  // picture edge meets at the seam. leapFrogSky keeps them alternating as the tower grows.
  skyBack1 = sky(false);
  skyBack1->setPosition(w.width / 2, w.height / 2);
  skyBack2 = sky(true);
  skyBack2->setPosition(w.width / 2, skyBack1->position().y + w.height);

  groundBack = Sprite::create(themed("images/bg_main_tower_{}.png", n));
  const Size ground = groundBack->contentSize();
  // Only the width is stretched to the screen; the height follows the common sprite scale, as the
  // position below assumes.
  if (ground.width > 0) groundBack->setScale(w.width / ground.width, s);
  groundBack->setPosition(w.width / 2, ground.height * s / 2);
  addChild(groundBack.get(), 0);

  frontBack = Sprite::create(themed("images/bg_for_tower_{}.png", n));
  frontBack->setScale(s);
  frontBack->setPosition(w.width / 2, (frontBack->contentSize().height / 2 + 24) * s);
  addChild(frontBack.get(), 0);
}

// From 187 under the centre to 666 over it, more often above.
float TowerGame::cloudOffset() const {
  // Values below 667 are used as they are and the rest are mirrored under the centre: 700 gives
  // 667 - 700 = -33, and 854 gives -187.
  const int r = Lib::randomValueBetween(0, 854);
  return float(r < 667 ? r : 667 - r);
}

void TowerGame::addClouds() {
  const float s = Lib::scale_of_sprite;
  const Size w = visibleSize();
  for (int i = 1; i <= kCloudCount; ++i) {
    auto cloud = Sprite::create(fmt::format("images/cloud/cloud{}_{}.png", theme().number, i));
    cloud->setScale(s);
    const float x = float(Lib::randomValueBetween(0, int(w.width)));
    cloud->setPosition(x, cameraTarget->position().y + s * cloudOffset());
    addChild(cloud.get(), zClouds);
    clouds.push_back(cloud);
  }
}

void TowerGame::addHomeButton() {
  const float s = Lib::scale_of_sprite;
  const Size w = visibleSize();
  homeButton = Button::create("images/home_bt.png");
  homeButton->setScale(s);
  homeButton->setPosition(w.width * 79 / 750, w.height - (homeButton->contentSize().height / 2 + 18) * s);
  homeButton->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) goToHome();
  });
  addChild(homeButton.get(), zHud);
}

void TowerGame::addBaseBlock() {
  const float s = Lib::scale_of_sprite;
  baseBlock = Sprite::create("images/tower_first.png");
  baseBlock->setScale(s);
  baseBlock->setPosition(visibleSize().width / 2, frontBack->position().y + theme().baseLift * s);
  addChild(baseBlock.get(), zBlocks);
  // Without rotation and with a very large mass, the base hardly gives way when blocks hit it.
  if (auto* body = shapeLoader.attach(baseBlock.get(), "tower_first")) {
    body->setRotationEnabled(false);
    body->setMass(10000);
  }
}

void TowerGame::addUfo() {
  const float s = Lib::scale_of_sprite;
  const Size w = visibleSize();
  ufo = Sprite::create("images/ufo.png");
  ufo->setScale(s);
  const float width = ufo->contentSize().width;
  const float homeHalf = homeButton->contentSize().height / 2;
  ufo->setPosition(w.width - width * s / 2, homeButton->position().y - (homeHalf + 10 + width / 2) * s);
  addChild(ufo.get(), zUfo);
  // The rim lights twinkle, a little under once a second.
  auto lights = Sprite::create("images/tower/ufo_lights.png");
  lights->setPosition(width / 2, ufo->contentSize().height / 2);
  lights->setOpacity(0);
  lights->run(repeatForever(sequence(fadeIn(0.4f), fadeOut(0.4f), delay(0.4f))));
  ufo->addChild(lights.get());
  // Crossing times are scaled by how the screen's shape compares with the design's, so a
  // relatively wider screen gets a longer crossing. With a factor of 1.2, 3 s becomes 3.6 s.
  aspectFactor = float((double(w.width) / double(w.height)) / kDesignAspect);
  crossTime = theme().crossTimes[0] * aspectFactor;
  // The saucer's centre stays half a width away from either edge, which leaves the screen width
  // less one saucer width to travel.
  ufoTravel = w.width - width * s;
}

std::string TowerGame::randomCharFile() {
  return fmt::format("images/tower/char/char{}.png", Lib::randomValueBetween(1, kPassengers));
}

void TowerGame::addHangingBlock() {
  // A child of the saucer, so it moves and scales with it and its position is in the saucer's own
  // pixels.
  hangingBlock = Sprite::create("images/tower.png");
  hangingBlock->setPosition(ufo->contentSize().width / 2, kHangingY);
  ufo->addChild(hangingBlock.get());
  // Kept in a member so that createTower can give the falling block the same passenger as the
  // hanging one.
  charFile = randomCharFile();
  hangingChar = Sprite::create(charFile);
  const Size block = hangingBlock->contentSize();
  hangingChar->setPosition(block.width / 2, block.height / 2);
  hangingBlock->addChild(hangingChar.get());
  // The waiting passenger rocks from side to side.
  hangingChar->run(repeatForever(sequence(rotateTo(0.7f, 6), rotateTo(0.7f, -6))));
}

void TowerGame::addFloorSensor() {
  const float s = Lib::scale_of_sprite;
  floorSensor = Sprite::create("images/white_bg.png");
  floorSensor->setVisible(false);
  // Stretched a hundredfold in width so that a block that misses to the side still meets it. It
  // lies 50 scaled pixels under the base block's lower edge, and land raises it along with the
  // tower.
  floorSensor->setScale(100 * s, s);
  floorSensor->setTag(kSensorTag);
  const Vec2 base = baseBlock->position();
  floorSensor->setPosition(base.x, base.y - (baseBlock->contentSize().height / 2 + 50) * s);
  addChild(floorSensor.get(), zHud);
  shapeLoader.attach(floorSensor.get(), "check_contact");
}

void TowerGame::listen() {
  if (!world) return;
  ContactListener contacts;
  contacts.onBegin = [this](PhysicsContact& contact) { return onContactBegin(contact); };
  world->addContactListener(std::move(contacts), this);
}

void TowerGame::onEnterTransitionDidFinish() {
  AdsScene::onEnterTransitionDidFinish();
  // From here on the world moves only through myUpdatePhysic, in equal steps of kPhysicsStep
  // whatever the frame time is.
  if (world) world->setAutoStep(false);
}

void TowerGame::myUpdatePhysic(float) {
  if (world) world->step(kPhysicsStep);
}

void TowerGame::update(float dt) {
  AdsScene::update(dt);
  moveUfo();
  moveClouds();
  leapFrogSky();
  checkLoss();
}

// Moves by a fixed amount per frame, counting on 60 frames a second: a travel of 600 with a
// crossing time of 3 s gives 600 / 180, about 3.3 per frame. The direction turns once the saucer's
// edge reaches the side of the screen.
void TowerGame::moveUfo() {
  const float s = Lib::scale_of_sprite;
  const double halfWidth = double(ufo->contentSize().width) * s * 0.5;
  const double step = double(ufoTravel) / (double(crossTime) * 60.0);
  double x = ufo->position().x;
  if (ufoMovingLeft) {
    x -= step;
    if (halfWidth >= x) ufoMovingLeft = false;
  } else {
    x += step;
    if (double(visibleSize().width) - halfWidth <= x) ufoMovingLeft = true;
  }
  ufo->setPosition(float(x), ufo->position().y);
}

void TowerGame::moveClouds() {
  const float s = Lib::scale_of_sprite;
  const float w = visibleSize().width;
  for (auto& cloud : clouds) {
    float x = cloud->position().x + w / (-60.0f * float(cloudSpeedDivisor));
    float y = cloud->position().y;
    // A cloud well past the left side returns just beyond the right one, at a new height around
    // the camera target. That is how clouds keep up with a growing tower.
    if (x <= -w) {
      x = w + cloud->contentSize().width * s * 0.5f;
      y = cameraTarget->position().y + s * cloudOffset();
    }
    cloud->setPosition(x, y);
  }
}

// A copy more than one screen height below the camera goes on top of the other. With h = 1000 and
// copies at 500 and 1500, a camera at 1501 sends the first to 2500.
void TowerGame::leapFrogSky() {
  const float h = visibleSize().height;
  const float camera = cameraTarget->position().y;
  if (camera - skyBack1->position().y > h) skyBack1->setPosition(skyBack1->position().x, skyBack2->position().y + h);
  if (camera - skyBack2->position().y > h) skyBack2->setPosition(skyBack2->position().x, skyBack1->position().y + h);
}

// Brings a's box into the space of b's parent before comparing. Only the origin is converted and
// the size is kept, so both parents need the same scale and rotation; the two nodes checkLoss
// passes are children of this layer.
bool TowerGame::nodeIntersectsNode(Node* a, Node* b) {
  if (!a || !b) return false;
  Rect box = a->boundingBox();
  Vec2 origin = a->parent() ? a->parent()->convertToWorldSpace(box.origin) : box.origin;
  if (b->parent()) origin = b->parent()->convertToNodeSpace(origin);
  box.origin = origin;
  return box.intersects(b->boundingBox());
}

void TowerGame::checkLoss() {
  if (isOver || droppedBlocks.empty()) return;
  if (!nodeIntersectsNode(droppedBlocks.back().get(), floorSensor.get())) return;
  Lib::playSoundOne("sounds/end_game.mp3");
  // Set at once so that later frames do not run the loss again and no further block can be
  // dropped.
  isOver = true;
  const Size w = visibleSize();
  const Vec2 centre{w.width / 2, w.height / 2};
  // The leapfrogging may have left either copy below, so the lower one is sent to the centre and
  // the other to the place above it, as they stood at the start.
  const bool firstIsLower = skyBack1->position().y < skyBack2->position().y;
  Sprite* lower = firstIsLower ? skyBack1.get() : skyBack2.get();
  Sprite* upper = firstIsLower ? skyBack2.get() : skyBack1.get();
  lower->run(moveTo(kReturnAfterLoss, centre));
  upper->run(moveTo(kReturnAfterLoss, Vec2(w.width / 2, 1.5f * w.height)));
  // The popup waits until the camera target is back, because showPopup places it by the target's
  // height.
  cameraTarget->run(sequence(moveTo(kReturnAfterLoss, centre), call([this] {
                               Lib::playSoundOne("sounds/lose_game.mp3");
                               showPopup();
                             })));
}

bool TowerGame::onTouchBegan(Touch&) {
  if (isOver || !readyToDrop) return false;
  // Cleared until land arms the next drop 1.5 s after the landing, so extra taps in between do
  // nothing.
  readyToDrop = false;
  dropPending = true;
  hangingBlock->setVisible(false);
  // Opacity goes to zero as well, so that the fade-in run by land starts from nothing.
  hangingChar->setOpacity(0);
  hangingBlock->setOpacity(0);
  createTower();
  return true;
}

// Turns the hanging block into a falling one: a new sprite at the same x, with the passenger's
// picture copied and a physics body attached. The tag lets isLanding recognise it later and the
// name lets land find the passenger. From the fourth drop on, the block dropped just before the
// new one stops being dynamic; the fourth drop fixes the third block.
void TowerGame::createTower() {
  const float s = Lib::scale_of_sprite;
  auto block = Sprite::create("images/tower.png");
  block->setTag(kBlockTag);
  block->setScale(s);
  const Vec2 hanging = ufo->convertToWorldSpace(hangingBlock->position());
  block->setPosition(hanging.x, ufo->position().y - kDropBelowUfo * s);
  auto passenger = Sprite::create(charFile);
  passenger->setName(kPassenger);
  const Size size = block->contentSize();
  passenger->setPosition(size.width / 2, size.height / 2);
  block->addChild(passenger.get());
  addChild(block.get(), zBlocks);
  shapeLoader.attach(block.get(), "tower");
  droppedBlocks.push_back(block);
  // The tower below the two newest blocks stands still, so that thirty blocks cannot sway apart.
  if (droppedBlocks.size() >= 4)
    if (auto* body = PhysicsBody::of(droppedBlocks[droppedBlocks.size() - 2].get())) body->setDynamic(false);
}

// True only for the first touch between the newest block and the base or another block. The pair
// can arrive in either order, so the newest one is looked for on both sides. Contact with the
// sensor does not count, since it has a different tag.
bool TowerGame::isLanding(const Node* a, const Node* b) const {
  if (isOver || !dropPending || droppedBlocks.empty() || !a || !b) return false;
  const Node* newest = droppedBlocks.back().get();
  const Node* other = a == newest ? b : b == newest ? a : nullptr;
  return other && (other == baseBlock.get() || other->tag() == kBlockTag);
}

bool TowerGame::onContactBegin(PhysicsContact& contact) {
  if (isLanding(contact.nodeA.get(), contact.nodeB.get())) land();
  // Returning true lets the physics engine carry on with the collision, so the block comes to rest
  // on what it hit.
  return true;
}

void TowerGame::land() {
  // Cleared first, so that further contacts of the same block are not counted as landings.
  dropPending = false;
  const int before = landedCount++;
  speedUp(before);
  // The passenger lands with a squash and a bounce.
  if (Node* passenger = droppedBlocks.back()->childByName(kPassenger))
    passenger->run(sequence(scaleTo(0.1f, 1.18f, 0.84f), scaleTo(0.12f, 0.94f, 1.1f), scaleTo(0.1f, 1)));
  createNumber();
  Lib::playSoundOne("sounds/tower.mp3");
  Lib::playSoundOne(fmt::format("number/{}/{}.mp3", GameManager::getInstance()->getLanguage(), landedCount));
  const Vec2 climb{0, kBlockStep * Lib::scale_of_sprite};
  // The button, the camera target and the saucer climb together by one block step, which keeps
  // them in the same place on the screen.
  for (Node* node :
       {static_cast<Node*>(homeButton.get()), static_cast<Node*>(cameraTarget.get()), static_cast<Node*>(ufo.get())})
    node->run(moveBy(kClimb, climb));
  // The sensor follows only after the settling time, together with the new hanging block. Until
  // then it stays at its old height while the landed block can still topple onto it.
  actionHost->run(sequence(delay(kSettleDelay), call([this, climb] {
                             floorSensor->run(moveBy(kClimb, climb));
                             charFile = randomCharFile();
                             hangingChar->setTexture(charFile);
                             hangingBlock->setVisible(true);
                             hangingChar->run(fadeIn(kFadeIn));
                             hangingBlock->run(fadeIn(kFadeIn));
                             readyToDrop = true;
                           })));
  if (landedCount == kBlocksToWin) {
    Lib::playSoundOne("sounds/win_game.mp3");
    // Also stops checkLoss, so a tower that falls after the winning block no longer loses the
    // game. The delayed step above still sets readyToDrop, but onTouchBegan refuses the tap
    // because of this flag.
    isOver = true;
    isCompleted = true;
    actionHost->run(sequence(delay(kPopupDelayAfterWin), call([this] { showPopup(); })));
  }
}

// Takes the count before the landing, so 9 means the tenth block has just landed and 19 the
// twentieth. In the first theme the crossing time goes from 3 s to 1.5 s and then 0.75 s, before
// the aspect factor.
void TowerGame::speedUp(int countBefore) {
  if (countBefore == 9) crossTime = theme().crossTimes[1] * aspectFactor;
  if (countBefore == 19) crossTime = theme().crossTimes[2] * aspectFactor;
}

void TowerGame::createNumber() {
  const float s = Lib::scale_of_sprite;
  auto label = Label::createWithBitmapFont("fonts/font_number.fnt", std::to_string(landedCount), Label::Align::Center,
                                           600, {0.5f, 0.5f});
  label->setScale(1.5f * s);
  // Placed where the camera target is as the climb begins. The label swells for 0.75 s, fades for
  // another 0.75 s and then removes itself.
  label->setPosition(cameraTarget->position());
  addChild(label.get(), zHud);
  label->run(sequence(scaleTo(0.75f, 1.6f * s), spawn(scaleTo(0.75f, 1.5f * s), fadeOut(0.75f)), removeSelf()));
}

void TowerGame::showPopup() {
  popup = PopupDoneTowerGame::create();
  // Puts the popup's origin at the bottom of the current view: with the camera target at 1200 and
  // a height of 1000 it goes to 700.
  popup->setPosition(0, cameraTarget->position().y - visibleSize().height / 2);
  addChild(popup.get(), zPopup);
}

// The single way out: the first call wins and later ones return false. It only records where to
// go, 1 for the tower again and 0 for the mode selection, and onAdsRewarded acts on it.
bool TowerGame::leave(int flag) {
  if (!canLeave) return false;
  Lib::playSoundClick();
  canLeave = false;
  nextSceneFlag = flag;
  GameManager::getInstance()->showInterstial();
  return true;
}

void TowerGame::goToHome() { leave(0); }

void TowerGame::replayGame() {
  // Checked before leave does so, because a second tap must not change the theme index once an
  // exit is under way.
  if (!canLeave) return;
  Lib::index_bg_tower = 1;
  leave(1);
}

void TowerGame::nextGame() {
  if (!canLeave) return;
  // Switches between the themes 1 and 2, and any other value becomes 1. The new scene's init reads
  // the index.
  Lib::index_bg_tower = Lib::index_bg_tower == 1 ? 2 : 1;
  leave(1);
}

void TowerGame::onAdsRewarded() {
  if (Lib::enable_sound_bg) AudioPlayer::instance().stop(bgMusicId);
  // Falls back to the shared instance if init has not stored one.
  SceneManager* scenes = switcher ? switcher : SceneManager::getInstance();
  scenes->runSceneWithType(nextSceneFlag == 1 ? TOWER_GAME : SELECT_MODE_SCENE, 0);
}
