// Connect the dots: the white cover, the path of the dash layout and the finger that follows it.
#include "actions/Actions.h"
#include "app/AudioManager.h"
#include "app/GameManager.h"
#include "audio/AudioPlayer.h"
#include "common/Lib.h"
#include "common/Stretch.h"
#include "core/Log.h"
#include "pictures/NumberTracing.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

// Enlarges the hit copy's dots, whose bounding boxes the finger is tested against: a dot 20 wide
// answers as if it were 24 wide.
constexpr float kDotScale = 1.2f;

std::string dashLayoutFile(const std::string& item) { return "images/csb_dash/" + item + "_DASH.csb"; }

// A point reached says its number: once, at full volume, under the game's own sound flag, whatever the sound
// manager's setting.
void sayPointNumber(int number) {
  Lib::playSoundOne("number/" + GameManager::getInstance()->getLanguage() + "/" + std::to_string(number) + ".mp3");
}

// The layout's numbered points and path dots, in order; empty lists (and a log line naming the rule broken)
// when the layout does not describe a path: at least two points, each standing on a dot, the tags rising from
// the first dot to the last.
bool readDashLayout(Node* root, const std::string& file, std::vector<Ptr<Sprite>>& points,
                    std::vector<Ptr<Sprite>>& dots) {
  points.clear();
  dots.clear();
  // Empties both lists on every failure, so a caller never sees a path that was read halfway.
  auto fail = [&](const std::string& why) {
    log::printf("%s: %s; the dots cannot be played", file.c_str(), why.c_str());
    points.clear();
    dots.clear();
    return false;
  };
  if (!root) return fail("no layout");
  Node* itemNode = root->childByName("ITEM");
  if (!itemNode) return fail("no ITEM");
  int n = itemNode->tag();
  // The root's children are the points, the dots and ITEM itself, and ITEM's tag holds the number
  // of points. With 13 children and a tag of 3 there are 9 dots.
  int m = int(root->children().size()) - n - 1;
  if (n < 2) return fail("fewer than two numbered points");
  if (m < 2) return fail("fewer than two path dots");
  for (int j = 0; j < m; ++j) {
    auto* dot = dynamic_cast<Sprite*>(root->childByName("DOT_" + std::to_string(j)));
    if (!dot) return fail("no DOT_" + std::to_string(j));
    // Tag and index must agree, because a point's tag is later used as an index into the dots.
    if (dot->tag() != j) return fail("DOT_" + std::to_string(j) + " has the tag " + std::to_string(dot->tag()));
    dots.emplace_back(dot);
  }
  for (int i = 0; i < n; ++i) {
    auto* point = dynamic_cast<Sprite*>(root->childByName("POINT_" + std::to_string(i)));
    if (!point) return fail("no POINT_" + std::to_string(i));
    int tag = point->tag();
    if (tag < 0 || tag >= m) return fail("POINT_" + std::to_string(i) + " stands on no dot");
    // Strictly rising tags put at least one new dot between two points. With 9 dots, the tags 0,
    // 4, 8 pass and 0, 4, 4 fail.
    if (i > 0 && tag <= points.back()->tag()) return fail("the points' dots do not rise");
    points.emplace_back(point);
  }
  if (points.front()->tag() != 0) return fail("POINT_0 is not on DOT_0");
  // Reaching the last dot must also reach the last point, since that is what ends the phase.
  if (points.back()->tag() != m - 1) return fail("the last point is not on the last dot");
  return true;
}

// Called twice with the same arguments, so the hidden copy used for hit tests and the copy drawn
// on the cover coincide.
Ptr<Node> loadDashCopy(const std::string& file, Vec2 centre, float scale) {
  Ptr<Node> copy = LayoutReader::load(file);
  if (!copy) return nullptr;
  copy->setAnchor({0.5f, 0.5f});
  copy->setPosition(centre);
  copy->setScale(scale);
  return copy;
}

}  // namespace

