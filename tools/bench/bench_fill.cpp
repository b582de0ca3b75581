// The paint fill of the picture game: from a tapped seed to the region drawn into the paint texture.
//   bench_fill                 (SDL_VIDEODRIVER=offscreen draws without a window)
// A frame lasts 16.7 ms; the largest region of a picture must be found and drawn within one.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>

#include "LargestFill.h"
#include "core/Files.h"
#include "pictures/FloodFill.h"
#include "pictures/OverwriteRenderTexture.h"
#include "render/DrawNode.h"
#include "render/GraphicsContext.h"
#include "render/Image.h"

namespace {

constexpr int kWidth = 750, kHeight = 1334;

// A full-screen line art: a frame round the edge and, in `rings`, concentric circles 3 pixels thick, so that a
// region has ragged edges the way a drawing does. Alpha ramps over the edge as in anti-aliased art.
engine::Ptr<engine::Image> lineArt(int rings) {
  engine::Bytes px(size_t(kWidth) * kHeight * 4, 0);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      uint8_t alpha = 0;
      if (x < 2 || y < 2 || x >= kWidth - 2 || y >= kHeight - 2) alpha = 255;
      float d = std::hypot(float(x - kWidth / 2), float(y - kHeight / 2));
      for (int r = 1; r <= rings; ++r) {
        float edge = std::fabs(d - float(r) * 60.f);
        if (edge < 1.5f)
          alpha = 255;
        else if (edge < 2.5f && alpha < 150)
          alpha = 150;
      }
      px[(size_t(y) * kWidth + x) * 4 + 3] = alpha;
    }
  return engine::Image::fromPixels(kWidth, kHeight, 4, std::move(px));
}

// An offscreen GL context for a benchmark that draws, or none with the benchmark skipped.
std::unique_ptr<engine::GraphicsContext> graphics(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto gfx = engine::GraphicsContext::create(64, 64);
  if (!gfx) state.SkipWithError("no OpenGL ES context");
  return gfx;
}

void addSpans(engine::DrawNode& drawer, const std::vector<FloodFill::Span>& spans) {
  for (const auto& s : spans)
    drawer.drawSolidRect({float(s.x0 - 1), float(s.y - 1)}, {float(s.x1 + 1), float(s.y + 1)}, {0.2f, 0.6f, 0.9f, 1});
}

// The whole picture as one region: the largest fill there can be.
void FindLargestRegion(benchmark::State& state) {
  FloodFill fill(lineArt(0), kWidth, kHeight);
  size_t points = 0;
  for (auto _ : state) {
    auto spans = fill.fill(kWidth / 2, kHeight / 2);
    points = FloodFill::pointCount(spans);
    benchmark::DoNotOptimize(spans.data());
  }
  state.counters["points"] = double(points);
}
BENCHMARK(FindLargestRegion)->Unit(benchmark::kMillisecond);

// The region outside eight rings: large, with curved edges on every side.
void FindRaggedRegion(benchmark::State& state) {
  FloodFill fill(lineArt(8), kWidth, kHeight);
  size_t points = 0;
  for (auto _ : state) {
    auto spans = fill.fill(10, 10);
    points = FloodFill::pointCount(spans);
    benchmark::DoNotOptimize(spans.data());
  }
  state.counters["points"] = double(points);
}
BENCHMARK(FindRaggedRegion)->Unit(benchmark::kMillisecond);

// Tap to drawn texture: the fill, its spans into the drawer, one pass into the paint texture, finished by GL.
void FillAndDraw(benchmark::State& state) {
  auto gfx = graphics(state);
  if (!gfx) return;
  {
    FloodFill fill(lineArt(0), kWidth, kHeight);
    auto texture = OverwriteRenderTexture::createNew(kWidth, kHeight);
    auto drawer = engine::DrawNode::create(2);
    drawer->setBlendFunc(engine::BlendFunc::disabled());
    for (auto _ : state) {
      addSpans(*drawer, fill.fill(kWidth / 2, kHeight / 2));
      texture->begin();
      texture->render(drawer.get());
      texture->end();
      drawer->clear();
      // Reading one pixel back waits for GL to finish the pass.
      benchmark::DoNotOptimize(texture->newImage());
    }
  }
}
BENCHMARK(FillAndDraw)->Unit(benchmark::kMillisecond);

// The largest region that any of the thirty baked pictures paints from one seed, drawn as the game draws it.
// Reads the pictures from NUMBER_RESOURCES (default build/Resources).
void FillLargestPictureRegion(benchmark::State& state) {
  auto gfx = graphics(state);
  if (!gfx) return;
  const char* resources = std::getenv("NUMBER_RESOURCES");
  engine::Files::instance().addSearchPath(resources ? resources : "build/Resources/", true);
  auto largest = LargestFill::find();
  if (!largest) {
    state.SkipWithError("no baked pictures");
    return;
  }
  state.SetLabel(largest->where());
  for (auto _ : state) largest->fillAndDraw();
  state.counters["points"] = double(largest->points());
}
BENCHMARK(FillLargestPictureRegion)->Unit(benchmark::kMillisecond);

// The read-back alone, to be taken off FillAndDraw: the game never reads the texture.
void ReadBackOnly(benchmark::State& state) {
  auto gfx = graphics(state);
  if (!gfx) return;
  auto texture = OverwriteRenderTexture::createNew(kWidth, kHeight);
  for (auto _ : state) benchmark::DoNotOptimize(texture->newImage());
}
BENCHMARK(ReadBackOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
