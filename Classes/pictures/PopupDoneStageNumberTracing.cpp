/*
 * Lays out the end-of-stage popup and animates it. The constructor runs build(), which sets up the
 * dimmed background, the light, the note and its three buttons, and queues showStar() for the next
 * action tick. showStar() puts either the stars or the new sticker on the note, depending on
 * Lib::check_has_sticker. The note takes 1.5 s to grow, and its last action starts the stars
 * pulsing through actionForStar(). A button plays the click and passes control to the game, which
 * does the actual leaving.
 */
#include "pictures/PopupDoneStageNumberTracing.h"

#include "actions/Actions.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "pictures/NumberTracing.h"
#include "pictures/StickerBook.h"
#include "scene/Director.h"

using namespace engine;

namespace {

constexpr float kButtonY = 155, kButtonInset = 125;

// Starts with the move to `to`, so the sprite should already be at scale `from`; otherwise the
// first half-cycle begins from another size. One full cycle takes 1 s.
Ptr<RepeatForever> pulse(float from, float to) {
  return repeatForever(sequence(scaleTo(0.5f, to), scaleTo(0.5f, from)));
}

}  // namespace

Ptr<PopupDoneStageNumberTracing> PopupDoneStageNumberTracing::create(NumberTracing* game) {
  return make<PopupDoneStageNumberTracing>(game);
}

PopupDoneStageNumberTracing::PopupDoneStageNumberTracing(NumberTracing* game) : game(game) { build(); }

void PopupDoneStageNumberTracing::build() {
  const float s = Lib::scale_of_sprite;
  const Size w = Lib::window_object;
  const Vec2 centre{w.width * 0.5f, w.height * 0.5f};

  background = Sprite::create("images/white_bg.png");
  background->setColor(Color3B::black());
  background->setOpacity(150);
  stretchTo(background.get(), w);
  background->setPosition(centre);
  addChild(background);
  touchForBackGround();

  light = Sprite::create("images/light_effect.png");
  light->setScale(0);
  light->setPosition(centre);
  addChild(light);
  // The first half second grows the light from 0 to 1.2 s; after that it swings between 0.9 s and
  // 1.2 s for as long as it runs.
  light->run(repeatForever(sequence(scaleTo(0.5f, s * 1.2f), scaleTo(0.5f, s * 0.9f))));

  noteSprite =
      Sprite::create(Lib::check_has_sticker ? "images/note_achivement_normal.png" : "images/note_achivement.png");
  noteSprite->setScale(0);
  noteSprite->setPosition(centre);
  addChild(noteSprite);
  // Overshoots to 1.2 s, dips to 0.9 s and settles at s, 0.5 s each. The call comes last, so the
  // stars added by showStar() are already there when their pulse starts at 1.5 s.
  noteSprite->run(
      sequence(scaleTo(0.5f, s * 1.2f), scaleTo(0.5f, s * 0.9f), scaleTo(0.5f, s), call([this] { actionForStar(); })));

  // The buttons are children of the note, so they are placed in its own coordinates and grow with
  // it. For a note 600 wide their x would be 125, 300 and 475.
  const float noteWidth = noteSprite->contentSize().width;
  menuBt = addNoteButton("images/menu_number_game_bt.png", {kButtonInset, kButtonY},
                         &PopupDoneStageNumberTracing::goToChooseGame);
  replayBt =
      addNoteButton("images/replay_bt.png", {noteWidth * 0.5f, kButtonY}, &PopupDoneStageNumberTracing::replayGame);
  nextBt = addNoteButton("images/next_stage_bt.png", {noteWidth - kButtonInset, kButtonY},
                         &PopupDoneStageNumberTracing::nextGame);

  // The zero delay leaves showStar() to the action system instead of calling it inside the
  // constructor.
  background->run(sequence(delay(0), call([this] { showStar(); })));
}

Ptr<Button> PopupDoneStageNumberTracing::addNoteButton(const std::string& image, Vec2 position,
                                                       void (PopupDoneStageNumberTracing::*leave)()) {
  auto button = Button::create(image);
  button->setTouchEnabled(true);
  button->setPosition(position);
  // Each button's own operation plays the click and hands over to the game's leaving operation.
  button->addTouchEventListener([this, leave](Widget*, TouchEventType type) {
    // Only the end of a touch on the button triggers `leave`; the other touch events are ignored.
    if (type == TouchEventType::Ended) (this->*leave)();
  });
  noteSprite->addChild(button);
  return button;
}

void PopupDoneStageNumberTracing::touchForBackGround() {
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onBegan = [this](Touch& touch) {
    // Tested at the moment of each touch, so a hidden popup claims nothing and lets touches
    // through to what lies beneath.
    return isVisible() && background->boundingBox().contains(touch.location);
  };
  Director::instance().events().addListener(listener, background.get());
}

void PopupDoneStageNumberTracing::showStar() {
  const Size note = noteSprite->contentSize();
  const Vec2 middle{note.width * 0.5f, note.height * 0.5f};
  // build() has already chosen the note image from this same flag, so it must not change in the
  // tick between. In the sticker case starSprites stays empty and actionForStar() has nothing to
  // do.
  if (!Lib::check_has_sticker) {
    if (game->dashDone) addStar("images/star1.png", {119, 395});
    if (game->paintDone) addStar("images/star2.png", {306, 435});
    if (game->stageDone) addStar("images/star3.png", {494, 395});
    return;
  }
  innerLight = Sprite::create("images/light_effect.png");
  innerLight->setScale(0.4f);
  innerLight->setPosition(middle);
  noteSprite->addChild(innerLight);
  // The pulse and the rotation run side by side on the same sprite. Two half turns of 3 s each
  // make one full turn in 6 s.
  innerLight->run(pulse(0.4f, 0.5f));
  innerLight->run(repeatForever(sequence(rotateBy(3, 180), rotateBy(3, 180))));

  bigSticker = Sprite::create(StickerBook::bigImage(Lib::number_of_sticker));
  bigSticker->setScale(0);
  bigSticker->setPosition(middle);
  noteSprite->addChild(bigSticker);
  // A random choice between two entrances: a stretch to 1.3 in height that settles after 1 s, or
  // growth with three full turns (1080 degrees) over 1.5 s. Both end at scale 1, where the pulse
  // of actionScale() begins.
  Ptr<FiniteTimeAction> entrance;
  if (Lib::randomValueBetween(0, 1) == 1)
    entrance = sequence(scaleTo(0.5f, 1, 1.3f), scaleTo(0.5f, 1));
  else
    entrance = spawn(scaleTo(1.5f, 1), rotateBy(1.5f, 1080));
  Sprite* sticker = bigSticker.get();
  bigSticker->run(sequence(entrance, call([sticker] { actionScale(sticker); })));
}

void PopupDoneStageNumberTracing::addStar(const std::string& image, Vec2 position) {
  auto star = Sprite::create(image);
  star->setPosition(position);
  noteSprite->addChild(star);
  starSprites.push_back(star);
}

void PopupDoneStageNumberTracing::actionForStar() {
  for (auto& star : starSprites) actionScale(star.get());
}

void PopupDoneStageNumberTracing::actionScale(Node* sprite) { sprite->run(pulse(1, 1.1f)); }

void PopupDoneStageNumberTracing::goToChooseGame() {
  Lib::playSoundClick();
  game->goToChooseGame();
}

void PopupDoneStageNumberTracing::replayGame() {
  Lib::playSoundClick();
  game->restart();
}

void PopupDoneStageNumberTracing::nextGame() {
  Lib::playSoundClick();
  game->nextStage();
}
