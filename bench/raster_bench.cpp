// Throughput of the span rasteriser on the height-map renderer's load: 500k small convex
// quads on a desktop-sized surface, drawn the way the renderer draws them (poly-polygon
// batches of 75 quads with a null pen) and one by one; plus axis rectangles.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/drawing/canvas.h"

namespace {

constexpr int W = 1800, H = 1000, QUADS = 500000, BATCH = 75;

// Quads with corners on a circle of radius 2..7 px in angular order, so all are convex. With
// `ordered` their centres go row by row across the surface, as a renderer walks its grid
// (neighbouring quads share cache lines); otherwise they land anywhere.
std::vector<platform::PixelPoint> random_quads(bool ordered = false, double rmin = 2, double rmax = 7) {
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> cx(0, W), cy(0, H), rad(rmin, rmax), turn(0, 6.2831853);
    std::vector<platform::PixelPoint> pts;
    pts.reserve(std::size_t(QUADS) * 4);
    for (int q = 0; q < QUADS; ++q) {
        double x = cx(rng), y = cy(rng), r = rad(rng), a = turn(rng);
        if (ordered) {  // 1000 quads per row band, 500 bands
            x = (q % 1000) * (W / 1000.0);
            y = (q / 1000) * (H / 500.0);
        }
        for (int k = 0; k < 4; ++k) {
            double t = a + k * 1.5707963;
            pts.push_back(platform::PixelPoint{int(std::lround(x + r * std::cos(t))), int(std::lround(y + r * std::sin(t)))});
        }
    }
    return pts;
}

void BM_QuadBatches(benchmark::State& state) {
    static const std::vector<platform::PixelPoint> pts = random_quads();
    platform::Surface s;
    s.ensure_size(W, H);
    platform::Canvas c;
    platform::init_canvas(c, &s);
    platform::canvas_set_pen(c, platform::Pen{platform::PenStyle::null, 1, 0});
    std::vector<int> counts(BATCH, 4);
    for (auto _ : state) {
        for (int q = 0; q < QUADS; q += BATCH) {
            platform::canvas_set_brush(c, platform::Brush{platform::BrushStyle::solid, platform::Color(q)});
            platform::canvas_poly_polygon(c, pts.data() + std::size_t(q) * 4, counts.data(), std::min(BATCH, QUADS - q));
        }
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_QuadBatches)->Unit(benchmark::kMillisecond);

void BM_QuadsOneByOne(benchmark::State& state) {
    static const std::vector<platform::PixelPoint> pts = random_quads();
    platform::Surface s;
    s.ensure_size(W, H);
    platform::RasterScratch scratch;
    platform::RasterTarget t = platform::raster_target(s, platform::PixelRect{0, 0, W, H});
    for (auto _ : state) {
        for (int q = 0; q < QUADS; ++q)
            platform::raster_fill_polygon(t, pts.data() + std::size_t(q) * 4, 4, platform::Color(q), scratch);
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_QuadsOneByOne)->Unit(benchmark::kMillisecond);

// Argument 0: quads of radius 2..7 px; 1: tiny quads of radius 1..2 px, the size of the cells
// of a fine grid seen whole, where the cost per quad matters more than the cost per pixel.
void BM_QuadBatchesInGridOrder(benchmark::State& state) {
    static const std::vector<platform::PixelPoint> normal = random_quads(true);
    static const std::vector<platform::PixelPoint> tiny = random_quads(true, 1, 2);
    const std::vector<platform::PixelPoint>& pts = state.range(0) == 0 ? normal : tiny;
    platform::Surface s;
    s.ensure_size(W, H);
    platform::Canvas c;
    platform::init_canvas(c, &s);
    platform::canvas_set_pen(c, platform::Pen{platform::PenStyle::null, 1, 0});
    std::vector<int> counts(BATCH, 4);
    for (auto _ : state) {
        for (int q = 0; q < QUADS; q += BATCH) {
            platform::canvas_set_brush(c, platform::Brush{platform::BrushStyle::solid, platform::Color(q)});
            platform::canvas_poly_polygon(c, pts.data() + std::size_t(q) * 4, counts.data(), std::min(BATCH, QUADS - q));
        }
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_QuadBatchesInGridOrder)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SmallRects(benchmark::State& state) {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> x(0, W - 8), y(0, H - 8), d(1, 8);
    std::vector<platform::PixelRect> rects;
    for (int i = 0; i < QUADS; ++i) {
        int l = x(rng), t = y(rng);
        rects.push_back(platform::PixelRect{l, t, l + d(rng), t + d(rng)});
    }
    platform::Surface s;
    s.ensure_size(W, H);
    platform::RasterTarget t = platform::raster_target(s, platform::PixelRect{0, 0, W, H});
    for (auto _ : state) {
        for (int i = 0; i < QUADS; ++i) platform::raster_fill_rect(t, rects[std::size_t(i)], platform::Color(i));
        benchmark::DoNotOptimize(s.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * QUADS);
}
BENCHMARK(BM_SmallRects)->Unit(benchmark::kMillisecond);

}  // namespace
