#pragma once

#include <string>

#include "core/Ref.h"
#include "render/Sprite.h"
#include "scene/Node.h"
#include "ui/Button.h"

class TowerGame;

// The end of every tower game: a dimmed screen, a panel that pops in with one to three stars (one always, two
// from twenty blocks, three for a won tower), the menu button and either replay (after a loss) or next (after a
// win). It swallows every touch beneath it. Its parent is the game, which it reads one frame after it is built
// and to which every choice goes back.
class PopupDoneTowerGame : public engine::Node {
 public:
  static constexpr int kStarsForTwo = 20;

  static engine::Ptr<PopupDoneTowerGame> create();

  PopupDoneTowerGame();
  ~PopupDoneTowerGame() override;

  void showStar();
  // Every lit star pulses forever; run when the panel has popped in.
  void actionForStar();
  void touchForBackGround();
  void goToHome();
  void replayGame();
  void nextGame();
  // Pulses forever between 1.05 and 1, 0.5 s each way.
  static void actionScale(engine::Sprite* sprite);

  engine::Ptr<engine::Sprite> overlay, panel;
  engine::Ptr<engine::Button> menuButton, replayButton, nextButton;
  engine::Ptr<engine::Sprite> starDark1, starLit1, starDark2, starLit2, starDark3, starLit3;

 private:
  TowerGame* game() const;
  // A button of the panel; lifting the finger on it hands the choice to the game.
  engine::Ptr<engine::Button> addButton(const std::string& image, engine::Vec2 at,
                                        void (PopupDoneTowerGame::*choice)());
  engine::Ptr<engine::Sprite> addStar(const std::string& image, engine::Vec2 at, bool dark);
};
