/*
 * Builds the paged picture menu, keeps track of the page shown and passes the chosen picture on
 * through Lib before the scene changes. init() runs the build in a fixed order, because later
 * steps read the nodes and page numbers that earlier ones set. inputEnabled is the shared gate: it
 * closes when a tap leads out of the menu or a won sticker is flying, and page tracking pauses
 * with it. The fly-in runs from positionForButton() through a chain of actions to stickerLanded(),
 * whose last callback opens the gate again.
 */
#include "pictures/MenuNumberGame.h"

#include <fmt/core.h>

#include <cmath>
#include <cstdlib>

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "app/SceneManager.h"
#include "common/GameTables.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "core/Clock.h"
#include "pictures/StickerBook.h"
#include "render/ParticleSystem.h"
#include "render/TextureCache.h"
#include "scene/Director.h"
#include "ui/Layout.h"

using namespace engine;

namespace {

// The note's own space: slot 0 of each row, and the gap between slots.
constexpr float kSlotX = 73, kUpperRowY = 125, kLowerRowY = 79, kSlotGap = 3;

// The line art a note shows.
std::string lineArtFile(const std::string& item) { return fmt::format("images/image_line/{}_LINE.png", item); }

Ptr<Button> imageButton(const std::string& image) {
  auto button = Button::create(image);
  button->setTouchEnabled(true);
  return button;
}

}  // namespace

Ptr<Scene> MenuNumberGame::createScene() {
  auto scene = make<MenuNumberGame>();
  if (!scene->init()) return nullptr;
  return scene;
}

MenuNumberGame::MenuNumberGame() { std::srand(unsigned(Clock::instance().now())); }

MenuNumberGame::~MenuNumberGame() = default;

// Even j stands left and odd j right of the window's centre, with 0 and 1 in the upper row. For j
// = 2 the offsets are -170 and -195 design pixels, the lower left, scaled to the screen.
Vec2 MenuNumberGame::buttonPosition(int j) {
  const float s = Lib::scale_of_sprite;
  const Size w = Lib::window_object;
  const float dx = j % 2 == 0 ? -170.f : 170.f;
  const float dy = j < 2 ? 289.f : -195.f;
  return {w.width * 0.5f + dx * s, w.height * 0.5f + dy * s};
}

// The result is in the note's own unscaled space, as the slots are children of the button and take
// its scale. With slots 40 wide, k = 7 is column 2 of the lower row: x = 73 + 2 * 43 = 159, y =
// 79.
Vec2 MenuNumberGame::slotPosition(int k, float slotWidth) {
  const int column = k % 5;
  return {kSlotX + float(column) * (slotWidth + kSlotGap), k < 5 ? kUpperRowY : kLowerRowY};
}

// Names are compared letter for letter, so an item spelled differently here and in the table falls
// through to 0.27.
float MenuNumberGame::lineArtScale(const std::string& item) {
  if (item == "BOAT" || item == "PEAR" || item == "SCRARECROW") return 0.24f;
  if (item == "YACHT" || item == "BEARBALL") return 0.2f;
  return 0.27f;
}

// The page number must be read first, since addPages() scrolls to it and addPageDots() places the
// active dot by it.
bool MenuNumberGame::init() {
  currentPage = Lib::index_page_number_game;
  // A part-filled page counts as a whole one: thirty pictures give 7.5, rounded up to 8, and the
  // last page holds two.
  pageCount = int(std::ceil(float(itemNames.size()) * 0.25f));
  addBackground();
  addDecorations();
  addNavigation();
  addPages();
  addPageDots();
  // Must come after addPages(): it looks up the target in stickerSlots and locks the page view.
  positionForButton();
  scheduleUpdate();
  schedule([this](float dt) { updateScene(dt); }, 0.25f, "updateScene");
  return true;
}

