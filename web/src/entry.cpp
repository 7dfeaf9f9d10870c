// The WebAssembly entry: what the page and its worker call. Each call catches the system's
// errors and hands back their message, so that no exception crosses into JavaScript.
#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lessons/builtin_lessons.h"
#include "lessons/lesson.h"
#include "numeric/error.h"
#include "numeric/number_text.h"
#include "pictures/bitmap_decoder.h"
#include "pictures/picture_rules.h"
#include "render/compare.h"
#include "render/inspection.h"
#include "render/inspection_text.h"
#include "render/render_view.h"
#include "view/gestures.h"
#include "view/parameter_table.h"
#include "view/parameters.h"
#include "view/scene.h"
#include "view/view_overlay.h"
#include "view/view_size.h"

namespace terrella::web {
namespace {

using emscripten::val;

std::vector<std::uint8_t> BytesOf(const val& array) {
    return emscripten::convertJSArrayToNumberVector<std::uint8_t>(array);
}

// The result of a call: {error: message} or {error: ""} with what the call gives.
val Outcome(const std::string& error) {
    val result = val::object();
    result.set("error", error);
    return result;
}

// A picture as RGBA bytes for ImageData (alpha 255), top row first.
std::vector<std::uint8_t> RgbaOf(const Picture& picture) {
    std::vector<std::uint8_t> rgba(std::size_t(picture.Width()) * picture.Height() * 4);
    std::uint8_t* out = rgba.data();
    for (int y = 0; y < picture.Height(); ++y) {
        const std::uint8_t* in = picture.ScanLine(y);
        for (int x = 0; x < picture.Width(); ++x, out += 4) {
            out[0] = in[3 * x + 2];
            out[1] = in[3 * x + 1];
            out[2] = in[3 * x];
            out[3] = 255;
        }
    }
    return rgba;
}

// Whether the page is to decode a PNG's pixels for the file `name`, whose first bytes are
// `head` and whose length is `size`: a PNG by its name, not empty, with a size the loader
// takes. Any other file goes to Session::LoadPicture as it stands, which gives its message.
bool WantsPngPixels(const std::string& name, const val& head, double size) {
    try {
        if (PictureKindOf(name) != PictureKind::Png || size == 0) return false;
        const std::vector<std::uint8_t> b = BytesOf(head);
        CheckPngHeader(b.data(), b.size());
    } catch (const Error&) {
        return false;
    }
    return true;
}

// SetY2: the upper world limit from the three texts, as the panel shows it.
val DerivedY2Text(const std::string& x1, const std::string& x2, const std::string& y1) {
    val result = Outcome("");
    try {
        TDraw3D view;
        view.ViewPicture = Picture(kViewWidth, kViewHeight);
        result.set("text", NumberToText(ReadWorldWindow(view, x1, x2, y1), 4, 2));
    } catch (const Error& e) {
        result.set("error", std::string(e.what()));
    }
    return result;
}

// The invalid-number cue of the desktop panel: empty for a valid number, else what a
// render uses instead.
std::string InvalidNumberCue(const std::string& text) {
    try {
        const NumberReading reading = TextToNumber(text);
        if (reading.valid) return "";
        char value[40];
        std::snprintf(value, sizeof value, "%.17g", reading.value);
        return std::string("Not a valid number: ") + value + " is used";
    } catch (const Error& e) {
        return e.what();
    }
}

// The panel's eight texts, each under its parameter's name in the page's object of them.
ParameterTexts TextsOf(const val& texts) {
    ParameterTexts t;
    for (const Parameter& p : kParameters) t.*p.text = texts[p.name].as<std::string>();
    return t;
}

val ObjectOf(const ParameterTexts& t) {
    val texts = val::object();
    for (const Parameter& p : kParameters) texts.set(p.name, t.*p.text);
    return texts;
}

// Live exploration: a gesture on the view turns the panel's texts into new ones, by the
// desktop program's own functions (view/gestures.h), for the view picture's size. The
// result is {error, texts}: a text too large for a number raises, as on the desktop.
template <class Gesture>
val Gestured(Gesture&& gesture) {
    val result = Outcome("");
    try {
        result.set("texts", ObjectOf(gesture()));
    } catch (const Error& e) {
        result.set("error", std::string(e.what()));
    }
    return result;
}

val TurnViewTexts(const val& atPress, double right, double down) {
    return Gestured([&] { return TurnView(TextsOf(atPress), right, down, kViewWidth, kViewHeight); });
}
val MoveLightTexts(const val& atPress, double right, double down) {
    return Gestured([&] { return MoveLight(TextsOf(atPress), right, down, kViewWidth, kViewHeight); });
}
val StepViewTexts(const val& texts, int right, int down) {
    return Gestured([&] { return StepView(TextsOf(texts), right, down); });
}
val StepLightTexts(const val& texts, int right, int down) {
    return Gestured([&] { return StepLight(TextsOf(texts), right, down); });
}
// The wheel turned `notches` (away from the user: more than 0) over the picture point
// (x, y), pixel centres at whole numbers: zooms about it by kZoomStep a notch.
val WheelZoomTexts(const val& texts, double x, double y, double notches) {
    return Gestured(
        [&] { return ZoomWorldWindow(TextsOf(texts), x, y, std::pow(kZoomStep, notches), kViewWidth, kViewHeight); });
}
// + (inward) and -: one step about the middle of the picture.
val KeyZoomTexts(const val& texts, bool inward) {
    return Gestured([&] {
        return ZoomWorldWindow(TextsOf(texts), (kViewWidth - 1) / 2.0, (kViewHeight - 1) / 2.0,
                               inward ? kZoomStep : 1 / kZoomStep, kViewWidth, kViewHeight);
    });
}

// --- The inspector: its numbers for a program, its words (render/inspection_text.h) for a person.

val ColourOf(Colour c) {
    val colour = val::array();
    colour.call<void>("push", c.red, c.green, c.blue);
    return colour;
}

val NumbersOf(std::initializer_list<double> values) {
    val numbers = val::array();
    for (double v : values) numbers.call<void>("push", v);
    return numbers;
}

val ArrayOf(const std::vector<std::string>& texts) {
    val array = val::array();
    for (const std::string& text : texts) array.call<void>("push", text);
    return array;
}

// --- Scenes: the core reads and writes them (view/scene.h); the page only carries them.
// A scene in the page: {parameters (the eight texts), texture, background (file names, ""
// for the shipped pictures), coverage, overlays, probe ([x, y] or null), compare ({mode,
// divider, filter}, by the names of view/compare_state.h), title, notes}.

val ObjectOf(const Scene& scene) {
    val object = val::object();
    object.set("parameters", ObjectOf(scene.parameters));
    object.set("texture", scene.texture);
    object.set("background", scene.background);
    object.set("coverage", scene.coverage);
    object.set("overlays", scene.overlays);
    object.set("probe", scene.probe ? NumbersOf({double(scene.probe->x), double(scene.probe->y)}) : val::null());
    val compare = val::object();
    compare.set("mode", std::string(NameOf(kCompareModes, scene.compare.mode)));
    compare.set("divider", scene.compare.divider);
    compare.set("filter", std::string(NameOf(kTextureFilters, scene.compare.filter)));
    object.set("compare", compare);
    object.set("title", scene.title);
    object.set("notes", scene.notes);
    return object;
}

// A name of one of the core's lists (view/compare_state.h) into `into`; another is ignored.
template <class Value, std::size_t N>
void NamedInto(const val& from, const char* key, const NamedValue<Value> (&names)[N], Value& into) {
    const val name = from[key];
    if (!name.isString()) return;
    if (const std::optional<Value> value = ValueNamed(names, name.as<std::string>())) into = *value;
}

// A texts object with a text missing (or not a text) keeps that parameter's default.
Scene SceneOf(const val& object) {
    Scene scene;
    const auto text = [](const val& from, const char* key, std::string& into) {
        const val value = from[key];
        if (value.isString()) into = value.as<std::string>();
    };
    const val parameters = object["parameters"];
    if (!parameters.isUndefined() && !parameters.isNull())
        for (const Parameter& p : kParameters) text(parameters, p.name, scene.parameters.*p.text);
    text(object, "texture", scene.texture);
    text(object, "background", scene.background);
    text(object, "title", scene.title);
    text(object, "notes", scene.notes);
    scene.coverage = object["coverage"].isTrue();
    scene.overlays = object["overlays"].isTrue();
    const val compare = object["compare"];
    if (!compare.isUndefined() && !compare.isNull()) {
        NamedInto(compare, "mode", kCompareModes, scene.compare.mode);
        NamedInto(compare, "filter", kTextureFilters, scene.compare.filter);
        if (compare["divider"].isNumber()) scene.compare.divider = compare["divider"].as<int>();
    }
    const val probe = object["probe"];
    if (probe.isArray() && probe["length"].as<int>() == 2 && probe[0].isNumber() && probe[1].isNumber())
        scene.probe = ScenePixel{probe[0].as<int>(), probe[1].as<int>()};
    return scene;
}

// A scene file's text, read as every front end reads it: {error} (the reader's message
// naming the file and where) or {error: "", scene}.
val ReadSceneText(const std::string& text, const std::string& fileName) {
    val result = Outcome("");
    try {
        result.set("scene", ObjectOf(ReadScene(text, fileName)));
    } catch (const Error& e) {
        result.set("error", std::string(e.what()));
    }
    return result;
}

std::string WriteSceneText(const val& scene) { return WriteScene(SceneOf(scene)); }

std::string SceneFragmentOf(const val& scene) { return SceneFragment(SceneOf(scene)); }

// A link's fragment: {scene, unknownKeys}.
val ReadFragment(const std::string& fragment) {
    const LinkedScene linked = ReadSceneFragment(fragment);
    val result = val::object();
    result.set("scene", ObjectOf(linked.scene));
    result.set("unknownKeys", ArrayOf(linked.unknownKeys));
    return result;
}

// The view state of the pass, as lines of the inspector's header.
val StateLinesOf(const TDraw3D& view) {
    std::vector<std::string> lines;
    for (const StateLine& line : StateLines(view)) lines.push_back(StateLineText(line, "   "));
    return ArrayOf(lines);
}

// One texel's way: its numbers (for a program) and the table row's cells (for a person).
val VisitOf(const TexelVisit& w) {
    val visit = val::object();
    visit.set("row", w.row);
    visit.set("col", w.column);
    visit.set("lon", LongitudeDegrees(w.phi));
    visit.set("lat", Degrees(w.theta));
    visit.set("point", NumbersOf({w.point.x, w.point.y, w.point.z}));
    visit.set("normal_dot", w.normalDot);
    visit.set("q", NumbersOf({w.q.X, w.q.Y}));
    visit.set("screen", NumbersOf({double(w.screen.X), double(w.screen.Y)}));
    visit.set("visible", w.visible);
    visit.set("written", w.written);
    if (w.visible) {
        visit.set("texel", ColourOf(w.texel));
        visit.set("water", w.shading.water);
        visit.set("cos_eye", w.shading.cosEye);
        visit.set("cos_light", w.shading.cosLight);
        visit.set("lit", w.shading.lit);
        visit.set("intensity", w.shading.intensity);
        visit.set("colour", ColourOf(w.colour));
    }
    visit.set("cells", ArrayOf(VisitCells(w)));
    return visit;
}

// The coverage map's legend: label and colour of each class, in order.
val CoverageLegend() {
    val legend = val::array();
    for (const CoverageLegendEntry& entry : kCoverageLegend) {
        val item = val::object();
        item.set("label", std::string(entry.label));
        item.set("colour", ColourOf(entry.colour));
        item.set("outside", entry.kind == CoverageClass::Outside);
        legend.call<void>("push", item);
    }
    return legend;
}

// The difference picture's legend: label and colour of each class, in order.
val DifferenceLegend() {
    val legend = val::array();
    for (const DifferenceLegendEntry& entry : kDifferenceLegend) {
        val item = val::object();
        item.set("label", std::string(entry.label));
        item.set("colour", ColourOf(entry.colour));
        item.set("dimmed", entry.kind == DifferenceClass::Same);
        legend.call<void>("push", item);
    }
    return legend;
}

// The inspector's fixed words: the table's columns (caption and meaning), the state's title,
// the coverage legend's title and its word while it is counted.
// A lesson read by the desktop's own reader: {error, title, introductionHtml, steps}, each
// step with its texts as HTML and its scene as a scene of the page (ObjectOf). The page's
// lessons carry their scenes inline; a step naming a scene file keeps its name and the
// panel's defaults.
val LessonOf(const std::string& text, const std::string& fileName) {
    try {
        const Lesson lesson = ReadLesson(text, fileName);
        val result = Outcome("");
        result.set("title", lesson.title);
        result.set("introductionHtml", lesson.introductionHtml);
        val steps = val::array();
        for (const LessonStep& step : lesson.steps) {
            val item = val::object();
            item.set("title", step.title);
            item.set("html", step.html);
            item.set("questionHtml", step.questionHtml);
            item.set("answerHtml", step.answerHtml);
            item.set("sceneFile", step.sceneFile);
            item.set("scene", ObjectOf(step.scene));
            steps.call<void>("push", item);
        }
        result.set("steps", steps);
        return result;
    } catch (const Error& error) {
        return Outcome(error.what());
    }
}

val BuiltinLessonNames() {
    std::vector<std::string> names;
    for (const BuiltinLesson& lesson : kBuiltinLessons) names.push_back(lesson.name);
    return ArrayOf(names);
}

val InspectorWords() {
    val words = val::object();
    val columns = val::array();
    for (const InspectorColumn& column : kInspectorColumns) {
        val item = val::object();
        item.set("caption", std::string(column.caption));
        item.set("meaning", std::string(column.meaning));
        columns.call<void>("push", item);
    }
    words.set("columns", columns);
    words.set("stateTitle", std::string(kStateTitle));
    words.set("coverageTitle", std::string(kCoverageTitle));
    words.set("differenceTitle", std::string(kDifferenceTitle));
    words.set("coverageCounting", std::string(kCoverageCounting));
    return words;
}

// What the pass asks of the page, passed on to a JavaScript object.
class PageHost : public RenderHost {
public:
    explicit PageHost(val host) : host_(std::move(host)) {}
    void SetGaugeVisible(bool visible) override { host_.call<void>("gaugeVisible", visible); }
    void SetProgress(int percent) override { host_.call<void>("progress", percent); }
    void ShowView() override { host_.call<void>("showView"); }
    void Repaint() override { host_.call<void>("repaint"); }

private:
    val host_;
};

// One view and its two pictures: what the worker renders with.
class Session {
public:
    Session() { view_.ViewPicture = Picture(kViewWidth, kViewHeight); }

