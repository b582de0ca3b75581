/*
 * Builds a small multiplication quiz on a transparent layer and reports the outcome as events.
 * initWithOption places the fixed pictures once, then createQuestionMoreGame deals the changing
 * part: the factor, the expected product and the answer buttons. Each button's listener carries
 * its own product to guessNumber, which either announces success or deals a new question. The gate
 * does not remove itself in either case.
 */
#include "home/ParentGate.h"

#include <algorithm>
#include <cstdlib>

#include "core/Clock.h"
#include "core/Random.h"
#include "fmt/core.h"
#include "scene/Director.h"

using namespace engine;

namespace {

// std::rand as a generator, so the shuffle follows the standard generator that the gate reseeds.
struct StandardRand {
  using result_type = unsigned;
  static constexpr result_type min() { return 0; }
  // std::shuffle scales its draws by min and max, so they must match the range that std::rand
  // returns.
  static constexpr result_type max() { return RAND_MAX; }
  result_type operator()() { return unsigned(std::rand()); }
};

Ptr<Sprite> frameSprite(const std::string& name, Vec2 position) {
  auto sprite = Sprite::createWithSpriteFrameName(name);
  sprite->setAnchor({0.5f, 0.5f});
  sprite->setPosition(position);
  return sprite;
}

// Takes a single digit, 0 to 9; larger numbers have to be split first, as insertNumberToButton
// does.
std::string digitFrame(int digit) { return fmt::format("parentGate{}.png", digit); }

}  // namespace

Ptr<ParentGate> ParentGate::create() {
  auto gate = make<ParentGate>();
  return gate->initWithOption() ? gate : nullptr;
}

bool ParentGate::initWithOption() {
  // Only the order of the answer buttons depends on this seed; the factors are drawn from
  // randomEngine.
  std::srand(unsigned(Clock::instance().now()));

  // Alpha 0 makes the layer invisible; it is there to hold the pictures and to keep touches from
  // what lies below.
  colorLayer_ = LayerColor::create(Color4B{0, 0, 0, 0});
  colorLayer_->setSwallowsTouches(true);
  addChild(colorLayer_, 1);

  bg_ = Sprite::createWithSpriteFrameName("bang_chinh.png");
  bgSize_ = bg_->contentSize();
  const float cx = bgSize_.width / 2, cy = bgSize_.height / 2;
  bg_->setAnchor({0.5f, 0.5f});
  bg_->setPosition(cx, cy);

  auto close = Button::create("close_popup_moregame.png", "close_popup_moregame.png", "", TextureResType::Plist);
  close->setPosition(cx + 291, cy + 285);
  close->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) closeParentGate();
  });

  label_ = frameSprite("label_popup_morgame.png", {cx, cy + 176});
  five_ = frameSprite("parentGate5.png", {cx - 181, cy + 30});
  times_ = frameSprite("multiplicat.png", {cx - 106, cy + 30});
  equals_ = frameSprite("equal.png", {cx + 120, cy + 30});
  for (Node* node :
       {static_cast<Node*>(bg_.get()), static_cast<Node*>(close.get()), static_cast<Node*>(label_.get()),
        static_cast<Node*>(five_.get()), static_cast<Node*>(times_.get()), static_cast<Node*>(equals_.get())})
    colorLayer_->addChild(node, 1);

  // Needs bgSize_ and colorLayer_, so it comes after both are set.
  createQuestionMoreGame();
  setContentSize(bgSize_);
  return true;
}

void ParentGate::createQuestionMoreGame() {
  if (operand_) operand_->removeFromParent();
  const float cx = bgSize_.width / 2, cy = bgSize_.height / 2;
  std::uniform_int_distribution<int> factor(1, 9);
  const int c = factor(randomEngine());
  operand_ = frameSprite(digitFrame(c), {cx - 30, cy + 30});
  colorLayer_->addChild(operand_, 1);
  answer_ = 5 * c;

  // The first entry is the right factor and the zeros are places not drawn yet.
  std::array<int, 4> options{c, 0, 0, 0};
  for (int i = 1; i < 4; ++i) {
    int drawn;
    do {
      drawn = factor(randomEngine());
    } while (std::find(options.begin(), options.begin() + i, drawn) != options.begin() + i);
    options[i] = drawn;
  }
  std::shuffle(options.begin(), options.end(), StandardRand{});

  // On the first call the pointers are still null. Later the old buttons must leave the layer
  // before the array is overwritten, or they would stay on screen.
  if (std::all_of(btnAnswers_.begin(), btnAnswers_.end(), [](const auto& b) { return b != nullptr; }))
    for (auto& button : btnAnswers_) button->removeFromParent();

  // These are the factors, not the products shown; the loop below multiplies them by 5.
  optionValues_ = options;
  for (auto& button : btnAnswers_)
    button = Button::create("button_selected_number.png", "button_selected_number.png", "", TextureResType::Plist);
  const double bb = btnAnswers_[0]->contentSize().width;
  // Centres mirrored about the middle: with buttons 100 wide they are -162, -55, 55 and 162,
  // leaving gaps of 7, 10 and 7.
  const double offsets[4] = {-(1.5 * bb + 12), -(0.5 * bb + 5), 0.5 * bb + 5, 1.5 * bb + 12};
  for (int i = 0; i < 4; ++i) {
    auto& button = btnAnswers_[i];
    const int value = 5 * optionValues_[i];
    button->setPosition(float(cx + offsets[i]), cy - 160);
    button->addTouchEventListener([this, value](Widget*, TouchEventType type) {
      if (type == TouchEventType::Ended) guessNumber(value);
    });
    insertNumberToButton(button.get(), value);
  }
  for (auto& button : btnAnswers_) colorLayer_->addChild(button, 1);
}

void ParentGate::insertNumberToButton(Button* button, int value) {
  const Size b = button->contentSize();
  if (value > 9) {
    digitTens_ = Sprite::createWithSpriteFrameName(digitFrame(value / 10));
    digitOnes_ = Sprite::createWithSpriteFrameName(digitFrame(value % 10));
    const float w1 = digitTens_->contentSize().width, w2 = digitOnes_->contentSize().width;
    // Centres the two digits as a pair. On a button 120 wide with digits 30 and 40 wide, x0 is 25,
    // the centres are 40 and 75, and 25 is left on both sides.
    const float x0 = (b.width - (w1 + w2)) * 0.5f;
    digitTens_->setAnchor({0.5f, 0.5f});
    digitOnes_->setAnchor({0.5f, 0.5f});
    digitTens_->setPosition(x0 + w1 / 2, b.height / 2);
    digitOnes_->setPosition(x0 + w1 + w2 / 2, b.height / 2);
    button->addChild(digitTens_);
    button->addChild(digitOnes_);
  } else {
    digitOnes_ = frameSprite(digitFrame(value), {b.width / 2, b.height / 2});
    button->addChild(digitOnes_);
  }
}

void ParentGate::guessNumber(int value) {
  if (value == answer_) {
    Director::instance().events().dispatchCustom(OK_TRIGGER);
  } else {
    // The whole question changes after a wrong answer, so the other three buttons cannot be tried
    // in turn.
    createQuestionMoreGame();
  }
}

void ParentGate::closeParentGate() { Director::instance().events().dispatchCustom(CANCEL_TRIGGER); }
