// The balloon quiz's rules that a playthrough cannot pin down: a new question calls off every pending move and
// parks the balloons outside it, the choices for every count, the rows the balloons stand in, a burst balloon
// that neither cheers nor sulks back into view, and the way home.
#include "SelectAnswerStage.h"

using namespace quizstage;
using testing::Contains;
using testing::Each;
using testing::Gt;

namespace {

struct QuizRules : Stage {
  void SetUp() override { open(); }

  static engine::Vec2 parked() { return {SelectAnswerScene::kParkX, SelectAnswerScene::kParkY}; }
  static void expectParked(engine::SkeletonNode* balloon, const std::string& when) {
    EXPECT_EQ(balloon->position().x, parked().x) << when << ", balloon " << balloon->tag();
    EXPECT_EQ(balloon->position().y, parked().y) << when << ", balloon " << balloon->tag();
    EXPECT_NE(balloon->name(), "true") << when << ", balloon " << balloon->tag();
  }
  // The question's balloons in their places; the others parked.
  static void expectOnlyTheQuestion(const std::string& when) {
    const int n = quiz()->count;
    for (int i = 0; i < SelectAnswerScene::kBalloonCount; ++i) {
      auto* balloon = quiz()->balloons[size_t(i)].get();
      if (i >= n) {
        expectParked(balloon, when);
        continue;
      }
      const engine::Vec2 place = quiz()->restingPlace(i, n);
      EXPECT_NEAR(balloon->position().x, place.x, 0.01) << when << ", balloon " << i;
      EXPECT_NEAR(balloon->position().y, place.y, 0.01) << when << ", balloon " << i;
    }
    EXPECT_EQ(balloonsOnScreen(), n) << when;
  }
};

TEST_F(QuizRules, ANewQuestionCallsOffPendingMovesAndParksTheRest) {
  // The first question leaves no balloon waiting at the screen's corner.
  askFor(3);
  game->wait(3.1);
  expectOnlyTheQuestion("first question");

  // A pop parks its balloon half a second later, unless a question comes first and takes the balloon back.
  askFor(4);
  game->wait(3.1);
  auto* popped = quiz()->balloons[1].get();
  tap(bodyOf(popped));
  ASSERT_EQ(quiz()->balloons.back().get(), popped);
  askFor(10);
  game->wait(1);
  EXPECT_NEAR(popped->position().x, quiz()->restingPlace(9, 10).x, 0.01);
  EXPECT_GT(popped->position().y, 0);
  game->wait(2.1);
  expectOnlyTheQuestion("a question right after a pop");

  // The next question comes as the last one's balloons end their flight: none of it carries over.
  tap(centreOf(buttonWith(true)));
  game->wait(SelectAnswerScene::kNextQuestionDelay + 3.1);
  expectOnlyTheQuestion("the question after a right answer");
}

TEST_F(QuizRules, ChoicesAreTheCountAndTwoOthersAboveZero) {
  auto expectChoices = [](int spread, const std::string& when) {
    const int n = quiz()->count;
    auto choices = quiz()->answers;
    ASSERT_EQ(choices.size(), 3u) << when;
    EXPECT_THAT(choices, Contains(n)) << when;
    EXPECT_THAT(choices, Each(Gt(0))) << when;
    for (int c : choices) EXPECT_LE(std::abs(c - n), spread) << when;
    std::sort(choices.begin(), choices.end());
    EXPECT_EQ(std::unique(choices.begin(), choices.end()), choices.end()) << when;
    // Left to right, each button carries its choice as its tag and its picture.
    const auto buttons = answerButtons();
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(buttons[i]->tag(), quiz()->answers[i]) << when;
      auto* label = dynamic_cast<engine::ImageView*>(buttons[i]->childByTag(3));
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->textureName(), fmt::format("{}Answer.png", quiz()->answers[i])) << when;
    }
  };
  std::vector<bool> seen(11, false);
  for (int k = 0; k < 300; ++k) {
    quiz()->setQuestion();
    seen[size_t(quiz()->count)] = true;
    expectChoices(2, fmt::format("question of {}", quiz()->count));
    if (quiz()->count == 1) {
      auto choices = quiz()->answers;
      std::sort(choices.begin(), choices.end());
      EXPECT_EQ(choices, (std::vector<int>{1, 2, 3}));
    }
  }
  for (int n = 1; n <= 10; ++n) EXPECT_TRUE(seen[size_t(n)]) << "no question of " << n << " in 300";

  // After a pop the choices spread by three, and still hold the new count.
  for (int n = 9; n >= 1; --n)
    for (int k = 0; k < 30; ++k) {
      quiz()->count = n + 1;
      quiz()->modifyAnswer();
      ASSERT_EQ(quiz()->count, n);
      expectChoices(3, fmt::format("a pop down to {}", n));
    }
}