    // Loads the bytes of the file `name` into "texture" or "background" by the loader's own
    // road (DecodePictureFile), the desktop's bitmap decoder included. `png`: for a PNG whose
    // pixels the page decoded (WantsPngPixels), {width, height, rgba} with 8-bit RGBA; null
    // when fast-png refused the file. Returns "" or the loader's message, the slot unchanged.
    std::string LoadPicture(const std::string& slot, const std::string& name, const val& bytes, const val& png) {
        const PictureDecoder pagePng = [&](const std::uint8_t*, std::size_t) {
            if (png.isNull() || png.isUndefined()) throw Error(kPngNotValid);
            return FromRgba(png["width"].as<int>(), png["height"].as<int>(), png["rgba"]);
        };
        try {
            const std::vector<std::uint8_t> b = BytesOf(bytes);
            Picture loaded = DecodePictureFile(name, b.data(), b.size(), UseOf(slot), {DecodeBitmap, pagePng, nullptr});
            SlotOf(slot) = std::move(loaded);
        } catch (const Error& e) {
            return e.what();
        } catch (const std::bad_alloc&) {
            return kOutOfMemory;
        }
        return "";
    }

    int Width(const std::string& slot) { return SlotOf(slot).Width(); }
    int Height(const std::string& slot) { return SlotOf(slot).Height(); }

