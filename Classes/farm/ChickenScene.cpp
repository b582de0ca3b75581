/*
 * Loads the saved farm and builds the scene that shows it. The constructor reads the store into
 * loaded and copies it into parallel vectors and slot arrays; init then creates the nodes step by
 * step, adds the saved chickens and eggs, and starts a one-second schedule beside the per-frame
 * update. The build steps lean on one another: the incubator fixes the sprite scale that s()
 * returns, and later nodes are placed relative to earlier ones. The remaining methods switch
 * groups of nodes on and off, find a chicken by ID, and make particles and sounds.
 */
#include "farm/ChickenScene.h"

#include <cstdlib>

#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "core/Clock.h"
#include "core/Files.h"
#include "core/Log.h"
#include "physics/PhysicsWorld.h"
#include "scene/Director.h"
#include "storage/PropertyList.h"

using namespace engine;

namespace {

constexpr float kDesignAspect = 0.5625f;  // 750 / 1334 and narrower keep the whole width
constexpr float kIncubatorShare = 380.f / 750.f;
constexpr float kPulse = 1.3f;

// Grows to `scale` x base and back for ever, 0.5 s each way.
Ptr<Action> pulse(float base, float scale) {
  // The base is fixed when the action is made. With a base of 0.5 and a scale of 1.3 the node
  // swings between 0.5 and 0.65, one round a second, and a later setScale on the node does not
  // change that.
  return repeatForever(sequence(scaleTo(0.5f, base * scale), scaleTo(0.5f, base)));
}

Ptr<Sprite> frameSprite(const std::string& name, float scale, Vec2 at) {
  auto sprite = Sprite::createWithSpriteFrameName(name);
  sprite->setScale(scale);
  sprite->setPosition(at);
  return sprite;
}

}  // namespace

Ptr<Scene> ChickenScene::createScene() {
  auto scene = PhysicsScene::create();
  // Without gravity, bodies in this world do not fall down the screen.
  scene->world().setGravity({0, 0});
  auto layer = make<ChickenScene>();
  if (layer->init()) scene->addChild(layer.get());
  return scene;
}

ChickenScene::ChickenScene() : language(GameManager::getInstance()->getLanguage()) {
  // The seed is the clock in seconds, so two farms made within the same second draw the same
  // random numbers.
  std::srand(unsigned(Clock::instance().now()));
  hatchSeconds = int(FarmStore::kHatchSeconds);
  hungerSeconds = FarmStore::kHungerSeconds;
  initDatabase();
}

ChickenScene::~ChickenScene() = default;

void ChickenScene::initDatabase() {
  database = std::make_unique<FarmStore>();
  loaded = database->load(Files::instance().writablePath() + FarmStore::kFileName);
  existingFarm = loaded.existing;
  Lib::count_of_chicken = int(loaded.chickens.size());
  // Entry i of these three vectors describes one chicken, and addLoadedChickens later fills
  // chickens and spots in the same order. An index from getIndexOfChicken therefore fits all of
  // them; adding or removing a chicken must touch each one.
  for (const auto& chicken : loaded.chickens) {
    chickenIds.push_back(chicken.id);
    hungryFlags.push_back(chicken.hungry);
    hungerRemaining.push_back(chicken.hungerRemaining);
  }
  // eggIds and eggMothers are parallel in the same way, one entry for each saved egg.
  for (const auto& egg : loaded.eggs) {
    eggIds.push_back(egg.id);
    eggMothers.push_back(egg.mother);
  }
  for (int k = 0; k < 2; ++k) {
    slotBusy[k] = loaded.slotBusy[k];
    slotRemaining[k] = loaded.slotRemaining[k];
  }
  eggsInIncubator = loaded.eggsInIncubator;
  guideDone = loaded.guideDone;
  firstClickEgg = loaded.firstClickEgg;
  firstClickBug = loaded.firstClickBug;
  firstClickChicken = loaded.firstClickChicken;
  chickensInCoop = loaded.chickensInCoop;
}

