#pragma once

#include <string>
#include <vector>

#include "render/Sprite.h"
#include "scene/Node.h"
#include "ui/Button.h"

class GameManager;

// The grid of the maker's other games on the title screen: up to fifteen icons from "Orbelu/moreGame.plist"
// (brought by the asset updater), in three rows of five hanging below the panel's origin, and a "more" slot
// after the last one when there are fewer. A tap stores the store action and sends "MoreGameClick"; the title
// screen then asks the parental gate before anything opens.
class MoreGamePanel : public engine::Node {
 public:
  // A request to open the parental gate; nothing in the game sends it.
  static constexpr const char* MORE_GAME_TRIGGER = "moreGameTrigger";
  static constexpr const char* LIST_FILE = "Orbelu/moreGame.plist";

  static engine::Ptr<MoreGamePanel> create();

  bool init();
  // Copies the list file into the settings store (once per panel).
  void dowloadIcon();
  void onChangedRadioButtonSelect(engine::Button* button);

  // The list indexes of the games read, the shown ones first.
  const std::vector<int>& games() const { return gameIndexes; }

  int rows = 3;
  int cols = 5;
  int moreTag = 9999;

 private:
  void addIcon(int slot, int index);
  void addMoreSlot(int slot);

  std::vector<int> gameIndexes;
  bool isLoaded = false;
  GameManager* gameManager = nullptr;
  std::vector<std::string> gameNames;
  engine::Ptr<engine::Sprite> badge;
  std::vector<std::string> iconKeys, statusKeys, idIOSKeys, idAndKeys, nameGameKeys;
};
