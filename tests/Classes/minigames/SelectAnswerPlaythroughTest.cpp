// The balloon quiz played by touch alone in the whole game with its baked art, at the three screen sizes: a wrong
// answer and its lock, balloons popped down to one, right answers with their cheer and the next question, a pop
// during the cheer; the balloons on the screen always number the question, and nothing asked for is missing.
#include "SelectAnswerStage.h"

using namespace quizstage;
using testing::Contains;

namespace {

struct Screen {
  int width, height, dpi;
};

void PrintTo(const Screen& s, std::ostream* os) { *os << s.width << "x" << s.height; }

struct QuizPlaythrough : Stage, testing::WithParamInterface<Screen> {
  void SetUp() override { open(GetParam().width, GetParam().height, GetParam().dpi); }

  static std::vector<int> labels() {
    return {quiz()->leftButton->tag(), quiz()->middleButton->tag(), quiz()->rightButton->tag()};
  }
  // Three different choices above 0, one of them the count.
  static void expectChoices() {
    auto choices = labels();
    EXPECT_THAT(choices, Contains(quiz()->count));
    std::sort(choices.begin(), choices.end());
    EXPECT_EQ(std::unique(choices.begin(), choices.end()), choices.end());
    EXPECT_GT(choices.front(), 0);
  }
  // Lets the new question's balloons rise, then checks that the screen shows exactly them.
  void risen(const std::string& moment) {
    game->wait(1.5);
    shot(moment + "-rising");
    game->wait(1.6);
    EXPECT_EQ(balloonsOnScreen(), quiz()->count) << moment;
    for (int i = 0; i < quiz()->count; ++i) {
      auto* balloon = quiz()->balloons[size_t(i)].get();
      EXPECT_EQ(balloon->name(), "true") << moment;
      const engine::Vec2 place = quiz()->restingPlace(i, quiz()->count);
      EXPECT_NEAR(balloon->position().x, place.x, 0.01) << moment << ", balloon " << i;
      EXPECT_NEAR(balloon->position().y, place.y, 0.01) << moment << ", balloon " << i;
    }
    expectChoices();
    shot(moment);
  }
  void answerRight(const std::string& moment) {
    const int count = quiz()->count;
    const long voices = heard(fmt::format("number/En/{}.mp3", count)), cheers = heard("sounds/applause.mp3");
    tap(centreOf(buttonWith(true)));
    const double answeredAt = game->time();
    EXPECT_FALSE(quiz()->answerable);
    for (auto* button : answerButtons()) EXPECT_EQ(look(button), 1);
    EXPECT_EQ(heard(fmt::format("number/En/{}.mp3", count)), voices + 1);
    game->wait(0.4);
    EXPECT_EQ(heard("sounds/applause.mp3"), cheers + 1);
    EXPECT_EQ(playing(quiz()->balloons.front().get()), "true");
    shot(moment + "-cheer");
    game->wait(5);
    shot(moment + "-flying");
    // 7 s after the answer, the next question: its balloons start behind the meadow, which is solid up to more
    // than a quarter of the screen.
    ASSERT_TRUE(game->waitUntil([] { return quiz()->answerable; }, 2));
    EXPECT_NEAR(game->time() - answeredAt, SelectAnswerScene::kNextQuestionDelay, 0.05);
    const float hidden = engine::Director::instance().visibleSize().height * 0.26f;
    for (int i = 0; i < quiz()->count; ++i)
      EXPECT_LT(SelectAnswerScene::balloonBox(quiz()->balloons[size_t(i)].get()).maxY(), hidden) << moment;
    shot(moment + "-behind-the-meadow");
    for (auto* button : answerButtons()) EXPECT_EQ(look(button), 0);
  }
  void pop(const std::string& moment) {
    const int count = quiz()->count;
    const long pops = heard("sounds/baloonPop.mp3");
    auto* balloon = quiz()->balloons[size_t(count / 2)].get();
    tap(bodyOf(balloon));
    EXPECT_EQ(heard("sounds/baloonPop.mp3"), pops + 1) << moment;
    EXPECT_EQ(quiz()->count, count - 1) << moment;
    EXPECT_EQ(balloon->name(), "false");
    EXPECT_EQ(quiz()->balloons.back().get(), balloon) << "a popped balloon goes to the end of the list";
    expectChoices();
    game->wait(0.1);
    shot(moment);
    game->wait(0.15);
    shot(moment + "-burst");
    game->wait(0.35);
    EXPECT_EQ(balloonsOnScreen(), quiz()->count) << moment;
  }
};

TEST_P(QuizPlaythrough, RightWrongAndPoppedQuestionsByTouch) {
  risen("first");

  // A wrong answer buzzes and greys the buttons for a second; a tap meanwhile does nothing.
  tap(centreOf(buttonWith(false)));
  EXPECT_EQ(heard("sounds/wrong.mp3"), 1);
  EXPECT_EQ(look(quiz()->leftButton.get()), 2);
  EXPECT_EQ(playing(quiz()->balloons.front().get()), "false");
  game->wait(0.3);
  shot("wrong");
  tap(centreOf(buttonWith(true)));
  EXPECT_EQ(heard("sounds/wrong.mp3"), 1);
  EXPECT_EQ(heard("sounds/applause.mp3"), 0);
  game->wait(0.8);
  EXPECT_TRUE(quiz()->answerable);
  EXPECT_EQ(look(quiz()->leftButton.get()), 0);

  // Right answers until there are at least two balloons to pop.
  for (int q = 0; q < 12 && quiz()->count < 2; ++q) {
    answerRight("single");
    risen("single");
  }
  ASSERT_GE(quiz()->count, 2);

  // Popping down to one balloon; the last one cannot be popped.
  while (quiz()->count > 1) pop(fmt::format("pop-to-{}", quiz()->count - 1));
  const long pops = heard("sounds/baloonPop.mp3");
  tap(bodyOf(quiz()->balloons.front().get()));
  EXPECT_EQ(heard("sounds/baloonPop.mp3"), pops);
  EXPECT_EQ(quiz()->count, 1);
  EXPECT_EQ(balloonsOnScreen(), 1);
  answerRight("after-pops");
  risen("next");

  // A pop while the balloons still rise, and the right answer at once: the burst balloon goes and stays burst,
  // the others cheer and fly, and they land exactly in their places next time.
  for (int q = 0; q < 12; ++q) {
    answerRight("to-a-rising-pop");
    if (quiz()->count >= 2) break;
    risen("single");
  }
  ASSERT_GE(quiz()->count, 2);
  game->wait(1);
  auto* burst = quiz()->balloons.front().get();
  tap(bodyOf(burst));
  EXPECT_EQ(burst->name(), "false");
  tap(centreOf(buttonWith(true)));
  EXPECT_EQ(playing(burst), quiz()->balloonColour + " boom");
  game->wait(0.6);
  EXPECT_EQ(balloonsOnScreen(), quiz()->count);
  game->wait(6.5);
  risen("after-rising-pop");

  // A few more questions, each with its own count of balloons.
  for (int q = 0; q < 3; ++q) {
    answerRight(fmt::format("more{}", q));
    risen(fmt::format("more{}", q));
  }
  EXPECT_THAT(missing(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Screens, QuizPlaythrough,
                         testing::Values(Screen{750, 1334, 320}, Screen{1080, 2340, 440}, Screen{1536, 2048, 264}),
                         [](const testing::TestParamInfo<Screen>& info) {
                           return fmt::format("{}x{}", info.param.width, info.param.height);
                         });

}  // namespace
