/*
 * Tests the parental gate and the labelled check box on an empty scene. The gate tests read its
 * option values and answer, tap the matching buttons and follow the events it sends; the check box
 * tests compare its state with the values that arrive at a listener. Events recorded by the
 * fixture accumulate within a test, so each check lists all of them so far.
 */
#include <gmock/gmock.h>

#include <set>

#include "HomeFixture.h"
#include "home/CheckBoxWithLabel.h"
#include "home/ParentGate.h"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

struct Widgets : HomeFixture {
  engine::Scene* stage = nullptr;
  void SetUp() override {
    HomeFixture::SetUp();
    show(engine::Scene::create());
    stage = engine::Director::instance().runningScene();
  }
  // Puts a gate on the stage, which then holds it, at a known position and without running a
  // frame.
  ParentGate* gate() {
    auto gate = ParentGate::create();
    gate->setPosition(0, 0);
    stage->addChild(gate);
    return gate.get();
  }
  // The digit pictures on an answer button, left to right.
  static std::vector<std::string> digits(engine::Button* button) {
    std::vector<std::pair<float, std::string>> found;
    for (auto& child : button->children())
      if (child->source().rfind("parentGate", 0) == 0) found.push_back({child->position().x, child->source()});
    // Children need not be in reading order, so the digits are sorted by x before their names are
    // taken.
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    for (auto& f : found) names.push_back(f.second);
    return names;
  }
};

TEST_F(Widgets, TheGateOffersFourDistinctMultiplesOfFiveOneOfThemRight) {
  auto* g = gate();
  for (int question = 0; question < 30; ++question) {
    std::set<int> values;
    // The option values are multiplied by five to get the numbers shown, so 1 to 9 stand for 5 to
    // 45. The set drops duplicates: fewer than four members means that two buttons show the same
    // number.
    for (int i = 0; i < 4; ++i) values.insert(5 * g->optionValues()[size_t(i)]);
    EXPECT_EQ(values.size(), 4u);
    EXPECT_GE(*values.begin(), 5);
    EXPECT_LE(*values.rbegin(), 45);
    EXPECT_TRUE(values.count(g->answer()));
    // Replaces the question on the same gate, so the next pass checks new options without building
    // another gate.
    g->createQuestionMoreGame();
  }
}

TEST_F(Widgets, AnswersShowTheirDigitsCentredOnTheButton) {
  auto* g = gate();
  auto* button = g->answerButton(0);
  // Walks a copy of the child list, because removeFromParent() changes the list itself. Children
  // without a picture name are left in place.
  for (auto& child : std::vector<engine::Ptr<engine::Node>>(button->children()))
    if (!child->source().empty()) child->removeFromParent();
  g->insertNumberToButton(button, 10);
  EXPECT_THAT(digits(button), ElementsAre("parentGate1.png", "parentGate0.png"));
  // Two 40-point digits on a 120-point button: centred at 40 and 80.
  std::vector<float> xs;
  for (auto& child : button->children())
    if (!child->source().empty()) xs.push_back(child->position().x);
  // The pair is 80 wide, which leaves (120 - 80) / 2 = 20 on each side; the first digit is
  // therefore centred at 20 + 20 = 40 and the second at 80.
  EXPECT_THAT(xs, ElementsAre(40, 80));
  auto* other = g->answerButton(1);
  for (auto& child : std::vector<engine::Ptr<engine::Node>>(other->children()))
    if (!child->source().empty()) child->removeFromParent();
  g->insertNumberToButton(other, 5);
  EXPECT_THAT(digits(other), ElementsAre("parentGate5.png"));
}

TEST_F(Widgets, AWrongAnswerAsksAgainAndTheRightOneReports) {
  auto* g = gate();
  int wrong = 0;
  while (5 * g->optionValues()[size_t(wrong)] == g->answer()) ++wrong;
  // Holding the old button keeps it alive after the gate drops it. That makes the parent check
  // valid and also rules out a new button at the same address, which would defeat the comparison
  // below.
  engine::Ptr<engine::Button> old = g->answerButton(0);
  tap(g->answerButton(wrong));
  EXPECT_THAT(events, IsEmpty());
  EXPECT_EQ(old->parent(), nullptr);
  // The whole set of buttons is replaced, not just the one tapped: button 0 changes even if the
  // wrong answer was on button 1.
  EXPECT_NE(g->answerButton(0), old.get());
  // Searched for after the wrong tap, because the options and the answer belong to a new question
  // by then.
  int right = 0;
  while (5 * g->optionValues()[size_t(right)] != g->answer()) ++right;
  tap(g->answerButton(right));
  EXPECT_THAT(events, ElementsAre("okTrigger"));
  // Closing only sends an event; whoever opened the gate has to take it off the stage.
  g->closeParentGate();
  EXPECT_THAT(events, ElementsAre("okTrigger", "cancelTrigger"));
  EXPECT_EQ(g->parent(), stage);  // the gate never closes itself
}

TEST_F(Widgets, TheCheckBoxStartsSelectedAndReportsEachChange) {
  auto box = CheckBoxWithLabel::create("", "", "checkbox1.png", false);
  stage->addChild(box);
  frame();
  EXPECT_TRUE(box->checkBox()->isSelected());
  std::vector<int> values;
  auto listener = engine::Director::instance().events().addCustomListener(
      CheckBoxWithLabel::CLICK_EVENT,
      [&](engine::CustomEvent& e) { values.push_back(*static_cast<int*>(e.userData) * 10 + e.data.asInt()); });
  tap(box->checkBox());
  tap(box->checkBox());
  EXPECT_THAT(values, ElementsAre(0, 11));
  // Setting the state from code changes the box but sends no event, so the count of values stays
  // at two.
  box->setSelected(false);
  EXPECT_FALSE(box->checkBox()->isSelected());
  EXPECT_EQ(values.size(), 2u);
  // With nobody listening the value is simply dropped: it lives for the dispatch only, nothing is left to free.
  engine::Director::instance().events().removeListener(listener.get());
  tap(box->checkBox());
  EXPECT_THAT(events, ElementsAre("checkbox_click", "checkbox_click", "checkbox_click"));
}

TEST_F(Widgets, TheCaptionFollowsTheBoxAndCanBeReplaced) {
  auto box = CheckBoxWithLabel::create("", "", "checkbox1.png", true);
  EXPECT_EQ(box->label()->position().x, 50 + 10);  // the box's width times g, and a gap
  box->setLabel("checkbox0.png");
  // Counts the picture children to show that setLabel() takes the old caption away and doesn't put
  // the new one on top of it.
  int captions = 0;
  for (auto& child : box->children())
    if (dynamic_cast<engine::ImageView*>(child.get())) ++captions;
  EXPECT_EQ(captions, 1);
  EXPECT_EQ(box->label()->textureName(), "checkbox0.png");
}

}  // namespace
