#include "pictures/FloodFill.h"

#include <algorithm>

#include "core/Log.h"

FloodFill::FloodFill(engine::Ptr<engine::Image> art, int width, int height, int alphaLimit, const char* name)
    : art_(std::move(art)), width_(width), height_(height), alphaLimit_(alphaLimit) {
  if (!art_) {
    engine::log::printf("%s: no line art, nothing can be painted", name);
    return;
  }
  // Without an alpha channel the fourth byte of a pixel belongs to the next one.
  if (!art_->hasAlpha()) {
    engine::log::printf("%s has no alpha channel, nothing can be painted", name);
    return;
  }
  if (width_ <= 0 || height_ <= 0) {
    engine::log::printf("%s: the paint layout has no size, nothing can be painted", name);
    return;
  }
  if (art_->width() != width_ || art_->height() != height_)
    engine::log::printf("%s is %d x %d pixels, its paint layout %d x %d", name, art_->width(), art_->height(), width_,
                        height_);
  usable_ = true;
}

FloodFill::Row FloodFill::row(int y) const {
  if (!usable_ || y < 0 || y > height_) return {};
  int64_t base = index(0, y), length = int64_t(art_->dataLength());
  if (base >= length) return {};
  return {art_->data() + base + 3, int(std::min<int64_t>(width_, (length - base) / 4))};
}

bool FloodFill::fillable(int x, int y) const {
  if (x < 0 || x >= width_) return false;
  Row r = row(y);
  return x < r.columns && r.alpha[4 * x] < alphaLimit_;
}

// Scanline form of the breadth-first fill over the four side neighbours: the same region, found a row run at a
// time. Runs spread to the row below only from height 1 up and to the row above only below height H - 1.
std::vector<FloodFill::Span> FloodFill::fill(int x, int y) const {
  std::vector<Span> spans;
  if (!fillable(x, y)) return spans;
  const int w = width_;
  const int limit = alphaLimit_;
  std::vector<uint8_t> seen(size_t(w) * size_t(height_ + 1), 0);
  auto seenRow = [&](int py) { return seen.data() + size_t(py) * size_t(w); };

  std::vector<std::pair<int, int>> pending{{x, y}};
  while (!pending.empty()) {
    auto [sx, sy] = pending.back();
    pending.pop_back();
    uint8_t* done = seenRow(sy);
    if (done[sx]) continue;
    Row r = row(sy);
    auto open = [&](int px) { return px < r.columns && !done[px] && r.alpha[4 * px] < limit; };
    int x0 = sx, x1 = sx;
    while (x0 >= 1 && open(x0 - 1)) --x0;
    while (x1 + 1 < w && open(x1 + 1)) ++x1;
    std::fill(done + x0, done + x1 + 1, uint8_t(1));
    spans.push_back({sy, x0, x1});
    auto scan = [&](int ny) {
      Row n = row(ny);
      const uint8_t* nd = seenRow(ny);
      bool inRun = false;
      for (int px = x0; px <= x1; ++px) {
        bool o = px < n.columns && !nd[px] && n.alpha[4 * px] < limit;
        if (o && !inRun) pending.emplace_back(px, ny);
        inRun = o;
      }
    };
    if (sy >= 1) scan(sy - 1);
    if (sy + 1 < height_) scan(sy + 1);
  }
  return spans;
}

size_t FloodFill::pointCount(const std::vector<Span>& spans) {
  size_t n = 0;
  for (const Span& s : spans) n += size_t(s.x1 - s.x0 + 1);
  return n;
}