struct Rows {
  int count, upper, lower;
};

TEST_F(QuizRules, BalloonsStandInARowOfUpToFiveAndTheRestCentredBelow) {
  const float W = engine::Director::instance().visibleSize().width;
  for (Rows rows : {Rows{1, 1, 0}, Rows{4, 4, 0}, Rows{5, 5, 0}, Rows{6, 5, 1}, Rows{8, 5, 3}, Rows{10, 5, 5}}) {
    askFor(rows.count);
    game->wait(3.1);
    const float top = quiz()->restingPlace(0, rows.count).y, bw = quiz()->balloonWidth;
    std::vector<float> upper, lower;
    for (int i = 0; i < rows.count; ++i) {
      const engine::Vec2 at = quiz()->balloons[size_t(i)]->position();
      if (std::abs(at.y - top) < 0.01f)
        upper.push_back(at.x);
      else if (std::abs(at.y - (top - 1.5f * bw)) < 0.01f)
        lower.push_back(at.x);
    }
    EXPECT_EQ(int(upper.size()), rows.upper) << rows.count << " balloons";
    EXPECT_EQ(int(lower.size()), rows.lower) << rows.count << " balloons";
    // Neighbours a balloon width and a gap apart; a short row is centred.
    for (auto* row : {&upper, &lower}) {
      for (size_t i = 1; i < row->size(); ++i)
        EXPECT_NEAR((*row)[i] - (*row)[i - 1], bw + float(GameManager::getInstance()->getGapValue()), 0.01);
      if (!row->empty() && row->size() < 5) {
        EXPECT_NEAR((row->front() + row->back()) / 2, W / 2, 12) << rows.count << " balloons";
      }
    }
  }
}

TEST_F(QuizRules, ABurstBalloonNeitherCheersNorSulksBackIntoView) {
  for (bool right : {false, true}) {
    askFor(5);
    game->wait(3.1);
    auto* burst = quiz()->balloons[2].get();
    tap(bodyOf(burst));
    const std::string boom = quiz()->balloonColour + " boom";
    ASSERT_EQ(playing(burst), boom);
    tap(centreOf(buttonWith(right)));
    EXPECT_EQ(playing(burst), boom) << (right ? "right" : "wrong");
    EXPECT_EQ(playing(quiz()->balloons.front().get()), right ? "true" : "false");
    game->wait(0.6);
    expectParked(burst, right ? "after a right answer" : "after a wrong answer");
    game->wait(1);
  }
}

TEST_F(QuizRules, TheHomeButtonClicksAndLeavesForTheMenu) {
  const engine::Rect box = quiz()->homeButton->worldBoundingBox();
  tap({box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2});
  EXPECT_EQ(heard("sounds/click.mp3"), 1);
  ASSERT_TRUE(game->waitUntil([&] { return game->scene() == "SelectModeScene"; }, 2));
  EXPECT_THAT(missing(), testing::IsEmpty());
}

}  // namespace