// Meant for direct children of the hit layout, because the node's own position is taken as lying
// in that layout's space.
Vec2 NumberTracing::hitWorldPosition(Node* node) const {
  return Lib::convertPositionToWorld(dashHitLayout.get(), node->position());
}

// Loads the layout twice: the hidden copy stays for geometry and touch tests, while the other is
// rendered once into the cover and then dropped.
void NumberTracing::createDashGame() {
  const std::string file = dashLayoutFile(item);
  dashHitLayout = loadDashCopy(file, centre(), layoutScale());
  if (!dashHitLayout) dashHitLayout = Node::create();  // stays in the scene for the delayed actions
  dashHitLayout->setVisible(false);
  addChild(dashHitLayout.get(), kBackgroundZ);

  dashUsable = readDashLayout(dashHitLayout.get(), file, pathPoints, pathDots);
  pointCount = int(pathPoints.size());
  dotCount = int(pathDots.size());
  for (auto& dot : pathDots) dot->setScale(kDotScale);

  Size w = visibleSize();
  coverTexture = OverwriteRenderTexture::createNew(int(w.width), int(w.height));
  if (!coverTexture) {
    log::printf("%s: no cover texture", file.c_str());
    return;
  }
  coverTexture->setPosition(centre());
  addChild(coverTexture.get(), kCoverZ);

  auto page = Sprite::create("images/white_bg.png");
  stretchTo(page.get(), w);
  page->setPosition(centre());

  Ptr<Node> drawn = dashUsable ? loadDashCopy(file, centre(), layoutScale()) : nullptr;
  if (drawn) {
    for (int i = 0; i < pointCount; ++i) {
      // The layout's own point is hidden in favour of a badge that is a separate node, because
      // badges must pulse and vanish one by one while the cover stays.
      if (Node* point = drawn->childByName("POINT_" + std::to_string(i))) point->setVisible(false);
      auto badge = createSpriteNumber(i + 1, true);
      badge->setScale(s());
      badge->setPosition(hitWorldPosition(pathPoints[size_t(i)].get()));
      addChild(badge.get(), kCoverZ);
      pointBadges.push_back(badge);
    }
    for (int j = 0; j < dotCount; ++j)
      if (Node* dot = drawn->childByName("DOT_" + std::to_string(j))) dot->setVisible(false);
  }

  // Starts from a transparent texture, then lays the white page and the drawing over it. The page
  // has to come first or it would hide the drawing.
  coverTexture->beginWithClear(0, 0, 0, 0);
  coverTexture->render(page.get());
  if (drawn) coverTexture->render(drawn.get());
  coverTexture->end();
}

bool NumberTracing::onTouchBegan(Touch& touch) {
  // Only the first finger plays.
  if (touch.id > 0 || dashDone) return false;
  if (dashUsable) {
    Vec2 p = Lib::convertPositionForNode(dashHitLayout.get(), touch.location);
    // The path can only be started on its first dot. Lifting the finger leaves dashStarted set, so
    // a later touch may begin anywhere and goes on as soon as it crosses the next dot.
    if (!dashStarted && pathDots.front()->boundingBox().contains(p)) {
      drawDotOnTexture(pathIndex);
      sayPointNumber(strokeIndex + 1);
      dashStarted = true;
    }
  }
  guideHand->setVisible(false);
  // Stopping the actions also breaks the chain by which actionMoveForGuide() keeps calling itself.
  guideHand->stopAllActions();
  // Holds the idle clock while the finger is down; onTouchEnded() releases it.
  guideActive = true;
  idleTime = 0;
  guideBadge->stopAllActions();
  guideBadge->setVisible(false);
  return true;
}

