// The shipped lessons: each reads, has 4 to 8 steps, and every figure it quotes is what the
// program computes for that step's scene, with the shipped pictures.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "lessons/builtin_lessons.h"
#include "lessons/lesson.h"
#include "numeric/number_text.h"
#include "pictures/picture_file.h"
#include "render/inspection.h"
#include "render/inspection_text.h"
#include "render/inverse_mapping.h"
#include "render/render_view.h"
#include "view/parameters.h"
#include "view/sun.h"

namespace terrella {
namespace {

// Opened in binary mode so that the lesson's bytes, line ends included, arrive as they are on
// disk. A file that can't be opened gives an empty string, so a wrong path shows up only in what
// the reader makes of empty text.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// Each shipped picture is decoded on the first call that names it and kept for the whole test
// program. The references handed out stay good when another picture is added, because a std::map
// never moves its elements.
const Picture& Shipped(const char* name) {
    static std::map<std::string, Picture> pictures;
    auto [it, added] = pictures.try_emplace(name);
    if (added) LoadPicture(std::string(TERRELLA_SAMPLES_DIR "/") + name, it->second);
    return it->second;
}
const Picture& Texture() { return Shipped("EarthMap.png"); }
const Picture& Background() { return Shipped("Conus.png"); }

// A step's scene as the program renders it, with the inspector's pass over it; run once.
class StepRun {
public:
    // Building a run renders nothing; the pass waits for the first figure that needs it.
    explicit StepRun(const Scene& scene) : scene_(scene) {}

    const Scene& scene() const { return scene_; }

