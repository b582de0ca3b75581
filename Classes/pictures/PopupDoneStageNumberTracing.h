#pragma once

#include <vector>

#include "core/Ref.h"
#include "render/Sprite.h"
#include "scene/Node.h"
#include "ui/Button.h"

class NumberTracing;

// The end-of-stage popup of the picture game: the new sticker, or one star per phase completed, and three
// buttons: back to the picture menu, play the picture again, next picture. It swallows every touch beneath it
// and lives until the scene is replaced. Its parent is the game that created it.
class PopupDoneStageNumberTracing : public engine::Node {
 public:
  // Builds every node at once; the stars or the sticker follow one action tick later.
  static engine::Ptr<PopupDoneStageNumberTracing> create(NumberTracing* game);

  explicit PopupDoneStageNumberTracing(NumberTracing* game);

  void showStar();
  // Every star there is pulses forever; run when the note has grown.
  void actionForStar();
  void touchForBackGround();
  void goToChooseGame();
  void replayGame();
  void nextGame();
  // Pulses the sprite forever between 1.1 and 1, 0.5 s each way.
  static void actionScale(engine::Node* sprite);

  engine::Sprite* darkBackground() const { return background.get(); }
  engine::Sprite* note() const { return noteSprite.get(); }
  engine::Button* menuButton() const { return menuBt.get(); }
  engine::Button* replayButton() const { return replayBt.get(); }
  engine::Button* nextButton() const { return nextBt.get(); }
  engine::Sprite* sticker() const { return bigSticker.get(); }
  const std::vector<engine::Ptr<engine::Sprite>>& stars() const { return starSprites; }

 private:
  void build();
  engine::Ptr<engine::Button> addNoteButton(const std::string& image, engine::Vec2 position,
                                            void (PopupDoneStageNumberTracing::*leave)());
  void addStar(const std::string& image, engine::Vec2 position);

  NumberTracing* game;
  engine::Ptr<engine::Sprite> background, light, noteSprite, innerLight, bigSticker;
  engine::Ptr<engine::Button> menuBt, replayBt, nextBt;
  std::vector<engine::Ptr<engine::Sprite>> starSprites;
};