float ChickenScene::s() const { return Lib::scale_of_sprite; }

Size ChickenScene::visibleSize() const { return Director::instance().visibleSize(); }

// The order of the steps matters. measure supplies the width that addIncubator turns into the
// sprite scale; addBoard needs the incubator and groundStrip, addSlotControls the markers and time
// panel, addGuidesAndBugs the slot buttons, and addLoadedEggs the chickens already in place.
bool ChickenScene::init() {
  initAdsScene();
  chosenId = -1;
  previousChosenId = 0;
  touchOnChicken = chickenTouchFree = hatchReady = bugTouchOn = rowsLaidOut = true;
  coopWaiting = false;
  // The back key is listened for and left alone.
  Director::instance().events().addListener(KeyboardListener::create(), this);
  measure();
  addYard();
  addIncubator();
  addCoop();
  addBoard();
  addSlotControls();
  addGuidesAndBugs();
  addHomeButton();
  addLoadedChickens();
  addLoadedEggs();
  showGuidesAtBuild();
  settleIncubatorAndCoop();
  // The scene has two clocks: scheduleScene gets a call each second, while update runs every
  // frame.
  schedule([this](float dt) { scheduleScene(dt); }, 1.0f, "scheduleScene");
  scheduleUpdate();
  return true;
}

// The scale: the incubator is 380/750 of the width used for scaling; a wide screen uses 0.5625 H of it.
void ChickenScene::measure() {
  const Size w = visibleSize();
  // A 750 x 1334 screen has a ratio of about 0.562 and keeps its 750. A 1536 x 2048 screen has
  // 0.75, so 0.5625 x 2048 = 1152 is used instead, which keeps sprites from growing too tall for
  // it.
  effectiveWidth = w.width / w.height <= kDesignAspect ? w.width : kDesignAspect * w.height;
}

void ChickenScene::addYard() {
  const Size w = visibleSize();
  ground = Sprite::create("background/BG.png");
  const Size g = ground->contentSize();
  // Each axis is stretched on its own to fill the screen, so the picture's proportions may change.
  // The check avoids dividing by an empty size.
  if (g.width > 0 && g.height > 0) ground->setScale(w.width / g.width, w.height / g.height);
  ground->setPosition(w.width / 2, w.height / 2);
  addChild(ground.get(), 0);
  // This sprite carries delayed sequences for the scene, such as the egg z-order call in
  // addLoadedEggs.
  actionRunner = frameSprite("egg.png", 1, {0, 0});
  addChild(actionRunner.get(), 0);
}

void ChickenScene::addIncubator() {
  const Size w = visibleSize();
  incubator = Sprite::createWithSpriteFrameName("machine.png");
  const float width = incubator->contentSize().width;
  // Sets the scale that s() hands to all later steps, so nothing may be sized with s() before this
  // line. For an effective width of 750 and a picture 400 wide, the result is 380 / 400 = 0.95. A
  // picture without width falls back to 1.
  Lib::scale_of_sprite = width > 0 ? effectiveWidth * kIncubatorShare / width : 1;
  incubator->setScale(s());
  // Half the scaled width in from the right puts the incubator's right edge on the screen's edge.
  incubator->setPosition(w.width - width / 2 * s(), 0.7121f * w.height);
  addChild(incubator.get(), 0);
  setScaleForChicken();
  const float slotY = 0.7593f * w.height;
  // Slot 0 is the right-hand one and slot 1 the left-hand one; the bars and frames in addBoard
  // keep that order.
  const float slotX[2] = {w.width - 118 * s(), w.width - 225 * s()};
  for (int k = 0; k < 2; ++k) {
    slotMarkers[k] = frameSprite("egg_shadow.png", s(), {slotX[k], slotY});
    addChild(slotMarkers[k].get(), 0);
  }
  // Created here because its height is needed for the feeding line, but only scaled, placed and
  // added to the scene in addBoard. A strip 100 high at scale 0.95 puts the line at 95 + 62.7 =
  // 157.7.
  groundStrip = Sprite::createWithSpriteFrameName("bottom.png");
  feedingLineY = groundStrip->contentSize().height * s() + 66 * s();
}

