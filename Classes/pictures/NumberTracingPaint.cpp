// Paint by number: the numbers on the line art, the tap on a number and its fills into the paint texture.
#include <algorithm>

#include "actions/Actions.h"
#include "app/GameManager.h"
#include "common/Lib.h"
#include "core/Log.h"
#include "pictures/NumberTracing.h"
#include "scene/Director.h"
#include "ui/LayoutReader.h"

using namespace engine;

namespace {

constexpr float kReenableDelay = 0.1f;

// Pictures whose fill mask is a line art of its own rather than the one the picture menu shows.
std::string lineArtFile(const std::string& item) {
  static const std::vector<std::string> fullLine{"BOAT", "YACHT", "WHALE", "GOBLIN", "HAPPYFLOWER"};
  if (Lib::checkStringInArray(fullLine, item)) return "images/image_line/" + item + "_LINE_FULL.png";
  return "images/image_line/" + item + "_LINE.png";
}

}  // namespace

void NumberTracing::createPaintGame() {
  fillDrawer = DrawNode::create(2);
  // With blending off a colour is written as it is, so the overlapping rectangles of neighbouring
  // rows leave one even tone.
  fillDrawer->setBlendFunc(BlendFunc::disabled());

  const std::string file = "images/csb_paint/" + item + "_PAINT.csb";
  paintLayout = LayoutReader::load(file);
  if (!paintLayout) paintLayout = Node::create();
  paintLayout->setAnchor({0.5f, 0.5f});
  paintLayout->setPosition(centre());
  paintLayout->setScale(layoutScale());
  addChild(paintLayout.get(), kPaintLayoutZ);

  Node* itemNode = paintLayout->childByName("ITEM");
  paintNumberCount = itemNode ? itemNode->tag() : 0;
  if (!itemNode) log::printf("%s: no ITEM, nothing to paint", file.c_str());
  for (int i = 1; i <= paintNumberCount; ++i) {
    Node* dot = paintLayout->childByName("DOT_" + std::to_string(i));
    if (!dot) {
      log::printf("%s: no DOT_%d", file.c_str(), i);
      // Cuts the count to the numbers actually built, so that painting them all can still end the
      // phase. With a count of 5 and no DOT_3 it becomes 2.
      paintNumberCount = i - 1;
      break;
    }
    dot->setVisible(false);
    auto carrier = Sprite::create("images/number/number_bt.png");
    carrier->setScale(s());
    // The carrier takes over what the tap needs later: the tag is the number of seeds, and the
    // name gives both the number and the names of its seeds.
    carrier->setTag(dot->tag());
    carrier->setName(dot->name());
    for (int j = 0; j < dot->tag(); ++j)
      if (Node* seed = paintLayout->childByName(dot->name() + "_FILL_" + std::to_string(j))) seed->setVisible(false);
    // The carrier's own picture is never seen; its colour is the number's fill colour. Neither reaches its badge.
    carrier->setCascadeColor(false);
    carrier->setCascadeOpacity(false);
    carrier->setColor(dot->color());
    carrier->setOpacity(0);
    auto badge = createSpriteNumber(i, false);
    Size c = carrier->contentSize();
    badge->setPosition(c.width / 2, c.height / 2);
    carrier->addChild(badge.get());
    // Converted because the carrier is a child of the game layer, not of the layout.
    carrier->setPosition(Lib::convertPositionToWorld(paintLayout.get(), dot->position()));
    // Stays hidden until the last dot of the dash phase is reached.
    carrier->setVisible(false);
    paintNumbers.push_back(carrier);
    // Has to follow the push_back, as it registers the listener for the last carrier in the list.
    touchForNumberPaint();
    addChild(carrier.get(), kPaintNumberZ);
  }

  // Mask and texture take the layout's unscaled size, so a seed's position in the layout serves
  // directly as a coordinate in both.
  Size size = paintLayout->contentSize();
  paintWidth = int(size.width);
  paintHeight = int(size.height);
  const std::string art = lineArtFile(item);
  lineArt = Image::create(art);
  if (lineArt) bytesPerPixel = lineArt->bytesPerPixel();
  fillMask = std::make_unique<FloodFill>(lineArt, paintWidth, paintHeight, alphaLimit, art.c_str());

  // At least 1 x 1, so an empty layout does not ask for a texture without area.
  paintTexture = OverwriteRenderTexture::createNew(std::max(paintWidth, 1), std::max(paintHeight, 1));
  if (!paintTexture) {
    log::printf("%s: no paint texture of %d x %d", file.c_str(), paintWidth, paintHeight);
    return;
  }
  // Same scale and centre as the layout, which lays each painted region under its part of the line
  // art.
  paintTexture->setScale(layoutScale());
  paintTexture->setPosition(centre());
  addChild(paintTexture.get(), kPaintTextureZ);
}

void NumberTracing::touchForNumberPaint() {
  Sprite* carrier = paintNumbers.back().get();
  auto listener = TouchListener::create();
  listener->setSwallowTouches(true);
  listener->onBegan = [this, carrier](Touch& t) { return onNumberPaintTouch(carrier, t); };
  listener->onMoved = [](Touch&) {};
  listener->onEnded = [](Touch&) {};
  Director::instance().events().addListener(listener, carrier);
}