void MenuNumberGame::addBackground() {
  const Size w = Lib::window_object;
  background = Sprite::create("images/bg_menu_game.png");
  stretchTo(background.get(), w);
  background->setPosition(w.width * 0.5f, w.height * 0.5f);
  addChild(background, 0);
}

void MenuNumberGame::addDecorations() {
  const float s = Lib::scale_of_sprite;
  const float W = Lib::window_object.width;
  for (int n = 0; n < 4; ++n) {
    auto item = Sprite::create(fmt::format("images/item{}_bg_menu.png", n + 1));
    const Size c = item->contentSize();
    const float low = c.height * s * 0.5f;
    // low is half the scaled height, so it sets an item's lower edge on the bottom of the screen;
    // the added terms lift it from there.
    const Vec2 places[4] = {{c.width * s * 0.5f, low + 13},
                            {W * 0.5f - 82 * s, low},
                            {W * 0.5f + 174 * s, low + 18 * s},
                            {W - c.width * s * 0.5f, low + 28 * s}};
    item->setScale(s);
    item->setPosition(places[n]);
    addChild(item, 500);
    decorations[size_t(n)] = item;
  }
  // The listeners take their sprites from decorations, so the loop above has to fill it first.
  touchForItem1Bg();
  touchForItem2Bg();
  touchForItem3Bg();
  touchForItem4Bg();
}

void MenuNumberGame::touchForItem1Bg() { listenToDecoration(0); }
void MenuNumberGame::touchForItem2Bg() { listenToDecoration(1); }
void MenuNumberGame::touchForItem3Bg() { listenToDecoration(2); }
void MenuNumberGame::touchForItem4Bg() { listenToDecoration(3); }

void MenuNumberGame::listenToDecoration(int n) {
  Sprite* item = decorations[size_t(n)].get();
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onBegan = [this, n, item](Touch& touch) {
    // Returning false for a miss, or while the item is still bouncing, leaves the touch to other
    // listeners; only an accepted tap is swallowed.
    if (!decorationReady[size_t(n)] || !item->boundingBox().contains(touch.location)) return false;
    onDecorationTouched(n);
    return true;
  };
  Director::instance().events().addListener(listener, item);
}

// The ready flag stays down for the half second of the bounce, so a second tap can't start another
// scaling on top of the first. Each decoration has its own flag, so the others still answer.
void MenuNumberGame::onDecorationTouched(int n) {
  const float s = Lib::scale_of_sprite;
  decorationReady[size_t(n)] = false;
  decorations[size_t(n)]->run(
      sequence(scaleTo(0.25f, s * 1.2f), scaleTo(0.25f, s), call([this, n] { decorationReady[size_t(n)] = true; })));
}

void MenuNumberGame::addNavigation() {
  const float s = Lib::scale_of_sprite;
  const Size w = Lib::window_object;
  homeBt = imageButton("images/home_bt.png");
  homeBt->setScale(s);
  homeBt->setPosition(w.width * 79 / 750, w.height - (homeBt->contentSize().height * 0.5f + 18) * s);
  homeBt->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) goToHome();
  });
  addChild(homeBt, 500);

  prevBt = imageButton("images/prev_stage_number_bt.png");
  // Anchored at its left edge, the button keeps a gap of 10 design pixels to the screen's side
  // whatever its width; the next button mirrors this from the right.
  prevBt->setAnchor({0, 0.5f});
  prevBt->setPosition(10 * s, w.height * 700 / 1334);
  prevBt->setScale(s * 1.2f);
  prevBt->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) prevPage();
  });
  addChild(prevBt, 500);

  nextBt = imageButton("images/next_stage_number_bt.png");
  nextBt->setAnchor({1, 0.5f});
  nextBt->setPosition(w.width - 10 * s, prevBt->position().y);
  nextBt->setScale(s * 1.2f);
  nextBt->addTouchEventListener([this](Widget*, TouchEventType type) {
    if (type == TouchEventType::Ended) nextPage();
  });
  addChild(nextBt, 500);
}

