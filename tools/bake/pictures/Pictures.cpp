/*
 * Turns a drawing and the JSON settings beside it into line art, a dashed cover, a thumbnail and
 * two layouts, one for following the outline with a finger and one for painting by number.
 * planPictures reads the settings and queues one job for each usable drawing, plus one for the
 * hole picture the layouts share; a picture's job runs bakePicture and, if that succeeds,
 * writePicture. The renders share one scale and padding, so a pixel index means the same place in
 * each. Geometry is worked out with y downwards and turned over as it enters a layout.
 */
#include "pictures/Pictures.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

#include "images/Images.h"
#include "images/Source.h"
#include "pictures/Geometry.h"
#include "rigs/Drawing.h"

namespace bake::pictures {

namespace fs = std::filesystem;
using images::Color;
using images::Image;
using nlohmann::json;

namespace {

// The game reads these pictures' fill masks under a name of their own.
const std::set<std::string> kFullLineNames = {"BOAT", "YACHT", "WHALE", "GOBLIN", "HAPPYFLOWER"};

// Paths relative to the output folder. outputsOf announces them and writePicture writes them, and
// the layouts name the line art and cover by them, so a change of path belongs here.
std::string lineName(const std::string& name) { return "images/image_line/" + name + "_LINE.png"; }
std::string fullLineName(const std::string& name) { return "images/image_line/" + name + "_LINE_FULL.png"; }
std::string coverName(const std::string& name) { return "images/image_dash/" + name + "_DASH.png"; }
std::string thumbnailName(const std::string& name) { return "images/image_thumb/" + name + ".png"; }
std::string dashName(const std::string& name) { return "images/csb_dash/" + name + "_DASH.csb"; }
std::string paintName(const std::string& name) { return "images/csb_paint/" + name + "_PAINT.csb"; }

// The largest gap between two path dots for which their erased holes still join over the outline.
double joinLimit(double strokePixels) {
  // Two circles of radius r whose centres are g apart meet at a height of sqrt(r² - (g/2)²) over
  // the line between them, and that height must reach `band`. A stroke of 8 px gives a band of
  // 5.5; with a radius of 10 the gap could then be 16.7. A hole narrower than the band gives 0.
  double r = kHoleSize / 2.0, band = strokePixels / 2 + 1.5;
  return 2 * std::sqrt(std::max(r * r - band * band, 0.0));
}

// "#abc" and "#AABBCC" both as "#aabbcc".
std::string normalColor(const std::string& text) {
  // Colours are compared as text from here on, so this form must match the one findRegions writes
  // for its votes. An empty result means the text was no colour, and callers test for that.
  Color c;
  if (!images::parseColor(text, c)) return "";
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

bool hasClass(const pugi::xml_node& node, const std::string& name) {
  // Compares whole words, so class "area2" is not "area". A node without the attribute reads as
  // empty text and gives false.
  std::istringstream classes(node.attribute("class").value());
  std::string word;
  while (classes >> word)
    if (word == name) return true;
  return false;
}

// The fill colours of the paint regions, in the order they first appear.
bool areaColors(const std::string& drawing, std::vector<std::string>& out, std::string& error) {
  pugi::xml_document doc;
  if (!doc.load_file(drawing.c_str())) {
    error = "not readable XML";
    return false;
  }
  bool ok = true;
  // Only the element's own `fill` attribute is read; a region coloured through a style or its
  // parent group counts as having no fill. An error does not stop the walk, but it does make the
  // result false.
  std::function<void(const pugi::xml_node&)> visit = [&](const pugi::xml_node& node) {
    for (auto child : node.children()) {
      if (child.type() != pugi::node_element) continue;
      if (hasClass(child, "area")) {
        std::string color = normalColor(child.attribute("fill").value());
        if (color.empty()) {
          error = "a paint region has no plain fill colour";
          ok = false;
        } else if (std::find(out.begin(), out.end(), color) == out.end()) {
          out.push_back(color);
        }
      }
      visit(child);
    }
  };
  visit(doc);
  return ok;
}

bool render(const Source& source, const images::Variant& variant, Image& out, std::string& error) {
  images::RenderOptions options;
  // The drawing is padded after rendering, so a drawing coordinate c lies at c * scale + kPad in
  // the result. The outline's element and start point are placed by the same sum.
  options.scale = source.scale;
  options.variant = variant;
  images::Rendered rendered;
  if (!images::renderSvg(source.drawing, options, rendered, error)) return false;
  out = images::pad(rendered.image, kPad);
  return true;
}

Mask alphaMask(const Image& image, int atLeast) {
  Mask mask(image.width, image.height);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x) mask.on[mask.index(x, y)] = image.at(x, y)[3] >= atLeast;
  return mask;
}

// Layout space: origin bottom left, y up; a pixel's centre.
json layoutPoint(Point p, int height) { return json::array({p.x, height - p.y}); }

// The outline the dash path follows: the centre of the outer stroke around the drawing (or one element).
bool outline(const Source& source, const Image& full, int smoothing, std::vector<Point>& out, std::string& error) {
  Mask shape;
  // Without a named element the whole drawing is the shape, taken where it is at least half
  // opaque.
  if (source.element.empty()) {
    shape = alphaMask(full, 128);
  } else {
    images::RenderOptions options;
    options.scale = source.scale;
    options.element = source.element;
    images::Rendered part;
    if (!images::renderSvg(source.drawing, options, part, error)) return false;
    shape = Mask(full.width, full.height);
    // The element's render is an image of its own with its place in drawing units, so it is moved
    // onto the full picture's grid. Whatever falls outside that grid is dropped.
    int ox = int(std::lround(part.x * source.scale)) + kPad, oy = int(std::lround(part.y * source.scale)) + kPad;
    for (int y = 0; y < part.image.height; ++y)
      for (int x = 0; x < part.image.width; ++x)
        if (part.image.at(x, y)[3] >= 128 && shape.at(x + ox, y + oy) == 0 && x + ox >= 0 && y + oy >= 0 &&
            x + ox < shape.width && y + oy < shape.height)
          shape.on[shape.index(x + ox, y + oy)] = 1;
  }
  // Holes are closed first, so that distances count from the outer edge alone and not from gaps
  // inside the drawing.
  Mask solid = filled(shape);
  auto distance = insideDistance(solid);
  Mask centre(solid.width, solid.height);
  // Peeling off half the stroke leaves a shape whose edge runs along the stroke's middle. With
  // stroke 8 and scale 1, pixels up to 4 deep go and the trace runs through those about 5 deep,
  // whose centres lie some 4.5 px inside the edge.
  const double half = source.stroke * source.scale / 2;
  for (size_t i = 0; i < centre.on.size(); ++i) centre.on[i] = distance[i] > half;
  int count = 0;
  // Eight neighbours, because traceOuter follows an eight-connected group.
  auto groups = label(centre, true, count);
  if (count == 0) {
    error = "the drawing has no outline to follow";
    return false;
  }
  std::vector<size_t> sizes(size_t(count), 0);
  for (int g : groups)
    if (g >= 0) ++sizes[size_t(g)];
  // Peeling can cut the shape apart at thin necks. Only the largest piece is followed; of equal
  // ones, the first in reading order.
  int largest = int(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());
  for (size_t i = 0; i < centre.on.size(); ++i) centre.on[i] = groups[i] == largest;
  // The first pixel in reading order, as traceOuter requires: its west neighbour is off. The group
  // is not empty, so the search finds one.
  size_t first = size_t(std::find(centre.on.begin(), centre.on.end(), 1) - centre.on.begin());
  auto line = traceOuter(centre, int(first % size_t(centre.width)), int(first / size_t(centre.width)));
  line = smoothClosed(line, smoothing, 4);
  if (line.size() < 8) {
    error = "the outline is too small for a path";
    return false;
  }
  // The sum of cross products is twice the signed area. As y grows downwards, a positive sum means
  // clockwise on the screen: the square (0,0), (1,0), (1,1), (0,1) gives 2.
  double area = 0;
  for (size_t i = 0; i < line.size(); ++i) {
    const Point &a = line[i], &b = line[(i + 1) % line.size()];
    area += a.x * b.y - b.x * a.y;
  }
  if ((area > 0) != source.clockwise) std::reverse(line.begin(), line.end());
  // The start: the outline point nearest the one asked for, else the top.
  size_t start = 0;
  // The start is given in drawing units and so is scaled and padded like the picture. Without one,
  // the score is y itself, and the smallest y is the top.
  double best = 1e30;
  for (size_t i = 0; i < line.size(); ++i) {
    double d = source.hasStart ? std::hypot(line[i].x - (source.startX * source.scale + kPad),
                                            line[i].y - (source.startY * source.scale + kPad))
                               : line[i].y;
    if (d < best) best = d, start = i;
  }
  // The path's first dot, and with it POINT_0, is taken from the front of the line.
  std::rotate(line.begin(), line.begin() + long(start), line.end());
  out = std::move(line);
  return true;
}

// Dots along the closed outline, each the wanted distance in a straight line from the one before (so corners do
// not crowd them), stopping short of the start so the last badge stays clear of the first.
std::vector<Point> pathDots(const std::vector<Point>& loop) {
  // along[i] is the length of the outline up to point i. The extra last entry includes the closing
  // segment back to the start, so it is the whole way round.
  std::vector<double> along{0};
  for (size_t i = 1; i <= loop.size(); ++i) {
    const Point &a = loop[i - 1], &b = loop[i % loop.size()];
    along.push_back(along.back() + std::hypot(b.x - a.x, b.y - a.y));
  }
  // On an outline shorter than this margin `end` is negative and just the first dot comes back;
  // bakePicture then refuses it, as a path needs at least two points.
  const double end = along.back() - (kBadgeSize + kDotSpacing / 2);
  std::vector<Point> dots{loop.front()};
  for (size_t i = 1; i < loop.size() && along[i] <= end; ++i) {
    const Point &a = loop[i - 1], &b = loop[i], &last = dots.back();
    if (std::hypot(b.x - last.x, b.y - last.y) < kDotSpacing) continue;
    // Where the segment a-b crosses the circle of the wanted radius around the last dot.
    double lo = 0, hi = 1;
    // Halves the segment 30 times. `hi` stays at a place that is the wanted distance away or more,
    // so the dot taken from it is not nearer than kDotSpacing.
    for (int k = 0; k < 30; ++k) {
      double t = (lo + hi) / 2;
      double d = std::hypot(a.x + t * (b.x - a.x) - last.x, a.y + t * (b.y - a.y) - last.y);
      (d < kDotSpacing ? lo : hi) = t;
    }
    dots.push_back({a.x + hi * (b.x - a.x), a.y + hi * (b.y - a.y)});
    --i;  // the same segment may hold the next dot too
  }
  return dots;
}

// Coverage of a round-ended line of half width `radius` around the polyline, 0 to 1 per pixel.
void addStroke(std::vector<float>& cover, int width, int height, const std::vector<Point>& line, double radius) {
  // A line of one point draws nothing, since each step needs a segment.
  for (size_t i = 0; i + 1 < line.size(); ++i) {
    Point a = line[i], b = line[i + 1];
    // Only the box the stroke can reach is visited, clipped to the picture.
    int x0 = std::max(0, int(std::floor(std::min(a.x, b.x) - radius - 1)));
    int x1 = std::min(width - 1, int(std::ceil(std::max(a.x, b.x) + radius + 1)));
    int y0 = std::max(0, int(std::floor(std::min(a.y, b.y) - radius - 1)));
    int y1 = std::min(height - 1, int(std::ceil(std::max(a.y, b.y) + radius + 1)));
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        double d = segmentDistance({x + 0.5, y + 0.5}, a, b);
        // Gives the edge a soft step one pixel wide: with radius 4, a pixel centre 3.5 away is
        // fully covered, one at 4 half and one at 4.5 not at all.
        float c = float(std::clamp(radius + 0.5 - d, 0.0, 1.0));
        float& v = cover[size_t(y) * size_t(width) + size_t(x)];
        // The larger coverage wins instead of the sum, so the overlap where two segments meet does
        // not get darker than the rest.
        v = std::max(v, c);
      }
  }
}

// The cover's picture: the line art with the path's own stretch of outline taken out and drawn dashed instead.
Image coverPicture(const Image& lineArt, const std::vector<Point>& dots, double strokePixels, Color ink) {
  Image cover = lineArt;
  std::vector<float> band(size_t(cover.width) * size_t(cover.height), 0), dashed(band.size(), 0);
  // The band taken out is 2.5 px wider on each side than the stroke, to take the soft edge of the
  // ink with it. It runs from the first dot to the last, so the stretch between last and first
  // keeps its solid line.
  addStroke(band, cover.width, cover.height, dots, strokePixels / 2 + 2.5);
  const double dash = 12, gap = 10, width = strokePixels * 0.6;
  // Length covered so far, carried from one segment to the next so that the dashes run on evenly
  // across the dots.
  double along = 0;
  for (size_t i = 0; i + 1 < dots.size(); ++i) {
    Point a = dots[i], b = dots[i + 1];
    double length = std::hypot(b.x - a.x, b.y - a.y);
    for (double s = 0; s < length; s += 1) {
      // Each 22 px hold a dash and a gap. At 25 px along the path the phase is 3, inside the dash;
      // at 37 it is 15, in the gap.
      double phase = std::fmod(along + s, dash + gap);
      if (phase > dash) continue;
      // The dash is drawn in bits of 1 px, the last cut at the segment's end. Dividing is sound
      // here because a segment of length 0 never enters this loop.
      double t0 = s / length, t1 = std::min(s + 1, length) / length;
      std::vector<Point> bit{{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y)},
                             {a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y)}};
      addStroke(dashed, cover.width, cover.height, bit, width / 2);
    }
    along += length;
  }
  for (int y = 0; y < cover.height; ++y)
    for (int x = 0; x < cover.width; ++x) {
      size_t i = size_t(y) * size_t(cover.width) + size_t(x);
      uint8_t* p = cover.at(x, y);
      // First the band is taken from the line art's alpha, then the dashes are laid over what is
      // left. Colour is not mixed: the whole picture takes the ink colour and differs in alpha
      // alone.
      double alpha = p[3] / 255.0 * (1 - band[i]);
      alpha = alpha + dashed[i] * (1 - alpha);
      p[0] = ink.r, p[1] = ink.g, p[2] = ink.b, p[3] = uint8_t(std::lround(alpha * 255));
    }
  return cover;
}

