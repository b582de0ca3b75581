// Atlas packing, its property list and the sealed texture.
#include "images/Atlas.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <numeric>

#include "storage/PropertyList.h"

namespace bake::images {

namespace {

struct Box {
  int x0, y0, x1, y1;  // the opaque part of a picture, x1 and y1 exclusive
};

// The box starts inside out and grows around each pixel whose alpha is not zero. If none is found
// it stays inside out, which the test after the loop detects.
Box opaqueBox(const Image& image, bool trim) {
  if (!trim) return {0, 0, image.width, image.height};
  Box b{image.width, image.height, 0, 0};
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y)[3]) b = {std::min(b.x0, x), std::min(b.y0, y), std::max(b.x1, x + 1), std::max(b.y1, y + 1)};
  if (b.x1 <= b.x0) return {0, 0, 1, 1};  // wholly transparent: keep one pixel
  return b;
}

// Bottom-left skyline packing of cells into a texture of fixed width.
class Skyline {
 public:
  // The segments run from left to right, touch each other and cover the whole width. Each y is the
  // first free row beneath what is already placed, with rows counted from the top.
  explicit Skyline(int width) : width_(width), segments_{{0, width, 0}} {}

  // The top-left corner of the lowest place for a w x h cell, or false when it does not fit.
  bool place(int w, int h, int& outX, int& outY) {
    int bestY = INT32_MAX, bestX = 0;
    for (size_t i = 0; i < segments_.size(); ++i) {
      int x = segments_[i].x;
      // Segments are sorted by x, so every later start would overrun the right side as well.
      if (x + w > width_) break;
      int y = 0;
      // A cell rests on the deepest segment it spans. With segments at 20 over [0, 30) and 0 over
      // [30, 64), a cell 20 wide gets y = 20 at x = 0 but y = 0 at x = 30, and takes the latter.
      for (size_t j = i; j < segments_.size() && segments_[j].x < x + w; ++j) y = std::max(y, segments_[j].y);
      // The strict comparison keeps the leftmost of equally good places.
      if (y < bestY) bestY = y, bestX = x;
    }
    if (bestY == INT32_MAX) return false;
    raise(bestX, w, bestY + h);
    outX = bestX, outY = bestY;
    height_ = std::max(height_, bestY + h);
    return true;
  }
  int height() const { return height_; }

 private:
  struct Segment {
    int x, w, y;
  };
  // Sets the skyline over [x, x + w) to height y.
  void raise(int x, int w, int y) {
    // Rebuilds the list, cutting the segments that the new one overlaps. Raising [10, 30) to 15 on
    // a flat width of 64 leaves [0, 10) at 0, [10, 30) at 15 and [30, 64) at 0.
    std::vector<Segment> next;
    for (auto& s : segments_) {
      int s0 = s.x, s1 = s.x + s.w;
      if (s1 <= x || s0 >= x + w) {
        next.push_back(s);
        continue;
      }
      if (s0 < x) next.push_back({s0, x - s0, s.y});
      // Adds the new segment only at the first overlap; after that the last entry already reaches
      // past x.
      if (next.empty() || next.back().x + next.back().w <= x) next.push_back({x, w, y});
      if (s1 > x + w) next.push_back({x + w, s1 - (x + w), s.y});
    }
    std::sort(next.begin(), next.end(), [](auto& a, auto& b) { return a.x < b.x; });
    segments_.clear();
    for (auto& s : next)  // merge neighbours of one height
      if (!segments_.empty() && segments_.back().y == s.y && segments_.back().x + segments_.back().w == s.x)
        segments_.back().w += s.w;
      else
        segments_.push_back(s);
  }

  int width_, height_ = 0;
  std::vector<Segment> segments_;
};

int clampIndex(int v, int lo, int hi) { return std::min(std::max(v, lo), hi); }

}  // namespace