void MenuNumberGame::addPages() {
  const Size w = Lib::window_object;
  pageView = PageView::create();
  pageView->setDirection(ScrollView::Direction::Horizontal);
  pageView->setContentSize(w);
  pageView->setAnchor({0.5f, 0.5f});
  pageView->setPosition(w.width * 0.5f, w.height * 0.5f);
  pageView->addEventListener([this](PageView* sender, PageView::EventType type) { pageViewEvent(sender, type); });
  // Thirty line arts are most of the menu's build: decoded side by side first, the buttons then find them.
  std::vector<std::string> lineArts;
  for (const auto& item : itemNames) lineArts.push_back(lineArtFile(item));
  TextureCache::instance().addAll(lineArts);
  for (int i = 0; i < pageCount; ++i) {
    auto page = Layout::create();
    page->setContentSize(w);
    for (int j = 0; j < kPerPage; ++j) {
      // Pictures are numbered across pages: page 7 starts at 28, takes 28 and 29, and stops at 30
      // when there are thirty.
      const int picture = kPerPage * i + j;
      if (picture >= int(itemNames.size())) break;
      auto button = createPictureButton(picture);
      button->setPosition(buttonPosition(j));
      page->addChild(button);
      // Buttons are added in picture order, so the index in this list is the picture number.
      pictureButtons.push_back(button);
    }
    pageView->insertPage(page.get(), i);
  }
  addChild(pageView, 300);
  // Only now do the pages exist that the view can be scrolled to.
  scrollForPageView();
}

// Each call appends kSlots entries to stickerSlots, so calls must run in picture order: slot 4 of
// picture 3 is then entry 34, which is how stickerSlot() and positionForButton() find it.
Ptr<Button> MenuNumberGame::createPictureButton(int picture) {
  const std::string& item = itemNames[size_t(picture)];
  auto button = Button::create("images/note_wood.png", "images/note_wood.png", "images/note_wood.png");
  button->setTouchEnabled(true);
  // The tag is how the shared click handler learns which picture was tapped.
  button->setTag(picture);
  button->setScale(Lib::scale_of_sprite);
  button->addTouchEventListener(
      [this](Widget* sender, TouchEventType type) { onButtonChosenNumberClicked(sender, type); });
  const Size note = button->contentSize();
  auto line = Sprite::create(lineArtFile(item));
  line->setPosition(note.width * 0.5f, note.height * 0.5f + 30);
  line->setScale(lineArtScale(item));
  button->addChild(line);
  // A slot at or past the count is not owned, even when it holds an id: an award that was cut short between its
  // two writes leaves one there, and the next award replaces it.
  const int owned = StickerBook::count(item);
  for (int k = 0; k < StickerBook::kSlots; ++k) {
    auto slot = Sprite::create("images/sticker_bg.png");
    slot->setPosition(slotPosition(k, slot->contentSize().width));
    // An id of 0 draws nothing, so a slot that isn't owned shows just its background.
    const int id = k < owned ? StickerBook::idAt(item, k) : 0;
    if (id > 0) {
      auto sticker = Sprite::create(StickerBook::smallImage(id));
      sticker->setPosition(slot->contentSize().width * 0.5f, slot->contentSize().height * 0.5f);
      slot->addChild(sticker);
    }
    button->addChild(slot);
    // Empty slots are listed too; leaving them out would shift the index of every later slot.
    stickerSlots.push_back(slot);
  }
  return button;
}