// The first dot a finger misses when it runs along the dots `wander` px to one side (the side turning smoothly from
// segment to segment), reporting a move every `kFingerStep` px; -1 when it reaches the end. The game tests only the
// next dot's box, so a missed dot stalls the path.
int stallingDot(const std::vector<Point>& dots, double wander) {
  const int m = int(dots.size());
  const double half = kDotSize * kDotScale / 2;
  // The sideways direction at dot j: the mean of the normals of the segments before and after it,
  // or of the one there is at either end. Going right it points down the screen. Neighbouring dots
  // must not coincide, as their distance is divided by.
  auto side = [&](int j) {
    double sx = 0, sy = 0;
    for (int a : {j - 1, j}) {
      if (a < 0 || a + 1 >= m) continue;
      double dx = dots[size_t(a + 1)].x - dots[size_t(a)].x, dy = dots[size_t(a + 1)].y - dots[size_t(a)].y;
      double l = std::hypot(dx, dy);
      sx += -dy / l, sy += dx / l;
    }
    // The floor avoids dividing by zero where the path turns straight back and the two normals
    // cancel.
    double l = std::max(std::hypot(sx, sy), 1e-9);
    return Point{sx / l, sy / l};
  };
  // The first dot counts as touched from the beginning.
  int next = 1;
  Point last = dots.front();
  for (int j = 0; j + 1 < m && next < m; ++j) {
    Point a = dots[size_t(j)], b = dots[size_t(j + 1)], n0 = side(j), n1 = side(j + 1);
    double length = std::hypot(b.x - a.x, b.y - a.y);
    for (double s = 0; s < length && next < m; s += 0.5) {
      double t = s / length;
      Point f{a.x + t * (b.x - a.x) + (n0.x + t * (n1.x - n0.x)) * wander,
              a.y + t * (b.y - a.y) + (n0.y + t * (n1.y - n0.y)) * wander};
      // The finger glides in steps of 0.5 px, but a move is reported only once it is nearly
      // kFingerStep from the last report; between reports no dot is tested.
      if (std::hypot(f.x - last.x, f.y - last.y) < kFingerStep - 1) continue;
      last = f;
      const Point& target = dots[size_t(next)];
      // One report can take at most one dot. If the finger gets past the expected dot without a
      // report in its box, `next` stays put, and that index is the result.
      if (std::abs(f.x - target.x) <= half && std::abs(f.y - target.y) <= half) ++next;
    }
  }
  const Point& end = dots.back();
  if (next == m - 1 && std::abs(end.x - dots[size_t(next)].x) <= half) ++next;
  return next >= m ? -1 : next;
}