    // The picture of a slot ("texture", "background", "view") as RGBA, valid until the next call.
    val Rgba(const std::string& slot) {
        rgba_ = RgbaOf(SlotOf(slot));
        return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data()));
    }

    // "Start": the panel's texts into the view state, then the pass. Returns the message of
    // an error that ended it, empty when it ran to its end.
    std::string Render(const val& texts, const val& host) {
        PageHost page(host);
        return RenderWith(texts, page);
    }

    // A live frame: the same render from the same texts, less the gauge and the refreshes;
    // the page shows the view once it has ended.
    std::string RenderFrame(const val& texts) {
        RenderHost quiet;
        return RenderWith(texts, quiet);
    }

    // The inspector's probe of a view pixel: the last pass run again on a copy, watched.
    // {message} when there is nothing to inspect, else {state, verdict, pixel, hole, writes,
    // final}: every texel written to the pixel in sweep order.
    val ProbePixel(int x, int y) {
        const Picture& shown = view_.ViewPicture;
        val result = val::object();
        result.set("message", std::string());
        if (x < 0 || x >= shown.Width() || y < 0 || y >= shown.Height()) return result;
        Inspection inspection(shown.Width(), shown.Height());
        inspection.ProbePixel({x, y});
        InspectedPass pass;
        const std::string reason = InspectedHere(inspection, pass);
        if (!reason.empty()) {
            result.set("message", reason);
            return result;
        }
        const PixelProbe& probe = inspection.pixels.front();
        const bool hole = inspection.coverage.IsHole(probe.pixel);
        result.set("state", StateLinesOf(pass.view));
        result.set("verdict", PixelVerdict(probe, hole));
        result.set("pixel", NumbersOf({double(x), double(y)}));
        result.set("hole", hole);
        val writes = val::array();
        for (const TexelVisit& w : probe.writes) writes.call<void>("push", VisitOf(w));
        result.set("writes", writes);
        const std::uint8_t* p = shown.ScanLine(y) + 3 * x;
        result.set("final", ColourOf({p[2], p[1], p[0]}));
        return result;
    }

