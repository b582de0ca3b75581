/*
 * Turns the JSON description of how digits are written into polylines that can be asked for a
 * position or direction by distance travelled. Parsing flattens the curves of a stroke into points
 * and stores beside them the running distance to each point. The two lists must stay the same size
 * and in step, because the lookups find a distance in one and use its index in the other. Even
 * spacing and angles are built on those same distances.
 */
#include "digits/Paths.h"

#include <algorithm>
#include <cmath>

#include "images/Source.h"

namespace bake::digits {

namespace {

constexpr int kSamplesPerCurve = 32;  // fine enough that the polyline's length is the curve's within a point

Point cubicAt(const Point& a, const Point& b, const Point& c, const Point& d, double t) {
  double u = 1 - t;
  double wa = u * u * u, wb = 3 * u * u * t, wc = 3 * u * t * t, wd = t * t * t;
  return {wa * a.x + wb * b.x + wc * c.x + wd * d.x, wa * a.y + wb * b.y + wc * c.y + wd * d.y};
}

// Appends to `out` without clearing it, and may leave some numbers there on failure, so callers
// pass a fresh vector.
bool readNumbers(const nlohmann::json& item, std::vector<double>& out) {
  if (!item.is_array()) return false;
  for (auto& value : item) {
    if (!value.is_number()) return false;
    out.push_back(value.get<double>());
  }
  return true;
}

}  // namespace

// Gives 0 for anything outside 0 to 9.
int strokeCountOf(int digit) {
  static const int kCounts[10] = {1, 2, 2, 2, 3, 3, 1, 2, 1, 2};
  return digit >= 0 && digit <= 9 ? kCounts[digit] : 0;
}

Point Stroke::at(double along) const {
  if (points.empty()) return {};
  if (along <= 0) return points.front();
  if (along >= length()) return points.back();
  // The first entry beyond `along` ends the piece that holds it; the early returns keep `i` from
  // being 0 or past the end. With lengths 0, 10, 30 and `along` 15, `i` is 2 and `t` is 5 / 20 =
  // 0.25.
  size_t i = std::upper_bound(lengths.begin(), lengths.end(), along) - lengths.begin();
  double span = lengths[i] - lengths[i - 1];
  double t = span > 0 ? (along - lengths[i - 1]) / span : 0;
  return {points[i - 1].x + (points[i].x - points[i - 1].x) * t, points[i - 1].y + (points[i].y - points[i - 1].y) * t};
}

double Stroke::angleAt(double along) const {
  // Measured over a short chord, so a corner turns over a few points and not in one jump.
  constexpr double kReach = 6;
  // At either end the chord is cut to one side: at 0 it runs from 0 to 6.
  double from = std::clamp(along - kReach, 0.0, length()), to = std::clamp(along + kReach, 0.0, length());
  Point a = at(from), b = at(to);
  return std::atan2(b.y - a.y, b.x - a.x) * 180 / M_PI;
}

// `out` is reset first and filled as digits pass, so after a failure it may hold only some of
// them.
bool parseStrokes(const nlohmann::json& source, Strokes& out, std::string& error) {
  out = {};
  // The box is optional, but has to be read before any stroke because `place` centres points by
  // its halves.
  if (auto box = source.find("box"); box != source.end()) {
    std::vector<double> size;
    if (!readNumbers(*box, size) || size.size() != 2 || size[0] <= 0 || size[1] <= 0) {
      error = "\"box\" must be [width, height]";
      return false;
    }
    out.boxWidth = size[0], out.boxHeight = size[1];
  }
  auto digits = source.find("digits");
  if (digits == source.end() || !digits->is_object()) {
    error = "no \"digits\"";
    return false;
  }
  for (int n = 0; n <= 9; ++n) {
    auto entry = digits->find(std::to_string(n));
    std::string where = "digit " + std::to_string(n);
    if (entry == digits->end() || !entry->is_array()) {
      error = where + " is missing";
      return false;
    }
    if (int(entry->size()) != strokeCountOf(n)) {
      error = where + " has " + std::to_string(entry->size()) + " strokes; it is written with " +
              std::to_string(strokeCountOf(n));
      return false;
    }
    Digit digit{n, {}};
    for (auto& item : *entry) {
      where = "digit " + std::to_string(n) + ", stroke " + std::to_string(digit.strokes.size() + 1);
      std::vector<double> start;
      if (!item.is_object() || !item.contains("start") || !readNumbers(item["start"], start) || start.size() != 2 ||
          !item.contains("segments") || !item["segments"].is_array() || item["segments"].empty()) {
        error = where + " needs a \"start\" point and a list of \"segments\"";
        return false;
      }
      // From the drawing's y-down box into the skeleton's space: y up, centred.
      auto place = [&](double x, double y) { return Point{x - out.boxWidth / 2, out.boxHeight / 2 - y}; };
      Stroke stroke;
      // In a 200 by 300 box, a start of [50, 30] lands at (-50, 120).
      Point pen = place(start[0], start[1]);
      stroke.points.push_back(pen);
      for (auto& segment : item["segments"]) {
        std::vector<double> v;
        if (!readNumbers(segment, v) || (v.size() != 6 && v.size() != 2)) {
          error = where + ": a segment is six numbers (a cubic) or two (a line)";
          return false;
        }
        Point end = v.size() == 2 ? place(v[0], v[1]) : place(v[4], v[5]);
        // A line is the cubic with its controls at thirds, sampled the same way.
        Point c1 = v.size() == 2 ? Point{pen.x + (end.x - pen.x) / 3, pen.y + (end.y - pen.y) / 3} : place(v[0], v[1]);
        Point c2 =
            v.size() == 2 ? Point{pen.x + (end.x - pen.x) * 2 / 3, pen.y + (end.y - pen.y) * 2 / 3} : place(v[2], v[3]);
        // Starts at 1 because the pen's point is already stored; two segments give 1 + 2 * 32 = 65
        // points.
        for (int i = 1; i <= kSamplesPerCurve; ++i)
          stroke.points.push_back(cubicAt(pen, c1, c2, end, double(i) / kSamplesPerCurve));
        pen = end;
      }
      stroke.lengths.push_back(0);
      for (size_t i = 1; i < stroke.points.size(); ++i)
        stroke.lengths.push_back(stroke.lengths.back() + std::hypot(stroke.points[i].x - stroke.points[i - 1].x,
                                                                    stroke.points[i].y - stroke.points[i - 1].y));
      if (stroke.length() < 1) {
        error = where + " has no length";
        return false;
      }
      digit.strokes.push_back(std::move(stroke));
    }
    // Digits are added in order from 0, so after success the index in `out.digits` is the digit
    // itself.
    out.digits.push_back(std::move(digit));
  }
  return true;
}

bool readStrokes(const std::string& file, Strokes& out, std::string& error) {
  nlohmann::json source;
  if (!images::readJson(file, source, error)) return false;
  return parseStrokes(source, out, error);
}

// Stops include both ends, so the spacing is stretched or squeezed to fit: length 110 at spacing
// 40 gives 3 gaps of about 36.7. A very short stroke still gets one gap. `spacing` must not be
// zero, as it divides the length.
std::vector<double> evenStops(const Stroke& stroke, double spacing) {
  int gaps = std::max(1, int(std::lround(stroke.length() / spacing)));
  std::vector<double> stops;
  for (int i = 0; i <= gaps; ++i) stops.push_back(stroke.length() * i / gaps);
  return stops;
}

}  // namespace bake::digits