json sprite(const std::string& name, int tag, const std::string& image, json position, int size) {
  // The tag's meaning depends on the sprite. ITEM carries how many points or numbers there are, a
  // path dot its own index, a point the index of its dot, and a number's badge how many fills it
  // has. The size is square; the ITEM callers replace it with the picture's.
  return {{"type", "Sprite"},     {"name", name},         {"tag", tag},          {"image", image},
          {"position", position}, {"anchor", {0.5, 0.5}}, {"size", {size, size}}};
}

// The paint regions: four-connected groups of paintable line-art pixels that lie inside the drawing.
struct Region {
  // Written "#rrggbb" in lower case, as normalColor gives it.
  std::string color;
  // Indices y * width + x in reading order; times 4 they lead to the pixel's bytes in an image of
  // the same size.
  std::vector<size_t> pixels;
  // The deepest pixel, where the fill starts.
  size_t seed = 0;
  float depth = 0;  // how far the seed lies from the region's edge
};

bool findRegions(const Image& lineArt, const Image& flat, const std::vector<std::string>& colors,
                 std::vector<Region>& out, std::vector<float>& depth, std::string& error) {
  const int w = lineArt.width, h = lineArt.height;
  Mask paintable(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) paintable.on[paintable.index(x, y)] = lineArt.at(x, y)[3] < kAlphaLimit;
  int count = 0;
  // Four neighbours, so a line whose pixels touch only at their corners still keeps two regions
  // apart.
  auto groups = label(paintable, false, count);
  std::vector<Region> regions(static_cast<size_t>(count));
  // Groups that reach the picture's edge are the surroundings of the drawing and are not regions.
  std::vector<uint8_t> outside(size_t(count), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      int g = groups[paintable.index(x, y)];
      if (g < 0) continue;
      regions[size_t(g)].pixels.push_back(paintable.index(x, y));
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1) outside[size_t(g)] = 1;
    }
  // Handed back to the caller too, because placeBadges looks for room by the same distances.
  depth = insideDistance(paintable);
  for (int g = 0; g < count; ++g) {
    if (outside[size_t(g)]) continue;
    Region& region = regions[size_t(g)];
    // The colour the finished drawing gives most of the region's clear pixels.
    std::map<std::string, size_t> votes;
    size_t clear = 0;
    for (size_t i : region.pixels) {
      const uint8_t* p = flat.rgba.data() + i * 4;
      // Only pixels nearly free of ink and fully opaque in the flat picture may vote; elsewhere
      // the colour can be a blend that matches none in the list.
      if (lineArt.rgba[i * 4 + 3] >= 100 || p[3] < 255) continue;
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", p[0], p[1], p[2]);
      ++votes[buffer];
      ++clear;
    }
    // Only the colours of paint regions stay in the running, though the others still count in
    // `clear`.
    std::vector<std::pair<size_t, std::string>> ranked;
    for (auto& [color, n] : votes)
      if (std::find(colors.begin(), colors.end(), color) != colors.end()) ranked.push_back({n, color});
    // Sorting through reverse iterators puts the most votes first; equal votes go by the colour
    // text, so the result does not vary between runs.
    std::sort(ranked.rbegin(), ranked.rend());
    size_t painted = 0;
    for (auto& vote : ranked) painted += vote.first;
    // Paint colours must hold at least half of the clear pixels: 50 of 100 pass, 49 do not. A
    // region without clear pixels has no votes and is left out as well.
    if (ranked.empty() || painted * 2 < clear) continue;  // not a paint region (a glint, an eye)
    // Up to a tenth in a second colour is let through as stray pixels: of 100 clear ones, 10 pass
    // and 11 are an error.
    if (ranked.size() > 1 && ranked[1].first * 10 > clear) {
      // Any pixel of the region would do to show where it is; this one is from the middle of the
      // list.
      size_t at = region.pixels[region.pixels.size() / 2];
      error = "the regions " + ranked[0].second + " and " + ranked[1].second + " near (" +
              std::to_string(at % size_t(w)) + ", " + std::to_string(at / size_t(w)) +
              ") have no line between them, so one fill would paint both";
      return false;
    }
    region.color = ranked.front().second;
    // Of equally deep pixels the first in reading order stays the seed.
    region.seed = region.pixels.front();
    for (size_t i : region.pixels)
      if (depth[i] > depth[region.seed]) region.seed = i;
    region.depth = depth[region.seed];
    out.push_back(std::move(region));
  }
  return true;
}

