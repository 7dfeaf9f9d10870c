// The render pass, the shading alone and the floor loop, on synthetic textures with the
// panel's default view. Run from one binary so that the pass can be quoted as a ratio to
// the floor measured in the same run.
#include <benchmark/benchmark.h>
#include <sched.h>

#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "bench/floor_loop.h"
#include "bench/synthetic_texture.h"
#include "pictures/picture_file.h"
#include "render/inverse_mapping.h"
#include "render/render_view.h"
#include "render/shading.h"
#include "testsupport/reference_pass.h"
#include "view/gestures.h"
#include "view/parameters.h"

namespace terrella::bench {
namespace {

const Picture& Texture(int width) {
    static std::map<int, Picture> textures;
    auto it = textures.find(width);
    if (it == textures.end()) it = textures.emplace(width, SyntheticTexture(width, width / 2)).first;
    return it->second;
}

// The texture the program ships, "EarthMap.bmp" (2048 x 1024), as the build makes it.
const Picture& ShippedTexture() {
    static const Picture texture = [] {
        Picture picture;
        LoadPicture(SHIPPED_TEXTURE, picture);
        return picture;
    }();
    return texture;
}

const Picture& Background() {
    static const Picture background = SyntheticBackground(1024, 768);
    return background;
}

TDraw3D DefaultView() {
    TDraw3D view;
    view.InitPicture(1024, 768);
    return view;
}

// Pins the calling thread (and the threads it starts) to one CPU while it lives, so that
// the pass sees a single core.
class OneCpu {
public:
    OneCpu() {
        sched_getaffinity(0, sizeof saved_, &saved_);
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            cpu_set_t one;
            CPU_ZERO(&one);
            CPU_SET(cpu, &one);
            sched_setaffinity(0, sizeof one, &one);
            break;
        }
    }
    ~OneCpu() { sched_setaffinity(0, sizeof saved_, &saved_); }

private:
    cpu_set_t saved_;
};

// One render of the default view, parameters read and pass run. The product keeps the
// angles' tables from one render to the next, as every front end does.
using Render = void (*)(TDraw3D&, const Picture& texture, RenderHost&, RenderCounts&, SweepTablesCache&);

void Product(TDraw3D& view, const Picture& texture, RenderHost& host, RenderCounts& counts, SweepTablesCache& tables) {
    RenderView(view, ParameterTexts{}, PicturesOf(texture, Background(), &tables), host, counts);
}
void Literal(TDraw3D& view, const Picture& texture, RenderHost& host, RenderCounts& counts, SweepTablesCache&) {
    ReadParameters(view, ParameterTexts{});
    reference::RenderPass(view, texture, texture.Width(), texture.Height(), Background(), host, counts);
}

void RunPass(benchmark::State& state, Render render) {
    const Picture& texture = Texture(int(state.range(0)));
    TDraw3D view = DefaultView();
    RenderHost host;
    RenderCounts counts;
    SweepTablesCache tables;
    for (auto _ : state) {
        render(view, texture, host, counts, tables);
        benchmark::DoNotOptimize(view.ViewPicture.Bits());
    }
    state.counters["texels"] = double(counts.texels);
    state.counters["ns_per_texel"] = benchmark::Counter(double(counts.texels) * double(state.iterations()),
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RenderPass(benchmark::State& state) { RunPass(state, &Product); }
void BM_RenderPassOneCore(benchmark::State& state) {
    OneCpu pin;
    RunPass(state, &Product);
}
// The inverse mapping of the same view (render/inverse_mapping.h), pinned to one CPU as the
// pass above: /W/0 nearest, /W/1 bilinear.
void BM_InversePass(benchmark::State& state) {
    OneCpu pin;
    const Picture& texture = Texture(int(state.range(0)));
    const TextureFilter filter = state.range(1) ? TextureFilter::Bilinear : TextureFilter::Nearest;
    TDraw3D view = DefaultView();
    SweepTablesCache tables;
    for (auto _ : state) {
        InverseView(view, ParameterTexts{}, PicturesOf(texture, Background(), &tables), filter);
        benchmark::DoNotOptimize(view.ViewPicture.Bits());
    }
}
// The literal formulation of the differential test: what a step-by-step pass costs.
void BM_RenderPassLiteral(benchmark::State& state) {
    OneCpu pin;
    RunPass(state, &Literal);
}

void BM_FloorLoop(benchmark::State& state) {
    OneCpu pin;
    const Picture& texture = Texture(int(state.range(0)));
    TDraw3D view = DefaultView();
    // The same set-up as the pass: window, view, light.
    RenderHost host;
    RenderCounts counts;
    SweepTablesCache tables;
    Product(view, texture, host, counts, tables);
    long visible = 0;
    for (auto _ : state) {
        visible = FloorLoop(view, texture);
        benchmark::DoNotOptimize(view.ViewPicture.Bits());
    }
    state.counters["visible"] = double(visible);
    state.counters["ns_per_texel"] =
        benchmark::Counter(double(texture.Width()) * texture.Height() * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// ShadePoint on the visible points of the default view, land and water, each with its texel.
void BM_ShadePoint(benchmark::State& state) {
    const Picture& texture = Texture(2048);
    TDraw3D view = DefaultView();
    RenderHost host;
    RenderCounts counts;
    SweepTablesCache tables;
    Product(view, texture, host, counts, tables);
    struct Point {
        TVector p;
        std::uint8_t red, green, blue;
    };
    std::vector<Point> points;
    for (int row = 0; row < 1024; row += 7) {
        const double theta = -M_PI / 2 + row * (M_PI / 1023);
        for (int column = 0; column < 2048; column += 5) {
            TVector p;
            SpherePoint(p, column * (2 * M_PI / 2047), theta);
            if (TDraw3D::Dot(view.Normal, p) <= 0) continue;
            const std::uint8_t* texel = texture.ScanLine(1023 - row) + 3 * ((column + 1070) % 2048);
            points.push_back({p, texel[2], texel[1], texel[0]});
        }
    }
    ShadingVectors vectors;
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& point = points[i];
        i = i + 1 == points.size() ? 0 : i + 1;
        view.P = point.p;
        view.Red = point.red;
        view.Green = point.green;
        view.Blue = point.blue;
        ShadePoint(view, vectors);
        benchmark::DoNotOptimize(view.Red);
    }
}

// One frame of live exploration: from a view angle the hand changed to the finished picture
// ready to show, as the view window draws it while the globe is dragged: the fields' texts
// (TurnView), the parameters read from them and the whole pass on every CPU, with no gauge
// and no refreshes. The hand swings to and fro, so every frame is a new view. /2048 is the
// shipped texture, /4096 a synthetic one.
void BM_LiveFrame(benchmark::State& state) {
    const Picture& texture = state.range(0) == 2048 ? ShippedTexture() : Texture(int(state.range(0)));
    TDraw3D view = DefaultView();
    const ParameterTexts atPress;
    RenderHost quiet;
    RenderCounts counts;
    SweepTablesCache tables;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        const ParameterTexts texts = TurnView(atPress, 400 * std::sin(frame * 0.05), 60 * std::sin(frame * 0.03),
                                              view.ViewPicture.Width(), view.ViewPicture.Height());
        RenderView(view, texts, PicturesOf(texture, Background(), &tables), quiet, counts);
        benchmark::DoNotOptimize(view.ViewPicture.Bits());
    }
    state.counters["texels"] = double(counts.texels);
}

BENCHMARK(BM_FloorLoop)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPassOneCore)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InversePass)->ArgsProduct({{2048, 4096}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderPass)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderPassLiteral)->Arg(2048)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_ShadePoint);
BENCHMARK(BM_LiveFrame)->Arg(2048)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace terrella::bench

BENCHMARK_MAIN();
