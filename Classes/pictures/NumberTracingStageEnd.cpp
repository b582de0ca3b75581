// How a picture ends and how the game is left: the sticker award, the done button's popup, and the leaving
// operations of the back button and the popup's three buttons.
#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "pictures/NumberTracing.h"
#include "pictures/PopupDoneStageNumberTracing.h"
#include "pictures/StickerBook.h"

using namespace engine;

namespace {

void runSceneLater(Node* node, SceneType type) {
  node->run(sequence(delay(0.1f), call([type] { SceneManager::getInstance()->runSceneWithType(type, 0); })));
}

}  // namespace

void NumberTracing::stageEndReward() {
  rewardGiven = true;
  const float s = Lib::scale_of_sprite;
  if (doneButton) doneButton->run(repeatForever(sequence(scaleTo(0.5f, s * 1.2f), scaleTo(0.5f, s))));
  setSticker();
}

void NumberTracing::setSticker() { StickerBook::award(itemName()); }

void NumberTracing::doneStage() {
  // The popup swallows every touch once shown, so a second one cannot be asked for.
  if (popup) return;
  Lib::playSoundOne("sounds/gift.mp3");
  if (doneButton) {
    doneButton->stopAllActions();
    doneButton->setScale(Lib::scale_of_sprite);
  }
  popup = PopupDoneStageNumberTracing::create(this);
  addChild(popup, kPopupZ);
}

void NumberTracing::onBackButton() {
  if (!beginLeaving()) return;
  Lib::playSoundClick();
  goNextStage = false;
  GameManager::getInstance()->showInterstial();
}

void NumberTracing::goToHome() { onBackButton(); }

void NumberTracing::goToChooseGame() {
  if (!beginLeaving()) return;
  Lib::playSoundClick();
  Lib::index_page_number_game = Lib::index_item / 4;
  goNextStage = false;
  GameManager::getInstance()->showInterstial();
}

void NumberTracing::nextStage() {
  if (!beginLeaving()) return;
  Lib::index_item = Lib::index_item + 1 < int(itemNames.size()) ? Lib::index_item + 1 : 0;
  Lib::playSoundClick();
  Lib::index_page_number_game = Lib::index_item / 4;
  goNextStage = true;
  AudioManager::getInstance()->stopBackgroundEffect();
  GameManager::getInstance()->showInterstial();
}

void NumberTracing::restart() {
  if (!beginLeaving()) return;
  Lib::playSoundClick();
  AudioManager::getInstance()->stopBackgroundEffect();
  Lib::index_page_number_game = Lib::index_item / 4;
  runSceneLater(this, NUMBER_TRACING);
}

void NumberTracing::onAdsRewarded() { runSceneLater(this, goNextStage ? NUMBER_TRACING : MENU_NUMBER_GAME); }