// Where each number's badge stands: on one of its regions, as deep inside as it can be, clear of the others.
bool placeBadges(const std::vector<std::vector<const Region*>>& byNumber, const std::vector<float>& depth, int width,
                 std::vector<Point>& out, std::string& error) {
  const size_t k = byNumber.size();
  out.assign(k, Point{});
  std::vector<size_t> order(k);
  for (size_t i = 0; i < k; ++i) order[i] = i;
  // How much room a number has: the depth of its roomiest region.
  auto deepest = [&](size_t n) {
    float d = 0;
    for (auto* r : byNumber[n]) d = std::max(d, r->depth);
    return d;
  };
  // The most cramped numbers choose first.
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return deepest(a) < deepest(b); });
  std::vector<Point> placed;
  // Beyond `wanted` more depth earns nothing, and then the larger region wins. A badge never
  // stands less than 6 px deep.
  const double wanted = kBadgeSize / 2.0 + 4, least = 6;
  for (size_t n : order) {
    double bestScore = -1;
    Point best;
    for (auto* region : byNumber[n])
      for (size_t i : region->pixels) {
        double d = depth[i];
        if (d < least) continue;
        Point p{double(i % size_t(width)) + 0.5, double(i / size_t(width)) + 0.5};
        // Centres at least one badge size apart cannot overlap as circles. A badge once placed is
        // not moved again, so a later number can fail for want of room.
        bool clear = std::all_of(placed.begin(), placed.end(),
                                 [&](Point q) { return std::hypot(p.x - q.x, p.y - q.y) >= kBadgeSize; });
        if (!clear) continue;
        // Depth outweighs size: 1 px more depth is worth 1e7, more than the pixel count of a
        // region in a picture below ten million pixels.
        double score = std::min(d, wanted) * 1e7 + double(region->pixels.size());
        if (score > bestScore) bestScore = score, best = p;
      }
    if (bestScore < 0) {
      // Numbers are shown from 1. Reading the front region relies on the caller having made sure
      // that each number has one.
      error = "the badge of number " + std::to_string(n + 1) + " (" + byNumber[n].front()->color +
              ") finds no place on its regions clear of the other badges";
      return false;
    }
    out[n] = best;
    placed.push_back(best);
  }
  return true;
}