    // The inspector's probe of a texel: where it went in the last pass, run again. {message}
    // when there is nothing to inspect, else {state, verdict, writes (its visits), landed:
    // the pixel it was last written to, or null}.
    val ProbeTexel(int column, int row) {
        const Picture& shown = view_.ViewPicture;
        Inspection inspection(shown.Width(), shown.Height());
        inspection.ProbeTexel(column, row);
        InspectedPass pass;
        val result = val::object();
        const std::string reason = InspectedHere(inspection, pass);
        result.set("message", reason);
        if (!reason.empty()) return result;
        const TexelProbe& probe = inspection.texels.front();
        result.set("state", StateLinesOf(pass.view));
        result.set("verdict", TexelVerdict(probe));
        val visits = val::array();
        val landed = val::null();
        for (const TexelVisit& visit : probe.visits) {
            visits.call<void>("push", VisitOf(visit));
            if (visit.written) landed = NumbersOf({double(visit.screen.X), double(visit.screen.Y)});
        }
        result.set("writes", visits);
        result.set("landed", landed);
        return result;
    }

    // The drawing aids of the view shown, in its pixels: {centre, axisEnds, lightEnd,
    // lightHead, outline} as [x, y] pairs; null before a finished pass.
    val Overlay() const {
        ViewOverlay overlay;
        if (!SweepFinished(view_) || !OverlayOf(view_, overlay)) return val::null();
        const auto pixel = [](ScreenPoint p) { return NumbersOf({double(p.X), double(p.Y)}); };
        val result = val::object();
        result.set("centre", pixel(overlay.centre));
        val axisEnds = val::array(), lightHead = val::array(), outline = val::array();
        for (ScreenPoint p : overlay.axisEnds) axisEnds.call<void>("push", pixel(p));
        for (ScreenPoint p : overlay.lightHead) lightHead.call<void>("push", pixel(p));
        for (ScreenPoint p : overlay.outline) outline.call<void>("push", pixel(p));
        result.set("axisEnds", axisEnds);
        result.set("lightEnd", pixel(overlay.lightEnd));
        result.set("lightHead", lightHead);
        result.set("outline", outline);
        return result;
    }