void ChickenScene::addCoop() {
  const Size w = visibleSize();
  coop = SkeletonNode::create("spine/hencoop.json", "spine/hencoop.atlas");
  // Kept outside the null check because the sign and both guides are placed from this point even
  // when the coop's skeleton did not load.
  const Vec2 at{0.3626f * w.width, 0.6829f * w.height};
  if (coop) {
    coop->setSkin("default");
    coop->update(0);
    coop->setPosition(at);
    coop->setScale(s());
    coop->setVisible(false);
    coop->setAnimation(0, "idle", true);
    addChild(coop.get(), 1);
  }
  sign = frameSprite("bien.png", s(), {at.x - 188 * s(), 0.7481f * w.height});
  sign->setVisible(false);
  addChild(sign.get(), 1);
  coopCounter = Label::createWithBitmapFont("fonts/font_number_cage_chicken.fnt", std::to_string(chickensInCoop),
                                            Label::Align::Center);
  coopCounter->setAnchor({0.5f, 0.5f});
  coopCounter->setPosition(sign->position());
  coopCounter->setScale(s() / 1.3f);
  addChild(coopCounter.get(), 1);
  henCoopGuide = frameSprite("guide_for_cage_hen.png", s(), {at.x + 120 * s(), at.y + 250 * s()});
  roosterCoopGuide = frameSprite("guide_for_cage_rooster.png", s(), henCoopGuide->position());
  for (auto* guide : {henCoopGuide.get(), roosterCoopGuide.get()}) {
    guide->setVisible(false);
    addChild(guide, 1);
  }
}

void ChickenScene::addBoard() {
  const Size w = visibleSize();
  const float y = incubator->position().y + 76 * s();
  const float barX[2] = {w.width - 43 * s(), w.width - 297 * s()};
  const float frameX[2] = {w.width - 49 * s(), w.width - 293 * s()};
  for (int k = 0; k < 2; ++k) {
    barBackgrounds[k] = frameSprite("loading_bg.png", s(), {barX[k], y});
    addChild(barBackgrounds[k].get(), 0);
    slotBars[k] = ProgressTimer::create(Sprite::create("images/loading_bar.png"));
    slotBars[k]->setType(ProgressTimer::Type::Bar);
    // The bar grows along its width from its left end, and the quarter turn below stands it
    // upright.
    slotBars[k]->setMidpoint({0, 0.5f});
    slotBars[k]->setBarChangeRate({1, 0});
    slotBars[k]->setRotation(-90);
    slotBars[k]->setScale(s());
    slotBars[k]->setPosition(barBackgrounds[k]->position());
    slotBars[k]->setPercentage(0);
    addChild(slotBars[k].get(), 0);
    barFrames[k] = frameSprite(k == 0 ? "loading-1.png" : "loading-2.png", s(), {frameX[k], y});
    addChild(barFrames[k].get(), 0);
  }
  timePanel = frameSprite("time_bg.png", s(), {w.width - 173 * s(), incubator->position().y + 202 * s()});
  addChild(timePanel.get(), 0);
  const Size strip = groundStrip->contentSize();
  // Only the width is stretched to the screen. The height keeps the plain sprite scale, which is
  // what addIncubator assumed for feedingLineY.
  if (strip.width > 0) groundStrip->setScale(w.width / strip.width, s());
  groundStrip->setPosition(w.width / 2, strip.height / 2 * s());
  addChild(groundStrip.get(), 58);
  digitBoard = Sprite::createWithSpriteFrameName("wooden.png");
  digitBoard->setScale(s());
  // The board's left edge ends up 21 s from the left side of the screen.
  digitBoard->setPosition((digitBoard->contentSize().width / 2 + 21) * s(), (strip.height + 70) * s());
  digitBoard->setVisible(false);
  addChild(digitBoard.get(), 59);
  boardZero = frameSprite("c0.png", 1.2f * s(), digitBoard->position() + Vec2{0, 25 * s()});
  boardZero->setVisible(false);
  addChild(boardZero.get(), 60);
}