// The line art painted as the game paints it: a fill from each seed through the paintable pixels.
Image painted(const Image& lineArt, const std::vector<Region>& regions) {
  Image page(lineArt.width, lineArt.height);
  // Starts as opaque white, which stays wherever no region paints.
  for (auto& p : page.rgba) p = 255;
  for (auto& region : regions) {
    Color c;
    images::parseColor(region.color, c);
    // The colour fills the region right under the soft edge of the lines; the ink is blended over
    // it below, so no pale seam is left between them.
    for (size_t i : region.pixels) {
      uint8_t* p = page.rgba.data() + i * 4;
      p[0] = c.r, p[1] = c.g, p[2] = c.b;
    }
  }
  for (size_t i = 0; i < page.rgba.size(); i += 4) {
    double a = lineArt.rgba[i + 3] / 255.0;
    for (int c = 0; c < 3; ++c)
      page.rgba[i + size_t(c)] =
          uint8_t(std::lround(page.rgba[i + size_t(c)] * (1 - a) + lineArt.rgba[i + size_t(c)] * a));
  }
  return page;
}

Image shrink(const Image& image, int factor) {
  // Whole blocks only: at factor 4 a width of 1001 gives 250, and the last column is dropped.
  Image out(image.width / factor, image.height / factor);
  for (int y = 0; y < out.height; ++y)
    for (int x = 0; x < out.width; ++x) {
      double sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy)
        for (int dx = 0; dx < factor; ++dx) {
          const uint8_t* p = image.at(x * factor + dx, y * factor + dy);
          // Colours are weighted by alpha so that clear pixels do not tint the result. One opaque
          // red pixel and three clear ones give pure red with alpha 64, not a dark red.
          double a = p[3];
          for (int c = 0; c < 3; ++c) sum[c] += p[c] * a;
          sum[3] += a;
        }
      uint8_t* o = out.at(x, y);
      // A block that is clear throughout has no weight to divide by and becomes black with alpha
      // 0.
      for (int c = 0; c < 3; ++c) o[c] = uint8_t(sum[3] > 0 ? std::lround(sum[c] / sum[3]) : 0);
      o[3] = uint8_t(std::lround(sum[3] / (factor * factor)));
    }
  return out;
}

json rgb(const std::string& color) {
  Color c;
  images::parseColor(color, c);
  return {c.r, c.g, c.b};
}

}  // namespace

bool readSource(const std::string& drawing, Source& out, std::string& error) {
  out = Source{};
  out.drawing = drawing;
  out.name = fs::path(drawing).stem().string();
  // Set before anything can fail, so that planPictures can name the settings file in its error.
  out.settings = (fs::path(drawing).parent_path() / (out.name + ".json")).string();
  json settings;
  if (!images::readJson(out.settings, settings, error)) return false;
  if (!settings.is_object()) {
    error = "not a JSON object";
    return false;
  }
  // An unknown key is an error, so that a misspelt setting does not silently leave its default in
  // force.
  static const std::set<std::string> known = {"points", "scale", "stroke", "element", "start", "clockwise", "numbers"};
  for (auto& [key, value] : settings.items())
    if (!known.count(key)) {
      error = "unknown setting \"" + key + "\"";
      return false;
    }
  try {
    // `at` throws when the key is missing, `value` falls back to its default; both throw on a
    // wrong type, and the handler below turns that into the error.
    out.points = settings.at("points").get<int>();
    out.scale = settings.value("scale", 1.0);
    out.stroke = settings.value("stroke", 8.0);
    out.element = settings.value("element", std::string());
    out.clockwise = settings.value("clockwise", true);
    if (settings.contains("start")) {
      out.hasStart = true;
      out.startX = settings["start"].at(0).get<double>();
      out.startY = settings["start"].at(1).get<double>();
    }
    for (auto& color : settings.value("numbers", json::array())) {
      // Brought into the same form as the drawing's colours, because bakePicture compares the two
      // as text.
      std::string normal = normalColor(color.get<std::string>());
      if (normal.empty()) {
        error = "\"numbers\" holds " + color.dump() + ", which is not a colour";
        return false;
      }
      out.numbers.push_back(normal);
    }
  } catch (const json::exception& e) {
    error = std::string("a setting has the wrong form (\"points\" is required): ") + e.what();
    return false;
  }
  // bakePicture spreads the points by dividing by their number less one.
  if (out.points < 2) {
    error = "\"points\" must be 2 or more";
    return false;
  }
  if (out.scale <= 0 || out.stroke <= 0) {
    error = "\"scale\" and \"stroke\" must be above 0";
    return false;
  }
  return true;
}