// Returns true only for a tap that paints; hidden, already painted or missed numbers decline the
// touch.
bool NumberTracing::onNumberPaintTouch(Sprite* carrier, Touch& touch) {
  if (!inputEnabled || !carrier->isVisible()) return false;
  // Drops the four characters of the prefix: DOT_12 gives 12.
  const std::string number = carrier->name().size() > 4 ? carrier->name().substr(4) : std::string();
  if (Lib::checkStringInArray(paintedNumbers, number)) return false;
  if (!carrier->boundingBox().contains(touch.location)) return false;

  int seeds = carrier->tag();
  // The first painted number ends all hints. Scales are set back by hand because an action may be
  // stopped in the middle of a pulse.
  if (!paintStarted) {
    paintStarted = true;
    for (auto& other : paintNumbers) {
      other->stopAllActions();
      other->setScale(s());
    }
    // Keeps update() from counting towards the paint guide again.
    guideActive = true;
    guideHand->stopAllActions();
    guideHand->setVisible(false);
    guideHand->setScale(s());
  }
  paintedNumbers.push_back(number);
  Lib::playSoundOne("sounds/click_number_paint.mp3");
  Lib::playSoundOne("number/" + GameManager::getInstance()->getLanguage() + "/" + number + ".mp3");
  float sc = s();
  carrier->run(sequence({scaleTo(0.25f, sc * 1.12f), scaleTo(0.25f, sc), hide()}));

  // For these two numbers each seed brings its own colour; elsewhere all seeds of a number share
  // the carrier's.
  bool ownSeedColours = item == "LION" && (carrier->name() == "DOT_4" || carrier->name() == "DOT_5");
  for (int j = 0; j < seeds; ++j) {
    Node* seed = paintLayout->childByName(carrier->name() + "_FILL_" + std::to_string(j));
    if (!seed) {
      log::printf("%s: no seed %s_FILL_%d", item.c_str(), carrier->name().c_str(), j);
      continue;
    }
    Color3B c = ownSeedColours ? seed->color() : carrier->color();
    // Maps channels from 0 to 255 onto 0 to 1, so 51 becomes 0.2; the alpha stays as it was.
    fillColor = {c.r / 255.f, c.g / 255.f, c.b / 255.f, fillColor.a};
    floodFill(int(seed->position().x), int(seed->position().y), j == seeds - 1);
  }

  // A number is counted once, since paintedNumbers turns a second tap away, so equality is reached
  // exactly at the last one.
  if (++paintedCount == paintNumberCount) endPainting();
  return true;
}

void NumberTracing::floodFill(int x, int y, bool lastSeed) {
  if (x < 0 || y < 0 || x > paintWidth || y > paintHeight) return;
  // A missing mask counts as nothing to fill. Each span is one row of the region: x 3 to 7 on row
  // 5 is drawn as the rectangle from (2, 4) to (8, 6).
  std::vector<FloodFill::Span> spans = fillMask ? fillMask->fill(x, y) : std::vector<FloodFill::Span>{};
  if (spans.empty()) return;  // off the picture, on a line, or no usable line art

  // Each point is a square of two points centred on it; a row's run of them is one rectangle.
  for (const FloodFill::Span& span : spans)
    fillDrawer->drawSolidRect({float(span.x0 - 1), float(span.y - 1)}, {float(span.x1 + 1), float(span.y + 1)},
                              fillColor);
  if (paintTexture) {
    paintTexture->begin();
    paintTexture->render(fillDrawer.get());
    paintTexture->end();
  }
  // The texture keeps what was drawn, so the drawer need not hold earlier fills.
  fillDrawer->clear();

  if (lastSeed)
    dashHitLayout->run(sequence({delay(kReenableDelay), call([this] {
                                   // Tested when the delay ends, not when the fill starts, so
                                   // leaving in between still holds.
                                   if (!leaving) inputEnabled = true;
                                 })}));
}

void NumberTracing::drawDotForFill(Vec2 point) { fillDrawer->drawPoint(point, 2, fillColor); }

// Swaps the painted line art for the finished picture. paintDone also moves update() on to the
// phase-3 idle clock.
void NumberTracing::endPainting() {
  itemPicture->setVisible(true);
  paintDone = true;
  paintLayout->setVisible(false);
  if (paintTexture) paintTexture->setVisible(false);
  itemSkeleton = SkeletonNode::create("images/spine/" + item + ".json", "images/spine/" + item + ".atlas", 1);
  // Without a skeleton the still picture remains, and the burst appears at the window's centre
  // instead.
  if (itemSkeleton) {
    itemSkeleton->setSkin("default");
    itemSkeleton->update(0);
    itemSkeleton->setScale(layoutScale());
    itemSkeleton->setPosition(centre());
    addChild(itemSkeleton.get(), kPictureZ);
    createParticle("particle_default", itemSkeleton->position());
  } else {
    createParticle("particle_default", centre());
  }
  touchForItemAction();
}