void ChickenScene::addSlotControls() {
  for (int k = 0; k < 2; ++k) {
    timeLabels[k] = Label::createWithBitmapFont("fonts/number_font.fnt", "00:00", Label::Align::Center);
    timeLabels[k]->setAnchor({0.5f, 0.5f});
    // Both clocks lie on the same spot of the panel, so at most one may be visible; showTime1 and
    // showTime2 keep to that.
    timeLabels[k]->setPosition(timePanel->position() - Vec2{0, 7 * s()});
    timeLabels[k]->setScale(s() / 1.5f);
    timeLabels[k]->setVisible(false);
    addChild(timeLabels[k].get(), 1);
    slotButtons[k] = Button::create("egg.png", "", "", TextureResType::Plist);
    slotButtons[k]->setScale(s());
    slotButtons[k]->setPosition(slotMarkers[k]->position());
    // The slot answers the press itself, not the release: its clock shows in the panel.
    slotButtons[k]->addTouchEventListener([this, k](Widget*, TouchEventType type) {
      if (type != TouchEventType::Began) return;
      k == 0 ? showTime1() : showTime2();
    });
    addChild(slotButtons[k].get(), 1);
  }
  const Size w = visibleSize();
  dropArea = Sprite::create("images/area_egg_machine.png");
  dropArea->setColor({255, 0, 0});
  dropArea->setScale(s());
  dropArea->setPosition(w.width - 171 * s(), incubator->position().y + 71 * s());
  dropArea->setVisible(false);
  addChild(dropArea.get(), -1);
}

void ChickenScene::addGuidesAndBugs() {
  const Size w = visibleSize();
  eggGuide = frameSprite("guide.png", s(), {0.75f * w.width, 0.45f * w.height});
  // The guide is shown and pulses only while the saved farm has no first click on an egg.
  eggGuide->setVisible(!firstClickEgg);
  addChild(eggGuide.get(), kGuideZ);
  if (!firstClickEgg) eggGuide->run(pulse(s(), kPulse));
  for (int k = 0; k < 2; ++k) {
    slotAnimations[k] = SkeletonNode::create("spine/egg_machine.json", "spine/egg_machine.atlas");
    // A slot whose skeleton fails to load keeps a null entry while the other is still set up, so
    // users of slotAnimations have to check it. The same goes for eatingBug.
    if (!slotAnimations[k]) continue;
    slotAnimations[k]->setSkin("default");
    slotAnimations[k]->setScale(s());
    slotAnimations[k]->setPosition(slotButtons[k]->position());
    slotAnimations[k]->setVisible(false);
    addChild(slotAnimations[k].get(), 10);
  }
  eatingBug = SkeletonNode::create("spine/Sau.json", "spine/Sau.atlas");
  if (eatingBug) {
    eatingBug->setSkin("SAU BO");
    eatingBug->update(0);
    eatingBug->setAnimation(0, "RUN", true);
    eatingBug->setScale(0.5f * s());
    eatingBug->setVisible(false);
    addChild(eatingBug.get(), kEatingBugZ);
  }
}