    // The coverage of the view shown: {message} when there is nothing to inspect, else
    // {figures, histogram, lines, legend} and the map as RGBA (coverageRgba()).
    val CoverageOfView() {
        const Picture& shown = view_.ViewPicture;
        val result = val::object();
        Inspection inspection(shown.Width(), shown.Height());
        InspectedPass pass;
        const std::string reason = InspectedHere(inspection, pass);
        result.set("message", reason);
        result.set("legend", CoverageLegend());
        if (!reason.empty()) return result;
        const Coverage::Statistics s = inspection.coverage.Summary();
        val figures = val::object();
        figures.set("holes", double(s.holes));
        figures.set("written", double(s.written));
        figures.set("writes", double(s.writes));
        figures.set("max", s.max);
        figures.set("mean", s.mean);
        result.set("figures", figures);
        val histogram = val::array();
        for (std::int64_t n : inspection.coverage.Histogram()) histogram.call<void>("push", double(n));
        result.set("histogram", histogram);
        result.set("lines", ArrayOf(CoverageFigureLines(s)));
        rgba_ = RgbaOf(CoverageMap(inspection.coverage, pass.view.ViewPicture));
        return result;
    }
    // Compare: the inverse mapping of the view shown, from the view state its pass left,
    // with the filter named ("nearest", "bilinear"). {message} when there is none, else the
    // inverse picture as RGBA (compareRgba()); with `difference`, the difference picture
    // instead, with {holes, differs, figures} and its legend.
    val Compare(const std::string& filterName, bool difference) {
        val result = val::object();
        result.set("message", std::string());
        result.set("legend", DifferenceLegend());
        if (!SweepFinished(view_)) {
            result.set("message", std::string(kNoFinishedPass));
            return result;
        }
        filter_ = ValueNamed(kTextureFilters, filterName).value_or(TextureFilter::Nearest);
        inverse_ = PassInputsOf(view_);
        inverse_.InitPicture(view_.ViewPicture.Width(), view_.ViewPicture.Height());
        inverseValid_ = false;
        try {
            InversePass(inverse_, texture_, texture_.Width(), texture_.Height(), background_, filter_, &inverseTables_);
        } catch (const Error& e) {
            result.set("message", std::string(e.what()));
            return result;
        } catch (const std::bad_alloc&) {
            result.set("message", std::string(kOutOfMemory));
            return result;
        }
        inverseValid_ = true;
        if (!difference) {
            rgba_ = RgbaOf(inverse_.ViewPicture);
            return result;
        }
        Inspection inspection(view_.ViewPicture.Width(), view_.ViewPicture.Height());
        InspectedPass pass;
        const std::string reason = InspectedHere(inspection, pass);
        result.set("message", reason);
        if (!reason.empty()) return result;
        const DifferenceCounts counts =
            CountDifferences(pass.view, view_.ViewPicture, inverse_.ViewPicture, inspection.coverage);
        result.set("holes", double(counts.holes));
        result.set("differs", double(counts.differs));
        result.set("figures", DifferenceFigureLine(counts));
        rgba_ = RgbaOf(DifferencePicture(pass.view, view_.ViewPicture, inverse_.ViewPicture, inspection.coverage));
        return result;
    }