bool packAtlas(const std::vector<Picture>& pictures, const AtlasOptions& options, Atlas& out, std::string& error) {
  if (pictures.empty()) {
    error = "the atlas has no pictures";
    return false;
  }
  int edge = options.extrude, gap = options.padding;
  std::vector<Box> boxes;
  for (auto& p : pictures) {
    if (p.image.width <= 0 || p.image.height <= 0) {
      error = p.name + ": an empty picture";
      return false;
    }
    boxes.push_back(opaqueBox(p.image, options.trim));
  }
  // Each cell holds the picture, its extruded edge and the gap on its right and bottom.
  auto cellW = [&](size_t i) { return boxes[i].x1 - boxes[i].x0 + 2 * edge + gap; };
  // A 30 x 20 box with an edge of 1 and a gap of 2 takes a cell of 34 x 24.
  auto cellH = [&](size_t i) { return boxes[i].y1 - boxes[i].y0 + 2 * edge + gap; };
  std::vector<size_t> order(pictures.size());
  std::iota(order.begin(), order.end(), 0);
  // Tall cells go first, so that later ones fill in beside them. The stable sort keeps equal cells
  // in input order, which makes the layout repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (cellH(a) != cellH(b)) return cellH(a) > cellH(b);
    return cellW(a) > cellW(b);
  });
  long area = 0;
  int widest = 0;
  for (size_t i = 0; i < pictures.size(); ++i) area += long(cellW(i)) * cellH(i), widest = std::max(widest, cellW(i));

  // Tries the widths from narrow to wide and keeps the smallest texture.
  std::vector<std::pair<int, int>> best;
  long bestArea = -1;
  int bestW = 0, bestH = 0;
  for (int w = 64; w <= options.maxSize + gap; w *= 2) {
    if (w < widest || long(w) * options.maxSize < area) continue;
    Skyline sky(w);
    // Indexed by picture and not by packing order, so the frames later come out in the order of
    // the input.
    std::vector<std::pair<int, int>> at(pictures.size());
    bool fits = true;
    // The height may exceed the limit by one gap, because the gap under the lowest cells is
    // dropped from the texture.
    for (size_t i : order)
      if (!sky.place(cellW(i), cellH(i), at[i].first, at[i].second) || sky.height() > options.maxSize + gap) {
        fits = false;
        break;
      }
    if (!fits) continue;
    int usedW = 0;
    for (size_t i = 0; i < pictures.size(); ++i) usedW = std::max(usedW, at[i].first + cellW(i));
    // The outer gap on the right and bottom is cut off: cells reaching x = 130 with a gap of 2
    // give a texture 128 wide, even when the trial width was 256.
    int tw = std::min(usedW - gap, options.maxSize), th = std::min(sky.height() - gap, options.maxSize);
    // The shortest longest side, then the least area: square textures suit every device's limit.
    bool better = bestArea < 0 || std::max(tw, th) < std::max(bestW, bestH) ||
                  (std::max(tw, th) == std::max(bestW, bestH) && long(tw) * th < bestArea);
    // A 256 x 600 result gives way to 512 x 300, whose longest side is shorter. On an exact tie
    // the narrower trial stays.
    if (better) bestArea = long(tw) * th, best = at, bestW = tw, bestH = th;
  }
  if (bestArea < 0) {
    error = "the pictures do not fit in " + std::to_string(options.maxSize) + " x " + std::to_string(options.maxSize);
    return false;
  }

  out.texture = Image(bestW, bestH);
  out.frames.clear();
  for (size_t i = 0; i < pictures.size(); ++i) {
    const Image& src = pictures[i].image;
    const Box& b = boxes[i];
    int fw = b.x1 - b.x0, fh = b.y1 - b.y0;
    // The frame starts inside the extruded edge, so the repeated pixels lie outside the rectangle
    // it names.
    int fx = best[i].first + edge, fy = best[i].second + edge;
    // The picture with its edge pixels repeated outwards.
    for (int y = -edge; y < fh + edge; ++y)
      for (int x = -edge; x < fw + edge; ++x) {
        // Clamping does the repeating: x = -1 reads column 0 and x = fw reads column fw - 1.
        // Filtering at the frame's border then blends with the picture's own colour instead of a
        // neighbour's.
        int sx = b.x0 + clampIndex(x, 0, fw - 1), sy = b.y0 + clampIndex(y, 0, fh - 1);
        std::memcpy(out.texture.at(fx + x, fy + y), src.at(sx, sy), 4);
      }
    Frame f;
    f.name = pictures[i].name;
    f.x = fx, f.y = fy, f.w = fw, f.h = fh;
    f.sourceW = src.width, f.sourceH = src.height;
    // The offset runs from the centre of the source to the centre of the kept box, with y up. For
    // a 100 x 80 source whose box spans x 10 to 50 and y 0 to 40, it is (-20, 20).
    f.offsetX = (b.x0 + fw / 2.f) - src.width / 2.f;
    f.offsetY = src.height / 2.f - (b.y0 + fh / 2.f);
    out.frames.push_back(f);
  }
  return true;
}