void ChickenScene::addHomeButton() {
  const Size w = visibleSize();
  const float g = float(GameManager::getInstance()->getGapValue());
  homeButton = Button::create("home.png", "", "", TextureResType::Plist);
  // With the anchor at the top left corner, the position is that corner: a gap of 20 on a screen
  // 1334 high gives (20, 1314).
  homeButton->setAnchor({0, 1});
  homeButton->setScale(s());
  homeButton->setPosition(g, w.height - g);
  // Like the slot buttons, the home button answers the press, not the release.
  homeButton->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Began) goToHome();
  });
  addChild(homeButton.get(), 2);
}

// A chicken that could not be loaded still gets its null entry and its spot, which keeps chickens
// and spots in step with chickenIds. Code that walks chickens must therefore expect null.
void ChickenScene::addChicken(Ptr<Chicken> chicken, int index, Vec2 at) {
  chickens.push_back(chicken);
  auto spot = frameSprite("cham.png", 1, at);
  spots.push_back(spot);
  addChild(spot.get(), kSpotZ);
  if (!chicken) return;
  chicken->skeleton->setPosition(at);
  chicken->skeleton->update(0);
  // Later chickens are drawn in front of earlier ones. Twelve of them take the orders 2 to 13, in
  // front of the coop at 1 and behind a chosen chicken at kChosenZ.
  addChild(chicken->skeleton.get(), index + 2);
  touchForChicken();
}

void ChickenScene::addLoadedChickens() {
  const int n = int(loaded.chickens.size());
  for (int j = 0; j < n; ++j) {
    const FarmChicken& row = loaded.chickens[size_t(j)];
    addChicken(Chicken::createChicken(row.sex, row.id, row.level, row.eggs, row.hungry), j, rowPlace(j, n));
  }
}

void ChickenScene::addLoadedEggs() {
  const int b = int(loaded.chickens.size()) + 1;
  for (const FarmEgg& row : loaded.eggs) {
    auto egg = Egg::createEgg(row.mother, row.id, row.belong);
    const int mother = getIndexOfChicken(row.mother);
    Vec2 at = orphanPlace(b);
    // The egg lies at its mother's place only if she is on the farm, belong is at least 1 and her
    // skeleton was loaded; otherwise it keeps the orphan place.
    if (mother >= 0 && row.belong >= 1 && chickens[size_t(mother)]) at = chickens[size_t(mother)]->skeleton->position();
    // Eggs laid exactly on one another give the bodies no side to push towards: each is half a point aside.
    for (auto& other : groundEggs)
      if (other && other->skeleton->position() == at) at.x += 0.5f;
    // The shifts add up within one pass when groundEggs is in the order of placing: with eggs at x
    // 100 and 100.5, a third one for 100 moves to 100.5 and then to 101.
    addGroundEgg(egg, at);
  }
  eggsOnGround = int(groundEggs.size());
  if (!groundEggs.empty()) actionRunner->run(sequence(delay(2), call([this] { setZOrderForAllEgg(); })));
}

void ChickenScene::settleIncubatorAndCoop() {
  for (int k = 0; k < 2; ++k) {
    // A free slot shows its marker and a busy one its button, never both.
    slotMarkers[k]->setVisible(!slotBusy[k]);
    slotButtons[k]->setVisible(slotBusy[k]);
  }
  // Hiding happens only when both slots are free, so the loop above has already hidden the
  // buttons, which hideSpriteMachine leaves alone.
  if (slotBusy[0] || slotBusy[1] || !groundEggs.empty()) {
    showSpriteMachine();
  } else {
    hideSpriteMachine();
  }
  bool topLevel = false;
  // The saved rows are checked, not the built chickens, so a top-level chicken whose skeleton
  // failed to load still brings up the coop.
  for (const auto& row : loaded.chickens) topLevel |= row.level == FarmStore::kTopLevel;
  if (topLevel || chickensInCoop >= 1)
    showCageChicken();
  else
    hideCageChicken();
}

void ChickenScene::update(float dt) {
  if (gameManager) gameManager->update(dt);
}

void ChickenScene::onAdsRewarded() { SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0); }