    // An engaged inspection_ is the sign that the pass has run: the first call fills both
    // inspection_ and pass_, and later calls return the kept result. All figures of a step are
    // therefore measured on one and the same rendering.
    const InspectedPass& Pass() {
        if (!inspection_) {
            TDraw3D inputs;
            inputs.InitPicture(1024, 768);
            ReadParameters(inputs, scene_.parameters);
            inspection_.emplace(1024, 768);
            // The pixel has to be registered before the pass, since its writes are gathered while
            // the pass runs.
            if (scene_.probe) inspection_->ProbePixel(ScreenPoint{scene_.probe->x, scene_.probe->y});
            pass_ = InspectPass(inputs, Texture(), Texture().Width(), Texture().Height(), Background(), *inspection_);
            // This expectation isn't fatal: an error marks the test as failed, yet the pass is
            // kept and returned, so further mismatches for the same step may follow from it.
            EXPECT_EQ(pass_.error, "");
        }
        return pass_;
    }
    const Inspection& Inspected() {
        // Called for its effect: it makes sure inspection_ is engaged before it is dereferenced.
        Pass();
        return *inspection_;
    }
    // The texel that shows at the probed pixel: the last one written to it.
    const TexelVisit& Shown() {
        // at() throws if no pixel is recorded, so a probe figure in a step without a probe ends
        // the test with an exception rather than reading past the end.
        const auto& writes = Inspected().pixels.at(0).writes;
        if (writes.empty()) throw std::runtime_error("no texel was written to the probed pixel");
        return writes.back();
    }
    // The picture the same scene draws with other texts.
    Picture PictureWith(const std::function<void(ParameterTexts&)>& change) const {
        // The change is made to a copy, and the drawing goes to a view of its own, so the scene
        // and the kept pass stay as they were for the step's other figures.
        ParameterTexts texts = scene_.parameters;
        change(texts);
        TDraw3D view;
        view.InitPicture(1024, 768);
        RenderHost host;
        RenderCounts counts;
        RenderView(view, texts, PicturesOf(Texture(), Background()), host, counts);
        return view.ViewPicture;
    }

private:
    Scene scene_;
    std::optional<Inspection> inspection_;
    InspectedPass pass_;
};

// Compares the three bytes of each pixel, so a pixel counts once however many of its channels
// differ; pixel x = 2, for example, is bytes 6 to 8 of its row. The loops run over the size of
// `a`, so `b` must be at least as large; every view compared here is 1024 by 768.
std::int64_t PixelsDiffering(const Picture& a, const Picture& b) {
    std::int64_t differing = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            differing += !std::equal(a.ScanLine(y) + 3 * x, a.ScanLine(y) + 3 * x + 3, b.ScanLine(y) + 3 * x);
    return differing;
}

// Serves both the sun figures and the check of a step's light, so the two can't disagree about a
// moment. A text that isn't a time throws, which fails the test with that text in the message.
SubsolarPoint SunAt(const std::string& time) {
    const auto parsed = ParseUtcTime(time);
    if (!parsed) throw std::runtime_error("not a time: " + time);
    return SunOverhead(*parsed);
}

// The computations a lesson may quote, by name; `argument` is what follows the name.
using Computation = std::function<double(StepRun& run, const std::string& argument)>;
// The entries hold nothing of a step: the run is handed in with each call, so one table serves
// every lesson. Entries that leave the run alone, such as the sun's and the texture's size, cause
// no rendering. A new kind of figure in a lesson needs an entry here, or the test stops at it.
const std::map<std::string, Computation>& Computations() {
    static const std::map<std::string, Computation> table = {
        {"holes", [](StepRun& r, const std::string&) { return double(r.Inspected().coverage.Summary().holes); }},
        {"written", [](StepRun& r, const std::string&) { return double(r.Inspected().coverage.Summary().written); }},
        {"largest-count", [](StepRun& r, const std::string&) { return double(r.Inspected().coverage.Summary().max); }},
        {"mean-count", [](StepRun& r, const std::string&) { return r.Inspected().coverage.Summary().mean; }},
        {"visible-texels", [](StepRun& r, const std::string&) { return double(r.Pass().counts.visible); }},
        {"texels", [](StepRun& r, const std::string&) { return double(r.Pass().counts.texels); }},
        {"probe-count",
         [](StepRun& r, const std::string&) { return double(r.Inspected().pixels.at(0).writes.size()); }},
        {"probe-column", [](StepRun& r, const std::string&) { return double(r.Shown().column); }},
        {"probe-row", [](StepRun& r, const std::string&) { return double(r.Shown().row); }},
        {"probe-longitude", [](StepRun& r, const std::string&) { return LongitudeDegrees(r.Shown().phi); }},
        {"probe-latitude", [](StepRun& r, const std::string&) { return Degrees(r.Shown().theta); }},
        {"probe-x", [](StepRun& r, const std::string&) { return r.Shown().q.X; }},
        {"probe-y", [](StepRun& r, const std::string&) { return r.Shown().q.Y; }},
        {"probe-point-x", [](StepRun& r, const std::string&) { return r.Shown().point.x; }},
        {"probe-point-y", [](StepRun& r, const std::string&) { return r.Shown().point.y; }},
        {"probe-point-z", [](StepRun& r, const std::string&) { return r.Shown().point.z; }},
        {"probe-cos-light", [](StepRun& r, const std::string&) { return double(r.Shown().shading.cosLight); }},
        {"probe-cos-eye", [](StepRun& r, const std::string&) { return double(r.Shown().shading.cosEye); }},
        {"probe-factor", [](StepRun& r, const std::string&) { return double(r.Shown().shading.intensity); }},
        {"probe-red", [](StepRun& r, const std::string&) { return double(r.Shown().colour.red); }},
        {"probe-green", [](StepRun& r, const std::string&) { return double(r.Shown().colour.green); }},
        {"probe-blue", [](StepRun& r, const std::string&) { return double(r.Shown().colour.blue); }},
        {"texel-red", [](StepRun& r, const std::string&) { return double(r.Shown().texel.red); }},
        {"texel-green", [](StepRun& r, const std::string&) { return double(r.Shown().texel.green); }},
        {"texel-blue", [](StepRun& r, const std::string&) { return double(r.Shown().texel.blue); }},
        {"y2", [](StepRun& r, const std::string&) { return r.Pass().view.Y2; }},
        {"pixels-per-unit", [](StepRun& r, const std::string&) { return r.Pass().view.SX; }},
        {"globe-width",
         [](StepRun& r, const std::string&) { return double(r.Pass().view.ScreenX(2) - r.Pass().view.ScreenX(-2)); }},
        {"texture-width", [](StepRun&, const std::string&) { return double(Texture().Width()); }},
        {"texture-height", [](StepRun&, const std::string&) { return double(Texture().Height()); }},
        // Pixels that change when only the eye distance becomes `argument`.
        {"differing-at-distance",
         [](StepRun& r, const std::string& d) {
             // The argument goes into the eye distance field as the lesson spells it, and the
             // scene is drawn anew; the kept pass is the other side of the comparison.
             return double(
                 PixelsDiffering(r.Pass().view.ViewPicture, r.PictureWith([&](ParameterTexts& t) { t.D = d; })));
         }},
        // Pixels the inverse mapping (nearest texel) colours otherwise than the forward pass.
        {"inverse-differing",
         [](StepRun& r, const std::string&) {
             // A view of the same size as the forward pass, as the pixel by pixel comparison
             // needs.
             TDraw3D view;
             view.InitPicture(1024, 768);
             InverseView(view, r.scene().parameters, PicturesOf(Texture(), Background()), TextureFilter::Nearest);
             return double(PixelsDiffering(r.Pass().view.ViewPicture, view.ViewPicture));
         }},
        {"sun-latitude", [](StepRun&, const std::string& t) { return SunAt(t).latitude; }},
        {"sun-longitude", [](StepRun&, const std::string& t) { return SunAt(t).longitude; }},
        {"equation-of-time",
         [](StepRun&, const std::string& t) {
             return SolarPositionAt(JulianDay(*ParseUtcTime(t))).equationOfTimeMinutes;
         }},
    };
    return table;
}

// The figure's number as written: thousands apart by commas, a minus sign or a hyphen.
struct WrittenFigure {
    double value;
    // Digits written after the point; they set how finely the computed value is compared.
    int decimals;
};
// Turns "1,234.50" into the value 1234.5 with 2 decimals: the commas go first, then the digits
// after the point are counted in the text, since the value alone would lose the final zero.
std::optional<WrittenFigure> Written(std::string text) {
    // The minus sign is longer than one char in UTF-8, hence the cut by its size; std::stod knows
    // only the hyphen.
    for (const std::string minus : {"\u2212"})
        if (text.rfind(minus, 0) == 0) text = "-" + text.substr(minus.size());
    std::erase(text, ',');
    std::size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // std::stod stops quietly at the first character it can't use. In "12 km" it uses 2 of 5
    // characters, so the text is refused instead of passing as 12.
    if (used != text.size()) return std::nullopt;
    const std::size_t point = text.find('.');
    return WrittenFigure{value, point == std::string::npos ? 0 : int(text.size() - point - 1)};
}

std::vector<std::string> LessonFiles() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(TERRELLA_LESSONS_DIR))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting here and in the caller makes the two
    // lists comparable.
    std::sort(names.begin(), names.end());
    return names;
}