    // One pixel's journey through the inverse mapping of the last Compare: {message} when
    // there is none, else {title, lines: [{step, value}]} (every digit).
    val Journey(int x, int y) {
        val result = val::object();
        result.set("message", std::string());
        if (!inverseValid_ || x < 0 || y < 0 || x >= inverse_.ViewPicture.Width() ||
            y >= inverse_.ViewPicture.Height()) {
            result.set("message", std::string(kNoFinishedPass));
            return result;
        }
        const PixelJourney journey =
            InverseJourney(inverse_, texture_, texture_.Width(), texture_.Height(), background_, filter_, {x, y});
        result.set("title", std::string(kJourneyTitle));
        val lines = val::array();
        for (const JourneyLine& line : JourneyLines(journey)) {
            val item = val::object();
            item.set("step", line.step);
            item.set("value", line.value);
            lines.call<void>("push", item);
        }
        result.set("lines", lines);
        return result;
    }

    // The last coverage map or compare picture as RGBA, valid until the next call.
    val CoverageRgba() { return val(emscripten::typed_memory_view(rgba_.size(), rgba_.data())); }

private:
    std::string InspectedHere(Inspection& inspection, InspectedPass& pass) {
        try {
            return InspectShownPass(view_, texture_, texture_.Width(), texture_.Height(), background_, inspection,
                                    pass);
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        }
    }