// The press does not change the scene itself; the switch to the mode selection is made in
// onAdsRewarded.
void ChickenScene::goToHome() {
  AudioManager::getInstance()->playClickEffect();
  GameManager::getInstance()->showInterstial();
}

void ChickenScene::showSpriteMachine() {
  incubator->setVisible(true);
  for (int k = 0; k < 2; ++k) {
    // Markers of busy slots are left as they are, because the slot's button stands in their place.
    if (!slotBusy[k]) slotMarkers[k]->setVisible(true);
    slotBars[k]->setVisible(true);
    barBackgrounds[k]->setVisible(true);
    barFrames[k]->setVisible(true);
  }
  timePanel->setVisible(true);
}

// Markers go whatever the slots hold, but slot buttons and time labels are not touched; a caller
// that hides the machine while a slot is busy has to deal with those itself.
void ChickenScene::hideSpriteMachine() {
  incubator->setVisible(false);
  for (int k = 0; k < 2; ++k) {
    slotMarkers[k]->setVisible(false);
    slotBars[k]->setVisible(false);
    barBackgrounds[k]->setVisible(false);
    barFrames[k]->setVisible(false);
  }
  timePanel->setVisible(false);
}

void ChickenScene::showCageChicken() {
  if (coop) coop->setVisible(true);
  sign->setVisible(true);
  coopCounter->setVisible(true);
}

void ChickenScene::hideCageChicken() {
  if (coop) coop->setVisible(false);
  sign->setVisible(false);
  coopCounter->setVisible(false);
}

void ChickenScene::showTime1() {
  timeLabels[0]->setVisible(true);
  timeLabels[1]->setVisible(false);
}

void ChickenScene::showTime2() {
  timeLabels[1]->setVisible(true);
  timeLabels[0]->setVisible(false);
}

// Returns the first match, or -1 for an ID that is not on the farm; check for that before using
// the result as an index.
int ChickenScene::getIndexOfChicken(int id) const {
  for (size_t i = 0; i < chickenIds.size(); ++i)
    if (chickenIds[i] == id) return int(i);
  return -1;
}

Ptr<ParticleSystem> ChickenScene::makeParticle(const std::string& plist, const std::string& texture, float life,
                                               float speed) const {
  ValueMap definition = PropertyList::readMap(plist);
  // The changes go into a local copy of the definition. A life or speed of 0 keeps the value from
  // the file.
  definition["endSize"] = 20.0f;
  if (life > 0) definition["life"] = life;
  if (speed > 0) definition["speed"] = speed;
  // The second argument is the file's folder with its slash: "a/b.plist" gives "a/". Without a
  // slash, npos + 1 wraps to 0 and the folder is empty.
  auto system = ParticleSystem::create(definition, plist.substr(0, plist.find_last_of('/') + 1));
  system->setSource(plist);
  system->setTexture(texture);
  return system;
}

// The farm plays its sounds straight through the audio player, whatever the sound setting.
void ChickenScene::playSound(const std::string& path) { AudioPlayer::instance().play(path, false, 1.0f); }

// Stops the previous number before starting the next, so that two do not overlap. Numbers,
// level-up and movement each keep their own ID, so a new sound of one kind does not cut off
// another kind.
void ChickenScene::playSoundNumber(const std::string& path) {
  if (voiceSoundId > 0) AudioPlayer::instance().stop(voiceSoundId);
  voiceSoundId = AudioPlayer::instance().play(path, false, 1.0f);
}

void ChickenScene::playSoundLevelUp(const std::string& path) {
  if (levelUpSoundId > 0) AudioPlayer::instance().stop(levelUpSoundId);
  levelUpSoundId = AudioPlayer::instance().play(path, false, 1.0f);
}

void ChickenScene::playSoundMove(const std::string& path) {
  if (moveSoundId > 0) AudioPlayer::instance().stop(moveSoundId);
  moveSoundId = AudioPlayer::instance().play(path, false, 1.0f);
}