bool checkDash(const json& dash, std::string& error) {
  std::map<std::string, json> children;
  // Children are looked up by name, so their order does not matter. If two share a name, the last
  // one stands for both.
  for (auto& child : dash.value("children", json::array())) children[child.value("name", std::string())] = child;
  if (!children.count("ITEM")) {
    error = "the dash layout has no ITEM";
    return false;
  }
  // The tag of ITEM gives the number of points, and what remains besides ITEM and the points must
  // be dots: 51 children with a tag of 10 leave 40.
  const int n = children["ITEM"].value("tag", 0);
  const int m = int(dash["children"].size()) - n - 1;
  if (n < 2 || m < n) {
    error = "the path needs two numbered points or more, each on a dot of its own";
    return false;
  }
  auto at = [](const json& node) {
    return Point{node["position"][0].get<double>(), node["position"][1].get<double>()};
  };
  std::vector<Point> dots;
  // The farthest the finger can be from a dot at its nearest report: the wander to the side and
  // half a step along the path. A wander of 12 and a step of 10 would give 13.
  const double reach = std::hypot(kFingerWander, kFingerStep / 2);
  const double join = joinLimit(8);
  for (int j = 0; j < m; ++j) {
    std::string name = "DOT_" + std::to_string(j);
    if (!children.count(name) || children[name].value("tag", -1) != j) {
      error = name + " is missing or does not carry its own index as its tag";
      return false;
    }
    double half = children[name]["size"][0].get<double>() * kDotScale / 2;
    if (half < reach) {
      error = name + " is too small: a finger " + std::to_string(int(kFingerWander)) + " px off the path would miss it";
      return false;
    }
    dots.push_back(at(children[name]));
    if (j == 0) continue;
    double gap = std::hypot(dots[size_t(j)].x - dots[size_t(j - 1)].x, dots[size_t(j)].y - dots[size_t(j - 1)].y);
    // Only the next dot is tested at each move, so dots closer than a move would be passed faster
    // than they are taken.
    if (gap < kFingerStep) {
      error = "DOT_" + std::to_string(j - 1) + " and " + name + " are " + std::to_string(gap) +
              " apart, less than one move of the finger, so the path would fall behind it";
      return false;
    }
    if (gap > join) {
      error = "DOT_" + std::to_string(j - 1) + " and " + name + " are " + std::to_string(gap) +
              " apart, so their holes would not join into one line";
      return false;
    }
  }
  std::vector<Point> points;
  int previous = -1;
  for (int i = 0; i < n; ++i) {
    std::string name = "POINT_" + std::to_string(i);
    if (!children.count(name)) {
      error = name + " is missing";
      return false;
    }
    int tag = children[name].value("tag", -1);
    // Tags must rise strictly, the first point standing on dot 0 and the last on dot m - 1, so
    // that the path is covered from end to end.
    if (tag <= previous || tag >= m || (i == 0 && tag != 0) || (i == n - 1 && tag != m - 1)) {
      error = name + " stands on DOT_" + std::to_string(tag) +
              ": the points must rise from the first dot to the last, each on its own";
      return false;
    }
    previous = tag;
    Point p = at(children[name]), d = dots[size_t(tag)];
    // Half a pixel is allowed for rounding.
    if (std::hypot(p.x - d.x, p.y - d.y) > 0.5) {
      error = name + " does not stand on its dot";
      return false;
    }
    // Each badge is compared with all earlier ones, not just the one before, since the outline can
    // come back close to itself.
    for (int o = 0; o < i; ++o)
      if (std::hypot(p.x - points[size_t(o)].x, p.y - points[size_t(o)].y) < kBadgeSize) {
        error = "the badges of POINT_" + std::to_string(o) + " and " + name + " overlap";
        return false;
      }
    points.push_back(p);
  }
  return true;
}