// Whole sorted lists are compared, so a file missing from the list, a listed name without a file
// and a name listed twice each fail.
TEST(BuiltinLessons, TheListNamesEveryFileInTheFolderAndNoOther) {
    std::vector<std::string> listed;
    for (const BuiltinLesson& lesson : kBuiltinLessons) listed.push_back(LessonFileName(lesson));
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, LessonFiles());
}

// One test per shipped lesson, so a wrong figure in one doesn't keep the others from being
// checked.
class BuiltinLessonFigures : public testing::TestWithParam<BuiltinLesson> {};

TEST_P(BuiltinLessonFigures, EveryFigureIsWhatTheProgramComputesForItsStep) {
    const std::string name = LessonFileName(GetParam());
    const Lesson lesson = ReadLesson(FileText(std::filesystem::path(TERRELLA_LESSONS_DIR) / name), name);
    EXPECT_GE(lesson.steps.size(), 4u);
    EXPECT_LE(lesson.steps.size(), 8u);
    for (std::size_t i = 0; i < lesson.steps.size(); ++i) {
        const LessonStep& step = lesson.steps[i];
        EXPECT_EQ(step.sceneFile, "") << "the shipped lessons carry their scenes inline: step " << i + 1;
        // One run per step, shared by all its figures.
        StepRun run(step.scene);
        // A step that quotes where the Sun stands is lit from there, as "Light from the Sun
        // now" writes the fields: the first moment it names is the step's own.
        for (const LessonFigure& figure : step.figures) {
            if (figure.name.rfind("sun-", 0) != 0) continue;
            const SubsolarPoint sun = SunAt(figure.name.substr(figure.name.find(' ') + 1));
            // The fields are compared as text, so the scene must spell the angles just as
            // NumberToText does, not merely hold equal numbers.
            EXPECT_EQ(step.scene.parameters.AlfaLight, NumberToText(sun.longitude, 4, 2)) << name << " step " << i + 1;
            EXPECT_EQ(step.scene.parameters.BetaLight, NumberToText(sun.latitude, 4, 2)) << name << " step " << i + 1;
            // Later sun figures of the step are free to name other moments; the loop below still
            // checks their values.
            break;
        }
        for (const LessonFigure& figure : step.figures) {
            const std::size_t space = figure.name.find(' ');
            const std::string key = figure.name.substr(0, space);
            // "differing-at-distance 10" splits into that key and "10". The test for npos is
            // needed because npos + 1 wraps to 0, which would make the whole name its own
            // argument.
            const std::string argument = space == std::string::npos ? "" : figure.name.substr(space + 1);
            SCOPED_TRACE(name + ", line " + std::to_string(figure.line) + ": [[" + figure.name + "|" + figure.text +
                         "]]");
            const auto computation = Computations().find(key);
            // Fatal, so that the end iterator is never dereferenced below; it also ends the test
            // for this lesson at that figure.
            ASSERT_NE(computation, Computations().end()) << "no computation of that name";
            const auto written = Written(figure.text);
            ASSERT_TRUE(written) << "not a number";
            const double computed = computation->second(run, argument);
            // As many decimals as written, rounded half away from zero.
            const double scale = std::pow(10.0, written->decimals);
            // With "0.123" written, a computed 0.12345 is scaled to 123.45, rounded to 123 and
            // divided back to 0.123. Exact equality works because dividing one whole number by a
            // power of ten gives the same nearest double that reading the decimal text does.
            EXPECT_EQ(std::round(computed * scale) / scale, written->value)
                << "the program computes " << NumberText(computed);
        }
    }
}

// The lesson's name becomes the test's name. GoogleTest takes only letters, digits and underscores
// there, and no name twice, which also binds the names in kBuiltinLessons.
INSTANTIATE_TEST_SUITE_P(Lessons, BuiltinLessonFigures, testing::ValuesIn(kBuiltinLessons),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