void MenuNumberGame::addPageDots() {
  const float s = Lib::scale_of_sprite;
  const float W = Lib::window_object.width;
  const float y = homeBt->position().y;
  for (int i = 0; i < pageCount; ++i) {
    auto dot = Sprite::create("images/dot_page.png");
    const float step = (dot->contentSize().width + 30) * s;
    dot->setScale(s);
    // Centres the row: with 8 dots the first stands 3.5 steps left of the middle and the last 3.5
    // steps right. A step is the dot's width plus 30, scaled.
    dot->setPosition(W * 0.5f - float(pageCount - 1) * 0.5f * step + float(i) * step, y);
    addChild(dot, 300);
    pageDots.push_back(dot);
  }
  activeDot = Sprite::create("images/dot_page_active.png");
  activeDot->setScale(s);
  // The page number comes from Lib, so it is checked before it indexes the dots.
  if (currentPage >= 0 && currentPage < pageCount) activeDot->setPosition(pageDots[size_t(currentPage)]->position());
  addChild(activeDot, 300);
}

// Saves the shown page each frame so that the next menu opens on it; a negative index from the
// view is stored as 0. Once input is off the saving stops, which keeps the page that a tap on a
// picture has just stored.
void MenuNumberGame::update(float dt) {
  GameManager::getInstance()->update(dt);
  if (inputEnabled) Lib::index_page_number_game = std::max(0, pageView->currentPageIndex());
}

void MenuNumberGame::onEnterTransitionDidFinish() {
  Scene::onEnterTransitionDidFinish();
  Lib::clearCacheFirst();
}

// Runs four times a second, so the active dot may trail a page turn by up to a quarter second.
void MenuNumberGame::updateScene(float) {
  if (!inputEnabled) return;
  currentPage = std::max(0, pageView->currentPageIndex());
  if (currentPage < pageCount) activeDot->setPosition(pageDots[size_t(currentPage)]->position());
}

// Takes the new page as soon as the view reports the turn; the dot itself moves at the next
// updateScene().
void MenuNumberGame::pageViewEvent(PageView* sender, PageView::EventType type) {
  if (type == PageView::EventType::Turning) currentPage = sender->currentPageIndex();
}

// Stores the picture and its page before the scene changes: picture 13 gives page 13 / 4 = 3.
// Closing the gate here makes further taps do nothing while the change is under way.
void MenuNumberGame::onButtonChosenNumberClicked(Widget* sender, TouchEventType type) {
  if (type != TouchEventType::Ended || !inputEnabled) return;
  Lib::index_item = sender->tag();
  Lib::index_page_number_game = sender->tag() / kPerPage;
  inputEnabled = false;
  goToNumberGame();
}

// Doesn't look at inputEnabled itself; the click handler has checked and cleared it, and has set
// Lib::index_item.
void MenuNumberGame::goToNumberGame() {
  Lib::playSoundClick();
  GameManager::getInstance()->setCurrentScreen("ConnectTheDotScene", "NumberTracingScenes");
  SceneManager::getInstance()->runSceneWithType(NUMBER_TRACING, 0);
}

void MenuNumberGame::goToHome() {
  if (!inputEnabled) return;
  Lib::playSoundClick();
  inputEnabled = false;
  SceneManager::getInstance()->runSceneWithType(SELECT_MODE_SCENE, 0);
}

// Wraps round: on page 0, or with a negative index, p becomes pageCount, so with 8 pages the view
// scrolls to page 7.
void MenuNumberGame::prevPage() {
  if (!inputEnabled) return;
  int p = pageView->currentPageIndex();
  if (p <= 0) p = pageCount;
  Lib::playSoundClick();
  pageView->scrollToPage(p - 1, 0.5f);
}

// Wraps the other way, from the last page to page 0.
void MenuNumberGame::nextPage() {
  if (!inputEnabled) return;
  Lib::playSoundClick();
  const int p = std::max(0, pageView->currentPageIndex());
  pageView->scrollToPage(p < pageCount - 1 ? p + 1 : 0, 0.5f);
}

// A time of 0 makes the jump immediate, so the menu opens on the saved page without a visible
// scroll.
void MenuNumberGame::scrollForPageView() { pageView->scrollToPage(currentPage, 0); }