void NumberTracing::onTouchMoved(Touch& touch) {
  if (dashDone || !dashStarted) return;
  Vec2 p = Lib::convertPositionForNode(dashHitLayout.get(), touch.location);
  checkSoundWrongConnect(p);
  // Only the next dot counts, and at most one per move event, so the path cannot be cut short by
  // touching a later dot.
  if (pathIndex < dotCount - 1 && pathDots[size_t(pathIndex + 1)]->boundingBox().contains(p)) {
    ++pathIndex;
    drawDotOnTexture(pathIndex);
    // True when the dot carries the next numbered point. With point tags 0, 4, 8, dot 4 moves
    // strokeIndex to 1 and says 2; dot 8 moves it to 2 and ends the phase.
    if (pathDots[size_t(pathIndex)]->tag() == pathPoints[size_t(strokeIndex + 1)]->tag()) {
      float sc = s();
      auto pulseAndHide = [sc] { return sequence({scaleTo(0.25f, sc * 1.12f), scaleTo(0.25f, sc), hide()}); };
      // The badge that goes is the one of the point left behind, so the last point's badge needs
      // its own call below.
      pointBadges[size_t(strokeIndex)]->run(pulseAndHide());
      ++strokeIndex;
      sayPointNumber(strokeIndex + 1);
      // After progress the same wrong point may sound again.
      lastWrongPoint = 0;
      if (strokeIndex >= pointCount - 1) {
        pointBadges[size_t(strokeIndex)]->run(pulseAndHide());
        // Lets update() start waiting for the paint guide.
        guideActive = false;
        strokeIndex = pointCount - 1;
        dashDone = true;
        if (coverTexture) coverTexture->setVisible(false);
        for (auto& number : paintNumbers) {
          number->setVisible(true);
          if (Lib::index_item == 0) number->run(repeatForever(sequence({scaleTo(0.5f, sc * 1.3f), scaleTo(0.5f, sc)})));
        }
      }
    }
  }
  setSoundConnectDot();
}

void NumberTracing::onTouchEnded(Touch&) {
  if (!dashDone) guideActive = false;
}

void NumberTracing::onTouchCancelled(Touch& touch) { onTouchEnded(touch); }

bool NumberTracing::checkSoundWrongConnect(Vec2 location) {
  // Skips the current point and the next, correct one: at strokeIndex 1 the numbers from 4 upwards
  // are wrong. Points already passed are ignored. As i is at least 2, a lastWrongPoint of 0 means
  // none; otherwise it keeps the sound from repeating while the finger stays on one point.
  for (int i = strokeIndex + 2; i < pointCount; ++i) {
    if (i != lastWrongPoint && pathPoints[size_t(i)]->boundingBox().contains(location)) {
      lastWrongPoint = i;
      setSoundWrongConnect();
      return true;
    }
  }
  return false;
}

void NumberTracing::setSoundWrongConnect() {
  auto& player = AudioPlayer::instance();
  if (Lib::enable_sound && player.duration(wrongSoundId) < 0)
    wrongSoundId = player.play("sounds/wrong_connect.mp3", false, 1.0f);
}

// Through the sound manager, so unlike the points' voices it keeps quiet while the sound setting is off.
void NumberTracing::playSoundNumber(int number) {
  AudioManager::getInstance()->playEffectNumber(std::to_string(number));
}

void NumberTracing::drawDotOnTexture(int index) {
  if (!coverTexture || index < 0 || index >= dotCount) return;
  auto hole = Sprite::create("images/my_dot.png");
  hole->setScale(s());
  // Position in the cover's pixels: the cover fills the window from its bottom-left corner.
  hole->setPosition(hitWorldPosition(pathDots[size_t(index)].get()));
  // Multiplies the cover by one minus the dot's alpha: opaque parts of the dot cut a hole,
  // half-transparent ones keep half of the cover and clear ones leave it alone.
  hole->setBlendFunc({blend::Zero, blend::OneMinusSrcAlpha});
  // Begins without clearing, so the holes made earlier remain.
  coverTexture->begin();
  coverTexture->render(hole.get());
  coverTexture->end();
}
