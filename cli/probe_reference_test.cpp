// terrella-render's --probe against the literal reference pass on random scenes: every
// field of every write in the state file is the number the reference computed its own way.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli_test_fixture.h"
#include "pictures/picture_file.h"
#include "testsupport/random_scene.h"
#include "testsupport/reference_pass.h"

namespace terrella {
namespace {

QJsonArray Numbers(std::initializer_list<double> values) {
    QJsonArray array;
    for (const double v : values) array.append(v);
    return array;
}
QJsonArray RgbArray(Rgb c) { return {int(c.r), int(c.g), int(c.b)}; }

// The reference's writes as the state file states them.
void ExpectWrite(const QJsonObject& w, const reference::Write& e) {
    // An absent or non-integer field reads as -1 here, not as 0, which could pass for a real row
    // or column.
    EXPECT_EQ(w.value(u"row").toInt(-1), e.row);
    EXPECT_EQ(w.value(u"col").toInt(-1), e.column);
    // Doubles are compared with no tolerance, so the reference's value has to survive the trip
    // through decimal text.
    EXPECT_EQ(w.value(u"lon").toDouble(), e.longitude);
    EXPECT_EQ(w.value(u"lat").toDouble(), e.latitude);
    EXPECT_EQ(w.value(u"point").toArray(), Numbers({e.point.x, e.point.y, e.point.z}));
    EXPECT_EQ(w.value(u"normal_dot").toDouble(), e.normalDot);
    EXPECT_EQ(w.value(u"q").toArray(), Numbers({e.q.X, e.q.Y}));
    EXPECT_EQ(w.value(u"screen").toArray(), (QJsonArray{e.pixel.X, e.pixel.Y}));
    EXPECT_EQ(w.value(u"texel").toArray(), RgbArray(e.texel));
    // The default is the opposite of what is expected, so a missing field fails: with water false
    // expected, an absent "water" reads as true.
    EXPECT_EQ(w.value(u"water").toBool(!e.shading.water), e.shading.water);
    EXPECT_EQ(w.value(u"lit").toBool(!e.shading.lit), e.shading.lit);
    // Single precision, written in the fewest digits that read back as the float.
    EXPECT_EQ(float(w.value(u"cos_eye").toDouble()), e.shading.cosEye);
    EXPECT_EQ(float(w.value(u"cos_light").toDouble()), e.shading.cosLight);
    EXPECT_EQ(float(w.value(u"intensity").toDouble()), e.shading.intensity);
    EXPECT_EQ(w.value(u"colour").toArray(), RgbArray(e.colour));
}

// Each scene goes through the reference twice, first to find pixels it draws, then to record the
// writes at the chosen ones. The program then runs on the same pictures and texts, and its state
// file is compared write by write, in order.
TEST_F(CliTest, ProbesAreTheLiteralPassesWritesOnRandomScenes) {
    RandomScenes scenes(2718);
    int compared = 0, writes = 0;
    // A scene that raises is skipped without being counted, so up to 40 are tried to get five
    // comparisons.
    for (int scene = 0; scene < 40 && compared < 5; ++scene) {
        const ParameterTexts texts = scenes.Texts();
        const Picture texture = scenes.Texture(scenes.Int(2, 400), scenes.Int(2, 200));
        const Picture background = scenes.Noise(1024, 768);
        // Both formats are lossless, so the program loads the very pixels the reference is given
        // in memory. The names are reused, each scene overwriting the last.
        SavePicture(texture, Path("random.bmp"));
        SavePicture(background, Path("random.png"));

        TDraw3D inputs;
        inputs.InitPicture(1024, 768);
        ReadParameters(inputs, texts);
        // Where the reference draws, and some of the globe's disc.
        TDraw3D drawn = inputs;
        RenderHost quiet;
        RenderCounts counts;
        try {
            reference::RenderPass(drawn, texture, texture.Width(), texture.Height(), background, quiet, counts);
        } catch (const Error&) {
            continue;  // the error's state is another test's
        }
        std::vector<ScreenPoint> pixels = ProbePixels(inputs, 3, scene);
        for (const ScreenPoint p : DrawnPixels(drawn.ViewPicture, background, 9, pixels)) pixels.push_back(p);
        std::vector<reference::PixelWrites> expected;
        for (const ScreenPoint p : pixels) expected.push_back({p, {}});
        // A fresh copy of the inputs, since the first pass has already drawn into its own. This
        // pass fills in the writes of each pixel in `expected`.
        TDraw3D view = inputs;
        reference::RenderPass(view, texture, texture.Width(), texture.Height(), background, quiet, counts, expected);

        // No mapping is named, so the run keeps the default forward pass, the one that probes
        // watch.
        QStringList arguments{QStringLiteral("--texture"), Path("random.bmp"),   QStringLiteral("--background"),
                              Path("random.png"),          QStringLiteral("-o"), Path("random_view.png"),
                              QStringLiteral("--state"),   Path("random.json")};
        // Name and value share one argument, so a negative text, as in --beta-view=-30, can't be
        // taken for an option.
        for (const auto& [option, text] : {std::pair{"--x1", texts.X1},
                                           {"--x2", texts.X2},
                                           {"--y1", texts.Y1},
                                           {"--alfa-view", texts.AlfaView},
                                           {"--beta-view", texts.BetaView},
                                           {"--distance", texts.D},
                                           {"--alfa-light", texts.AlfaLight},
                                           {"--beta-light", texts.BetaLight}})
            arguments << QStringLiteral("%1=%2").arg(QLatin1String(option), QString::fromStdString(text));
        for (const ScreenPoint p : pixels) arguments << QStringLiteral("--probe=%1,%2").arg(p.X).arg(p.Y);
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        const Finished run = Start(arguments);
        // Stops the test here, as random.json could otherwise be that of a failed run or of the
        // scene before.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

        const QJsonArray probes = JsonObjectOf(Path("random.json")).value(u"probes").toArray();
        ASSERT_EQ(probes.size(), qsizetype(expected.size()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const QJsonObject probe = probes[qsizetype(i)].toObject();
            SCOPED_TRACE(testing::Message() << "pixel " << expected[i].pixel.X << ", " << expected[i].pixel.Y);
            EXPECT_EQ(probe.value(u"pixel").toArray(), (QJsonArray{expected[i].pixel.X, expected[i].pixel.Y}));
            const QJsonArray found = probe.value(u"writes").toArray();
            // The sizes must agree before writes are paired by index. A pixel never written passes
            // with an empty list on both sides.
            ASSERT_EQ(found.size(), qsizetype(expected[i].writes.size()));
            for (std::size_t k = 0; k < expected[i].writes.size(); ++k) {
                SCOPED_TRACE(testing::Message() << "write " << k);
                ExpectWrite(found[qsizetype(k)].toObject(), expected[i].writes[k]);
            }
            writes += int(found.size());
        }
        ++compared;
    }
    // Guards against passing by comparing nothing: too many skipped scenes or too few writes at
    // the probed pixels fail here.
    EXPECT_EQ(compared, 5);
    EXPECT_GT(writes, 20);
}

}  // namespace
}  // namespace terrella
