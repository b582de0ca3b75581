#pragma once

#include <array>
#include <vector>

#include "core/Ref.h"
#include "render/Sprite.h"
#include "scene/Events.h"
#include "scene/Scene.h"
#include "ui/Button.h"
#include "ui/PageView.h"

// The picture menu: the thirty pictures four to a page on a paged view, each a wooden note with its line art and
// ten slots for the stickers it has won. A tap opens the picture game on that picture. Entered right after a
// sticker was won, the menu pops the new sticker up in the middle and flies it into its slot. An engine scene of
// its own: it hears no advertising event. Once the scene before it has gone, the textures only that one used are
// let go.
class MenuNumberGame : public engine::Scene {
 public:
  static constexpr int kPerPage = 4;

  static engine::Ptr<engine::Scene> createScene();

  MenuNumberGame();
  ~MenuNumberGame() override;
  bool init();
  void update(float dt) override;
  void onEnterTransitionDidFinish() override;

  void onButtonChosenNumberClicked(engine::Widget* sender, engine::TouchEventType type);
  void goToNumberGame();
  void pageViewEvent(engine::PageView* sender, engine::PageView::EventType type);
  void updateScene(float dt);
  // The sticker fly-in, when a sticker was just won.
  void positionForButton();
  // Where the slot of the sticker just won lies on the screen while its picture's page is shown.
  engine::Vec2 getPositionForSticker();
  void scrollForPageView();
  void goToHome();
  void prevPage();
  void nextPage();
  // Each corner decoration's listener: a tap bounces it once.
  void touchForItem1Bg();
  void touchForItem2Bg();
  void touchForItem3Bg();
  void touchForItem4Bg();

  // Where picture j (0 ... 3) of a page stands in the page, and where slot k (0 ... 9) stands on its note.
  static engine::Vec2 buttonPosition(int j);
  static engine::Vec2 slotPosition(int k, float slotWidth);
  // The line art's scale on the note.
  static float lineArtScale(const std::string& item);

  bool isInputEnabled() const { return inputEnabled; }
  int getCurrentPage() const { return currentPage; }
  int getPageCount() const { return pageCount; }
  engine::PageView* getPageView() const { return pageView.get(); }
  engine::Button* pictureButton(int picture) const { return pictureButtons[size_t(picture)].get(); }
  engine::Sprite* stickerSlot(int picture, int slot) const { return stickerSlots[size_t(10 * picture + slot)].get(); }
  engine::Sprite* decoration(int n) const { return decorations[size_t(n)].get(); }
  engine::Sprite* activePageDot() const { return activeDot.get(); }
  engine::Sprite* pageDot(int page) const { return pageDots[size_t(page)].get(); }
  engine::Sprite* getFlyingSticker() const { return flyingSticker.get(); }
  engine::Button* homeButton() const { return homeBt.get(); }
  engine::Button* prevButton() const { return prevBt.get(); }
  engine::Button* nextButton() const { return nextBt.get(); }

 private:
  void addBackground();
  void addDecorations();
  void addNavigation();
  void addPages();
  void addPageDots();
  engine::Ptr<engine::Button> createPictureButton(int picture);
  void listenToDecoration(int n);
  void onDecorationTouched(int n);
  void stickerLanded(engine::Sprite* slot);

  bool inputEnabled = true;
  int currentPage = 0;
  int pageCount = 0;
  std::array<bool, 4> decorationReady{true, true, true, true};
  std::array<bool, 2> skeletonReady{true, true};

  engine::Ptr<engine::Sprite> background;
  std::array<engine::Ptr<engine::Sprite>, 4> decorations;
  engine::Ptr<engine::Button> homeBt, prevBt, nextBt;
  engine::Ptr<engine::PageView> pageView;
  std::vector<engine::Ptr<engine::Button>> pictureButtons;
  std::vector<engine::Ptr<engine::Sprite>> stickerSlots;
  std::vector<engine::Ptr<engine::Sprite>> pageDots;
  engine::Ptr<engine::Sprite> activeDot;
  engine::Ptr<engine::Sprite> flyingSticker;
};