    std::string RenderWith(const val& texts, RenderHost& host) {
        try {
            RenderView(view_, TextsOf(texts), PicturesOf(texture_, background_, &tables_), host, counts_);
        } catch (const Error& e) {
            return e.what();
        } catch (const std::bad_alloc&) {
            return "Out of memory";
        }
        return "";
    }

    // A decoded PNG's RGBA bytes as the picture (the alpha dropped, the colour under it kept).
    static Picture FromRgba(int width, int height, const val& rgba) {
        CheckPictureSize(width, height);
        const std::vector<std::uint8_t> in = BytesOf(rgba);
        Picture picture(width, height);
        for (int y = 0; y < height; ++y) {
            std::uint8_t* out = picture.ScanLine(y);
            const std::uint8_t* from = in.data() + std::size_t(y) * width * 4;
            for (int x = 0; x < width; ++x) {
                out[3 * x] = from[4 * x + 2];
                out[3 * x + 1] = from[4 * x + 1];
                out[3 * x + 2] = from[4 * x];
            }
        }
        return picture;
    }

    PictureUse UseOf(const std::string& slot) const {
        if (slot == "background") return BackgroundFor(view_.ViewPicture.Width(), view_.ViewPicture.Height());
        return slot == "texture" ? kTexture : kAnyPicture;
    }

    Picture& SlotOf(const std::string& slot) {
        if (slot == "texture") return texture_;
        if (slot == "background") return background_;
        return view_.ViewPicture;
    }

    TDraw3D view_;
    Picture texture_, background_;
    RenderCounts counts_;
    SweepTablesCache tables_;  // the angles' tables, from one render to the next
    // The inverse mapping of the last Compare, for the journeys.
    TDraw3D inverse_;
    bool inverseValid_ = false;
    TextureFilter filter_ = TextureFilter::Nearest;
    SweepTablesCache inverseTables_;
    std::vector<std::uint8_t> rgba_;
};

}  // namespace

EMSCRIPTEN_BINDINGS(terrella) {
    emscripten::constant("viewWidth", kViewWidth);
    emscripten::constant("viewHeight", kViewHeight);
    emscripten::function("wantsPngPixels", &WantsPngPixels);
    emscripten::function("derivedY2Text", &DerivedY2Text);
    emscripten::function("invalidNumberCue", &InvalidNumberCue);
    emscripten::function("turnView", &TurnViewTexts);
    emscripten::function("moveLight", &MoveLightTexts);
    emscripten::function("stepView", &StepViewTexts);
    emscripten::function("stepLight", &StepLightTexts);
    emscripten::function("wheelZoom", &WheelZoomTexts);
    emscripten::function("keyZoom", &KeyZoomTexts);
    // A pinch's stretch in wheel notches.
    emscripten::constant("zoomStep", kZoomStep);
    emscripten::function("inspectorWords", &InspectorWords);
    emscripten::function("readScene", &ReadSceneText);
    emscripten::function("writeScene", &WriteSceneText);
    emscripten::function("sceneFragment", &SceneFragmentOf);
    emscripten::function("readSceneFragment", &ReadFragment);
    emscripten::constant("sceneMaxBytes", double(kSceneMaxBytes));
    emscripten::function("readLesson", &LessonOf);
    emscripten::function("builtinLessons", &BuiltinLessonNames);
    emscripten::class_<Session>("Session")
        .constructor<>()
        .function("loadPicture", &Session::LoadPicture)
        .function("width", &Session::Width)
        .function("height", &Session::Height)
        .function("rgba", &Session::Rgba)
        .function("render", &Session::Render)
        .function("renderFrame", &Session::RenderFrame)
        .function("probePixel", &Session::ProbePixel)
        .function("probeTexel", &Session::ProbeTexel)
        .function("overlay", &Session::Overlay)
        .function("coverage", &Session::CoverageOfView)
        .function("coverageRgba", &Session::CoverageRgba)
        .function("compare", &Session::Compare)
        .function("compareRgba", &Session::CoverageRgba)
        .function("journey", &Session::Journey);
}

}  // namespace terrella::web