// Starts from the note's lower left corner and adds the slot's offset, both scaled. The notes of
// each page stand in the same four places, so index_item % 4 can use the first page's buttons.
// order_number_sticker counts from 1: 7 is column 7 - 6 = 1 of the lower row, the same place as
// slotPosition() gives for k = 6.
Vec2 MenuNumberGame::getPositionForSticker() {
  const float s = Lib::scale_of_sprite;
  const Button* b = pictureButtons[size_t(Lib::index_item % kPerPage)].get();
  const int n = Lib::order_number_sticker;
  const float w = stickerSlots.front()->contentSize().width;
  const Size size = b->contentSize();
  const float x =
      b->position().x - size.width * s * 0.5f + kSlotX * s + s * (w + kSlotGap) * float(n > 5 ? n - 6 : n - 1);
  const float y = b->position().y - size.height * s * 0.5f + (n > 5 ? kLowerRowY : kUpperRowY) * s;
  return {x, y};
}

// Clears check_has_sticker on each path past the first test, so one win is shown once. The page
// view is locked because the flight aims at a fixed point on the screen, which is the slot only
// while its page stays put.
void MenuNumberGame::positionForButton() {
  if (!Lib::check_has_sticker) return;
  // Only a slot that exists can receive the sticker; the award never leaves another value here.
  const int target = Lib::order_number_sticker + Lib::index_item * StickerBook::kSlots - 1;
  // The order needs its own check besides the list's bounds: order 11 for picture 0 gives target
  // 10, a valid entry but the first slot of picture 1.
  if (Lib::order_number_sticker < 1 || Lib::order_number_sticker > StickerBook::kSlots || target < 0 ||
      target >= int(stickerSlots.size())) {
    Lib::check_has_sticker = false;
    return;
  }
  const float s = Lib::scale_of_sprite;
  const Size w = Lib::window_object;
  inputEnabled = false;
  pageView->setTouchEnabled(false);
  Lib::check_has_sticker = false;
  flyingSticker = Sprite::create(StickerBook::bigImage(Lib::number_of_sticker));
  flyingSticker->setScale(s);
  flyingSticker->setPosition(w.width * 0.5f, w.height * 0.5f);
  addChild(flyingSticker, 500);
  Sprite* slot = stickerSlots[size_t(target)].get();
  // The slot may already show the new sticker, drawn from the StickerBook during the build; it is
  // emptied so that the sticker appears on landing.
  slot->removeAllChildren();
  // One second of popping in the middle, then one second of flying and shrinking together, before
  // stickerLanded() takes over.
  flyingSticker->run(sequence(scaleTo(0.5f, s * 1.2f), scaleTo(0.5f, s),
                              spawn(moveTo(1, getPositionForSticker()), scaleTo(1, s * 0.1f)),
                              call([this, slot] { stickerLanded(slot); })));
}

// Cross-fades from the big flying sticker to a small one that is a child of the slot, and so
// scrolls with its page from then on.
void MenuNumberGame::stickerLanded(Sprite* slot) {
  flyingSticker->run(fadeOut(0.5f));
  auto small = Sprite::create(StickerBook::smallImage(Lib::number_of_sticker));
  small->setOpacity(0);
  small->setPosition(slot->contentSize().width * 0.5f, slot->contentSize().height * 0.5f);
  slot->addChild(small);
  Sprite* raw = small.get();
  // The callback holds the plain pointer because the sprite runs this action itself, and a counted
  // one would make the two keep each other alive. The slot owns the sprite meanwhile.
  small->run(sequence(fadeIn(1), call([this, slot, raw] {
                        Lib::playSoundOne("sounds/sticker.mp3");
                        auto sparkle = ParticleSystem::create("particles/particle_done_one.plist");
                        if (sparkle) {
                          sparkle->setTexture("particles/particle_done_one.png");
                          sparkle->setPosition(raw->position());
                          slot->addChild(sparkle);
                        }
                        // Stands outside the sparkle's test, so input and paging come back even
                        // when the particle file can't be loaded.
                        inputEnabled = true;
                        pageView->setTouchEnabled(true);
                      })));
}