std::string atlasPropertyList(const Atlas& atlas, const std::string& textureName) {
  engine::ValueMap frames;
  for (auto& f : atlas.frames) {
    engine::ValueMap v{{"x", f.x}, {"y", f.y}, {"w", f.w}, {"h", f.h}};
    // Equal sizes mean nothing was trimmed, so the offset is zero and the four extra fields can be
    // left out.
    if (f.sourceW != f.w || f.sourceH != f.h) {
      v["sourceW"] = f.sourceW;
      v["sourceH"] = f.sourceH;
      v["offsetX"] = double(f.offsetX);
      v["offsetY"] = double(f.offsetY);
    }
    // Names have to be unique within an atlas, since a repeated one replaces the earlier frame.
    frames[f.name] = engine::Value(std::move(v));
  }
  engine::ValueMap root{{"frames", engine::Value(std::move(frames))}, {"texture", textureName}};
  return engine::PropertyList::write(engine::Value(std::move(root)));
}

bool parseAtlasKey(const std::string& hex, AtlasKey& key) {
  // Checking each digit first means stoul below cannot throw, nor accept a sign or a "0x" prefix.
  if (hex.size() != 32 || !std::all_of(hex.begin(), hex.end(), [](char c) { return std::isxdigit(uint8_t(c)); }))
    return false;
  // Each group of eight digits makes one word, highest digit first: "0000001f" becomes 31.
  for (size_t i = 0; i < 4; ++i) key[i] = uint32_t(std::stoul(hex.substr(i * 8, 8), nullptr, 16));
  return true;
}

bool writeAtlas(const Atlas& atlas, const std::string& plistPath, const std::string& texturePath, const AtlasKey* key,
                std::string& error) {
  std::vector<uint8_t> png;
  if (!encodePng(atlas.texture, png, error)) return false;
  if (key) {
    png = engine::atlas::encrypt(png, *key);
    if (png.empty()) {
      error = "the texture cannot be sealed";
      return false;
    }
  }
  // The list names its texture relative to its own folder.
  std::string folder = plistPath.substr(0, plistPath.find_last_of('/') + 1);
  // With "out/a/hero.plist" the folder is "out/a/", so "out/a/hero.png" becomes "hero.png". A list
  // path without a slash gives an empty folder, because npos + 1 wraps to 0, and the texture path
  // stays whole.
  std::string name = texturePath.rfind(folder, 0) == 0 ? texturePath.substr(folder.size()) : texturePath;
  auto plist = atlasPropertyList(atlas, name);
  // The texture goes first; if writing it fails, the list that names it is not written.
  return writeFile(texturePath, png, error) &&
         writeFile(plistPath, std::vector<uint8_t>(plist.begin(), plist.end()), error);
}

}  // namespace bake::images