bool bakePicture(const Source& source, Baked& out, std::string& error) {
  // Holds the bare reason from a helper; `fail` puts the path of the drawing or settings file
  // before it, and the job in planPictures relies on the message starting with that path.
  std::string why;
  auto fail = [&](const std::string& reason) {
    error = reason;
    return false;
  };
  std::vector<std::string> colors;
  if (!areaColors(source.drawing, colors, why)) return fail(source.drawing + ": " + why);
  // Sets which colour is number 1, 2 and so on: the order in the settings, or else the order in
  // which the drawing first uses them.
  std::vector<std::string> numbers = source.numbers.empty() ? colors : source.numbers;
  // Checked both ways, so that no number lacks a region colour and no region colour lacks a
  // number.
  for (auto& color : numbers)
    if (std::find(colors.begin(), colors.end(), color) == colors.end())
      return fail(source.settings + ": the number colour " + color + " paints no region of the drawing");
  for (auto& color : colors)
    if (std::find(numbers.begin(), numbers.end(), color) == numbers.end())
      return fail(source.settings + ": the region colour " + color + " has no number");
  if (int(numbers.size()) < kMinNumbers || int(numbers.size()) > kMaxNumbers)
    return fail(source.drawing + ": " + std::to_string(numbers.size()) + " region colours, where a picture paints " +
                std::to_string(kMinNumbers) + " to " + std::to_string(kMaxNumbers) + " numbers");

  Image full;
  images::Variant line;
  line.lineArt = true;
  images::Variant plain;
  std::ifstream in(source.drawing);
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The flat picture leaves out the shading, because findRegions counts exact colours and a shaded
  // pixel could miss its region's. The class is hidden only when the drawing mentions it.
  if (rigs::mentions(text, ".shade")) plain.hide = {".shade"};
  if (!render(source, {}, full, why) || !render(source, line, out.lineArt, why) ||
      !render(source, plain, out.flat, why))
    return fail(source.drawing + ": " + why);
  const int width = full.width, height = full.height;

  // The paint layout.
  std::vector<Region> regions;
  std::vector<float> depth;
  if (!findRegions(out.lineArt, out.flat, colors, regions, depth, why)) return fail(source.drawing + ": " + why);
  // Points into `regions`, which must not grow or move from here on.
  std::vector<std::vector<const Region*>> byNumber(numbers.size());
  // The search stops at the first match, so a colour listed twice in the settings leaves its
  // second number without regions and fails just below.
  for (auto& region : regions)
    byNumber[size_t(std::find(numbers.begin(), numbers.end(), region.color) - numbers.begin())].push_back(&region);
  for (size_t k = 0; k < numbers.size(); ++k)
    if (byNumber[k].empty()) return fail(source.drawing + ": the colour " + numbers[k] + " shows nowhere to paint");
  std::vector<Point> badges;
  if (!placeBadges(byNumber, depth, width, badges, why)) return fail(source.drawing + ": " + why);
  json paintChildren = json::array();
  // ITEM goes in first, with the picture's size in place of the square one from `sprite`.
  json lineItem = sprite("ITEM", int(numbers.size()), lineName(source.name), {width / 2.0, height / 2.0}, 0);
  lineItem["size"] = {width, height};
  paintChildren.push_back(lineItem);
  for (size_t k = 0; k < numbers.size(); ++k) {
    // Numbers count from 1 and their fills from 0, so the second region of number 3 is
    // DOT_3_FILL_1.
    std::string name = "DOT_" + std::to_string(k + 1);
    json number = sprite(name, int(byNumber[k].size()), kHolePicture, layoutPoint(badges[k], height), kBadgeSize);
    number["color"] = rgb(numbers[k]);
    number["visible"] = false;
    paintChildren.push_back(number);
    for (size_t j = 0; j < byNumber[k].size(); ++j) {
      size_t seed = byNumber[k][j]->seed;
      // With a height of 100 and a seed in row 30, y becomes 70.5; cut to 70 and taken from 100 it
      // is row 30 again.
      Point p{double(seed % size_t(width)) + 0.5, double(seed / size_t(width))};
      // The game truncates the seed's position: column x, and height H - row, read back as row H - y.
      json fill = sprite(name + "_FILL_" + std::to_string(j), 0, kHolePicture, {p.x, height - p.y + 0.5}, 8);
      fill["color"] = rgb(numbers[k]);
      fill["visible"] = false;
      paintChildren.push_back(fill);
    }
  }
  out.paint = {{"type", "Node"}, {"size", {width, height}}, {"children", paintChildren}};
  // The dash layout.
  // The outline is rounded off until a straying finger meets every dot, corners and notches included.
  std::vector<Point> dots;
  int stalled = -1;
  // Tried from the lightest rounding up, and the first that works is kept, so the path stays as
  // near the drawing as it can.
  for (int smoothing : {6, 10, 16, 24, 32}) {
    std::vector<Point> loop;
    if (!outline(source, full, smoothing, loop, why)) return fail(source.drawing + ": " + why);
    dots = pathDots(loop);
    // The finger may stray to either side. The larger result is -1 only if both sides get through;
    // otherwise it names a missed dot.
    stalled = std::max(stallingDot(dots, kFingerWander), stallingDot(dots, -kFingerWander));
    if (stalled < 0) break;
  }
  if (stalled >= 0)
    return fail(source.settings + ": a finger " + std::to_string(int(kFingerWander)) + " px off the path misses DOT_" +
                std::to_string(stalled) + " however the outline is rounded; choose another path");
  const int m = int(dots.size()), n = source.points;
  // Each point needs a dot of its own. This also stops a path of a single dot before anything is
  // spread along it.
  if (n > m)
    return fail(source.settings + ": " + std::to_string(n) + " points on a path of " + std::to_string(m) + " dots");
  Color ink;
  images::parseColor(line.ink, ink);
  out.cover = coverPicture(out.lineArt, dots, source.stroke * source.scale, ink);
  json dashChildren = json::array();
  json item = sprite("ITEM", n, coverName(source.name), {width / 2.0, height / 2.0}, 0);
  item["size"] = {width, height};
  dashChildren.push_back(item);
  for (int j = 0; j < m; ++j)
    dashChildren.push_back(
        sprite("DOT_" + std::to_string(j), j, kHolePicture, layoutPoint(dots[size_t(j)], height), kDotSize));
  for (int i = 0; i < n; ++i) {
    // Spreads the points evenly from the first dot to the last: 5 points on 41 dots stand on 0,
    // 10, 20, 30 and 40. With at least as many dots as points, no two share one.
    int j = int(std::lround(double(i) * (m - 1) / (n - 1)));
    dashChildren.push_back(
        sprite("POINT_" + std::to_string(i), j, kHolePicture, layoutPoint(dots[size_t(j)], height), kDotSize));
  }
  out.dash = {{"type", "Node"}, {"size", {width, height}}, {"children", dashChildren}};
  // The finished layout is tested rather than the values it came from, so badges that overlap
  // along the path are caught here too.
  if (!checkDash(out.dash, why)) return fail(source.settings + ": " + why);

  // Made from the regions' fills and not from the drawing, so it shows the picture as a player
  // would finish it.
  out.thumbnail = shrink(painted(out.lineArt, regions), kThumbnailShrink);
  return true;
}

