#pragma once

#include <array>

#include "render/LayerColor.h"
#include "render/Sprite.h"
#include "ui/Button.h"
#include "ui/Layout.h"

// The question a parent answers before the store opens: 5 x c = ?, with four answer buttons. It reports a right
// answer with OK_TRIGGER and the close button with CANCEL_TRIGGER; whoever opened it closes it.
class ParentGate : public engine::Layout {
 public:
  static constexpr const char* OK_TRIGGER = "okTrigger";
  static constexpr const char* CANCEL_TRIGGER = "cancelTrigger";
  static constexpr const char* CHOOSE_RIGHT = "chooseRight";

  static engine::Ptr<ParentGate> create();

  bool initWithOption();
  // A new factor and four new answer buttons.
  void createQuestionMoreGame();
  // Shows a number of one or two digits on an answer button, as digit pictures.
  void insertNumberToButton(engine::Button* button, int value);
  void guessNumber(int value);
  void closeParentGate();

  int answer() const { return answer_; }
  const std::array<int, 4>& optionValues() const { return optionValues_; }
  engine::Button* answerButton(int i) const { return btnAnswers_[i].get(); }

 private:
  engine::Size bgSize_;
  std::array<int, 4> optionValues_{};
  engine::Ptr<engine::LayerColor> colorLayer_;
  engine::Ptr<engine::Sprite> bg_, five_, label_, times_, equals_, operand_, digitTens_, digitOnes_;
  int answer_ = 0;
  std::array<engine::Ptr<engine::Button>, 4> btnAnswers_;
};