std::vector<std::string> outputsOf(const std::string& name) {
  // Must name the same files that writePicture writes, the extra full line art included.
  std::vector<std::string> outputs{lineName(name), coverName(name), thumbnailName(name), dashName(name),
                                   paintName(name)};
  if (kFullLineNames.count(name)) outputs.push_back(fullLineName(name));
  return outputs;
}

bool writePicture(const std::string& name, const Baked& baked, const std::string& outputDir, std::string& error) {
  // Both helpers leave the reason in `error`. Writing stops at the first failure, and files
  // written before it stay where they are.
  auto writePng = [&](const std::string& file, const Image& image) {
    std::vector<uint8_t> bytes;
    return images::encodePng(image, bytes, error) &&
           images::writeFile((fs::path(outputDir) / file).string(), bytes, error);
  };
  auto writeText = [&](const std::string& file, const json& layout) {
    std::string text = layout.dump(1);
    return images::writeFile((fs::path(outputDir) / file).string(), std::vector<uint8_t>(text.begin(), text.end()),
                             error);
  };
  if (!writePng(lineName(name), baked.lineArt) || !writePng(coverName(name), baked.cover) ||
      !writePng(thumbnailName(name), baked.thumbnail) || !writeText(dashName(name), baked.dash) ||
      !writeText(paintName(name), baked.paint))
    return false;
  // The full line art is the same image as the line art under a second name.
  return !kFullLineNames.count(name) || writePng(fullLineName(name), baked.lineArt);
}

bool holePicture(Image& out, std::string& error) {
  const double r = kHoleSize / 2.0;
  std::ostringstream svg;
  // The radius is half a pixel short, which keeps the circle's soft edge inside the picture.
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kHoleSize << "\" height=\"" << kHoleSize
      << "\"><circle cx=\"" << r << "\" cy=\"" << r << "\" r=\"" << r - 0.5 << "\" fill=\"#ffffff\"/></svg>";
  images::Rendered rendered;
  images::RenderOptions options;
  if (!images::renderSvgText(svg.str(), "my_dot.svg", options, rendered, error)) return false;
  out = rendered.image;
  return true;
}

}  // namespace bake::pictures

namespace bake {

namespace fs = std::filesystem;

void planPictures(const Context& context, Plan& plan) {
  fs::path folder = fs::path(context.artDir) / "pictures";
  auto drawings = images::sourceFiles(folder.string(), {".svg"});
  if (drawings.empty()) return;

  // One job makes the picture that the sprites of both layouts share, apart from ITEM. Without
  // drawings it is not made at all.
  Job hole;
  hole.outputs = {pictures::kHolePicture};
  // The size is part of the text, so changing it changes the recipe.
  hole.recipe = "picture hole " + std::to_string(pictures::kHoleSize);
  hole.run = [](const Context& context, std::string& error) {
    images::Image image;
    std::vector<uint8_t> bytes;
    return pictures::holePicture(image, error) && images::encodePng(image, bytes, error) &&
           images::writeFile((fs::path(context.outputDir) / pictures::kHolePicture).string(), bytes, error);
  };
  plan.jobs.push_back(std::move(hole));

  for (auto& drawing : drawings) {
    // Drawings whose names begin with an underscore are passed over.
    if (fs::path(drawing).filename().string().front() == '_') continue;
    // Shared with the job's function, which runs after this loop has moved on.
    auto source = std::make_shared<pictures::Source>();
    std::string error;
    // Settings that cannot be used fail their own picture in the plan, and the loop goes on to the
    // next.
    if (!pictures::readSource(drawing, *source, error)) {
      plan.fail(images::shown(source->settings.empty() ? drawing : source->settings, context.artDir), error);
      continue;
    }
    Job job;
    job.outputs = pictures::outputsOf(source->name);
    // The settings count as an input beside the drawing, since both shape the result.
    job.inputs = {drawing, source->settings};
    job.recipe = "picture 1";
    std::string artDir = context.artDir;
    job.run = [source, artDir](const Context& context, std::string& error) {
      pictures::Baked baked;
      // A path at the very start of the message is swapped for its shorter form; other messages
      // pass unchanged. Nothing has been written at this point.
      if (!pictures::bakePicture(*source, baked, error)) {
        // Name the source as the art folder shows it.
        for (auto* file : {&source->settings, &source->drawing})
          if (error.rfind(*file, 0) == 0) error = images::shown(*file, artDir) + error.substr(file->size());
        return false;
      }
      return pictures::writePicture(source->name, baked, context.outputDir, error);
    };
    plan.jobs.push_back(std::move(job));
  }
}

}  // namespace bake
