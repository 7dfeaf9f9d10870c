// terrella-render's frames, the Sun's light and the view from above a point, each held to
// single runs with the same numbers.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

#include "cli/cli_test_fixture.h"
#include "cli/options.h"
#include "pictures/qt_picture.h"
#include "testsupport/animation_decoding.h"
#include "view/sun.h"

namespace terrella {
namespace {

// FileBytes takes its bytes from a pair of iterators, so the whole QByteArray is copied over, zero
// bytes included.
FileBytes Bytes(const QByteArray& bytes) { return FileBytes(bytes.begin(), bytes.end()); }

Picture Load(const QString& fileName) {
    Picture picture;
    LoadPicture(fileName, picture);
    return picture;
}

// A number in 17 significant digits, so that a single run reads back the very double a frame
// used, as the state file recorded it.
QString Digits(double value) { return QString::number(value, 'g', 17); }

// The tests here start the program with a list of arguments and then look at its exit code, its
// error text and the files it left. SingleRun gives the reference that the frames are held to.
class FramesTest : public CliTest {
protected:
    // A single run with these horizontal angles; its picture and its state.
    std::pair<Picture, QJsonObject> SingleRun(const QString& name, QStringList arguments) {
        // The name must differ from the other outputs of the same test, or this run would
        // overwrite the picture it is to be compared with.
        arguments << Inputs() << QStringLiteral("-o") << Path(name + QStringLiteral(".png"))
                  << QStringLiteral("--state") << Path(name + QStringLiteral(".json"));
        const Finished run = Start(arguments);
        // An EXPECT and not an ASSERT, because an ASSERT leaves through a plain return, which a
        // function that returns a pair cannot have.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return {Load(Path(name + QStringLiteral(".png"))), JsonObjectOf(Path(name + QStringLiteral(".json")))};
    }
};

// One run writes five pictures, a state file and an animation. The angles are checked from the
// state, then frames 0, 2 and 4 are rendered again one by one from those recorded angles and
// compared in pixels and counts, and last the animation is decoded and held to the five picture
// files.
TEST_F(FramesTest, FirstMiddleAndLastFrameAreTheSingleRunsOfTheirNumbersAndTheAnimationHoldsThemAll) {
    QStringList arguments = Inputs();
    arguments << QStringLiteral("--frames") << QStringLiteral("5") << QStringLiteral("--turn-view")
              << QStringLiteral("360") << QStringLiteral("--turn-light") << QStringLiteral("-90")
              << QStringLiteral("--alfa-light") << QStringLiteral("30.1") << QStringLiteral("-o")
              << Path("frame%02d.png") << QStringLiteral("--state") << Path("state.json")
              << QStringLiteral("--animation") << Path("turn.webp");
    const Finished run = Start(arguments);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

    const QJsonArray frames = JsonObjectOf(Path("state.json")).value(u"frames").toArray();
    ASSERT_EQ(frames.size(), 5);
    // The view starts from 10 degrees and goes 10, 82, 154, 226, 298; the light goes 30.1, 12.1,
    // -5.9, -23.9, -41.9. The turn is divided by 5 and not by 4, so the full turn itself (370, the
    // same as 10) is not a frame and the loop does not show its start twice.
    for (int k = 0; k < 5; ++k) {
        // A + (DEG * k) / N in double, exactly.
        EXPECT_EQ(frames[k].toObject().value(u"alfa_view").toDouble(), 10 + (360.0 * k) / 5) << k;
        EXPECT_EQ(frames[k].toObject().value(u"alfa_light").toDouble(), 30.1 + (-90.0 * k) / 5) << k;
    }
    for (int k : {0, 2, 4}) {
        SCOPED_TRACE(k);
        const QJsonObject frame = frames[k].toObject();
        const auto [single, state] =
            SingleRun(QStringLiteral("single%1").arg(k),
                      {QStringLiteral("--alfa-view"), Digits(frame.value(u"alfa_view").toDouble()),
                       QStringLiteral("--alfa-light"), Digits(frame.value(u"alfa_light").toDouble())});
        // The field width 2 with the fill '0' rebuilds what %02d wrote: frame 2 is frame02.png.
        EXPECT_TRUE(Load(Path(QStringLiteral("frame%1.png").arg(k, 2, 10, QLatin1Char('0')))) == single);
        // A frame keeps its counts in its own object of "frames", a single run at the top level of
        // the state, under the same keys.
        for (const char* count : {"rows", "texels", "visible"})
            EXPECT_EQ(frame.value(QLatin1String(count)).toInteger(), state.value(QLatin1String(count)).toInteger())
                << count;
    }

    QFile animation(Path("turn.webp"));
    ASSERT_TRUE(animation.open(QIODevice::ReadOnly));
    const DecodedAnimation decoded = DecodeAnimation(AnimationKind::WebP, Bytes(animation.readAll()));
    ASSERT_EQ(decoded.frames.size(), 5u);
    // Equality to the pixel can be asked for because the .webp is written lossless; a .gif with
    // its 256 colours a frame could not be held to this.
    for (int k = 0; k < 5; ++k)
        EXPECT_TRUE(decoded.frames[std::size_t(k)] ==
                    Load(Path(QStringLiteral("frame%1.png").arg(k, 2, 10, QLatin1Char('0')))))
            << k;
    // No --fps is given, so the default holds: 1000 / 25 = 40 ms a frame, and the fifth one ends
    // at 5 * 40 = 200.
    EXPECT_EQ(decoded.endsMs.back(), 200);  // 25 a second
    // A loop count of 0 means in WebP that the animation repeats without end.
    EXPECT_EQ(decoded.loops, 0);
}

// Also shows that a plain name such as one.png is accepted with --frames 1: the pattern is asked
// for only above one frame.
TEST_F(FramesTest, OneFrameIsExactlyASingleRun) {
    const Finished one = Start(Inputs() << QStringLiteral("--frames") << QStringLiteral("1") << QStringLiteral("-o")
                                        << Path("one.png") << QStringLiteral("--state") << Path("one.json"));
    ASSERT_EQ(one.exitCode, 0) << one.err.toStdString();
    const Finished plain =
        Start(Inputs() << QStringLiteral("-o") << Path("plain.png") << QStringLiteral("--state") << Path("plain.json"));
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    QFile onePicture(Path("one.png")), plainPicture(Path("plain.png"));
    ASSERT_TRUE(onePicture.open(QIODevice::ReadOnly) && plainPicture.open(QIODevice::ReadOnly));
    // The files are compared byte for byte, not as decoded pictures, so a difference in how the
    // two runs encode the PNG would show as well.
    EXPECT_EQ(onePicture.readAll(), plainPicture.readAll());
    QJsonObject oneState = JsonObjectOf(Path("one.json"));
    // take() removes "frames" from the object as it returns it. It has to come before the next
    // comparison, since that list is the one field the plain run's state lacks.
    EXPECT_EQ(oneState.take(u"frames").toArray().size(), 1);
    EXPECT_EQ(oneState, JsonObjectOf(Path("plain.json")));
}

TEST_F(FramesTest, ABadPatternIsAUsageErrorBeforeAnythingIsRead) {
    // The texture does not exist: a run that got as far as loading would exit 1.
    for (const char* pattern : {"frame.png", "frame%d%d.png", "frame%s.png", "frame%ld.png", "frame%5.png",
                                "frame%%d.png", "frame%123d.png"}) {
        // In turn: no field, two fields, a string field, a length modifier, a precision followed
        // by no conversion, an escaped percent sign that leaves no field, and a width of three
        // digits.
        SCOPED_TRACE(pattern);
        const Finished run = Start({QStringLiteral("--texture"), Path("missing.bmp"), QStringLiteral("--frames"),
                                    QStringLiteral("3"), QStringLiteral("-o"), Path(pattern)});
        EXPECT_EQ(run.exitCode, 2);
        // This is the wording of the rule for more than one frame in CombinationError, so another
        // usage error with the same exit code 2 would not pass.
        EXPECT_TRUE(run.err.contains(u"name pattern with one integer field")) << run.err.toStdString();
    }
    EXPECT_EQ(Entries().size(), 2) << Entries().join(u' ').toStdString();  // the texture and the background only
}

TEST_F(FramesTest, AFailingFrameEndsTheRunWithExit1AndKeepsTheFramesBeforeIt) {
    // Frame 2 of 4 turns the view to 0 degrees, where the view set-up divides by zero.
    QStringList arguments = Inputs();
    // The four view angles are -180 + (360 * k) / 4, that is -180, -90, 0 and 90.
    arguments << QStringLiteral("--frames") << QStringLiteral("4") << QStringLiteral("--alfa-view")
              << QStringLiteral("-180") << QStringLiteral("--turn-view") << QStringLiteral("360")
              << QStringLiteral("-o") << Path("f%d.png") << QStringLiteral("--animation") << Path("turn.gif")
              << QStringLiteral("--state") << Path("state.json");
    const Finished run = Start(arguments);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("terrella-render: Floating point division by zero\n"));
    EXPECT_TRUE(QFile::exists(Path("f0.png")));
    EXPECT_TRUE(QFile::exists(Path("f1.png")));
    // Frame 2 fails before its file is written, and the run ends there, so frame 3 is never
    // written although its angle of 90 would differ.
    EXPECT_FALSE(QFile::exists(Path("f2.png")));
    EXPECT_FALSE(QFile::exists(Path("f3.png")));
    EXPECT_FALSE(QFile::exists(Path("turn.gif")));
    // Frame 1 stands at -180 + 360 / 4 = -90, which is what the single run is given.
    const auto [single, state] =
        SingleRun(QStringLiteral("single1"), {QStringLiteral("--alfa-view"), QStringLiteral("-90")});
    EXPECT_TRUE(Load(Path("f1.png")) == single);

    const QJsonObject failed = JsonObjectOf(Path("state.json"));
    EXPECT_EQ(failed.value(u"error").toString(), QStringLiteral("Floating point division by zero"));
    const QJsonArray frames = failed.value(u"frames").toArray();
    // The failing frame has its record too, with the angle it was to use and counts of zero; frame
    // 3 has none.
    ASSERT_EQ(frames.size(), 3);
    EXPECT_EQ(frames[2].toObject().value(u"alfa_view").toDouble(), 0.0);
    EXPECT_EQ(frames[2].toObject().value(u"rows").toInt(), 0);
    EXPECT_GT(frames[1].toObject().value(u"visible").toInt(), 0);
}

// The expected angles come from SunOverhead for the same time, so they can be compared exactly and
// not within a tolerance. The reference run uses 360 for longitude 0 because a view angle of 0
// ends in a division by zero, as the test before this one shows.
TEST_F(FramesTest, TheSunsLightAndTheViewFromAboveAPointAreSingleRunsOfTheirAngles) {
    const char* time = "2026-06-21T12:00:00Z";
    const Finished run = Start(Inputs() << QStringLiteral("--sun") << QLatin1String(time) << QStringLiteral("--look-at")
                                        << QStringLiteral("40,0") << QStringLiteral("-o") << Path("sun.png")
                                        << QStringLiteral("--state") << Path("sun.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const SubsolarPoint sun = SunOverhead(*ParseUtcTime(time));
    const QJsonObject state = JsonObjectOf(Path("sun.json"));
    EXPECT_EQ(state.value(u"sun").toObject().value(u"lat").toDouble(), sun.latitude);
    EXPECT_EQ(state.value(u"sun").toObject().value(u"lon").toDouble(), sun.longitude);
    // Longitude 0 is looked at from 360 degrees, the same meridian.
    const auto [single, singleState] = SingleRun(
        QStringLiteral("single"),
        {QStringLiteral("--alfa-view"), QStringLiteral("360"), QStringLiteral("--beta-view"), QStringLiteral("40"),
         QStringLiteral("--alfa-light"), Digits(sun.longitude), QStringLiteral("--beta-light"), Digits(sun.latitude)});
    EXPECT_TRUE(Load(Path("sun.png")) == single);
    EXPECT_EQ(state.value(u"Light").toArray(), singleState.value(u"Light").toArray());
}

// The point under the eye, from the eye's place in the state (not from the angles the view
// was set up with): latitude and longitude in degrees, the longitude within (-180, 180].
struct MapPoint {
    double latitude, longitude;
};

MapPoint SubObserverPoint(const QJsonObject& state) {
    const QJsonArray eye = state.value(u"Eye").toArray();
    const double x = eye[0].toDouble(), y = eye[1].toDouble(), z = eye[2].toDouble();
    // atan2 with hypot stays defined at the poles, where x and y vanish and an arctangent of z
    // over hypot would divide by zero.
    return {std::atan2(z, std::hypot(x, y)) * 180 / M_PI, std::atan2(y, x) * 180 / M_PI};
}

// The longitude's difference brought into [-180, 180).
double LongitudeApart(double a, double b) { return std::remainder(a - b, 360.0); }

// The name becomes the end of the test's name, so it may hold only letters, digits and underscores
// and must be unique in the list.
struct LookAtCase {
    const char* name;
    const char* point;  // LAT,LON as typed
    // The same point as numbers, written out by hand, so that the expectation does not come from
    // the program's own reading of the text.
    double latitude, longitude;
};

// FramesTest is a test class already, so only the parameter interface is added; TestWithParam
// would bring in testing::Test a second time.
class LookAt : public FramesTest, public testing::WithParamInterface<LookAtCase> {};

// The eye stands above the point asked for, in every quadrant of longitude and in both
// hemispheres; on the equator a hundredth of a degree north of it, as the state records.
TEST_P(LookAt, PutsTheEyeAboveThePoint) {
    const LookAtCase& c = GetParam();
    const Finished run = Start(Inputs() << QStringLiteral("--look-at") << QLatin1String(c.point) << QStringLiteral("-o")
                                        << Path("look.png") << QStringLiteral("--state") << Path("look.json"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject state = JsonObjectOf(Path("look.json"));
    // isNull() is false for a key that is missing, so this also asks that a run that succeeds
    // writes "error" as an explicit null.
    EXPECT_TRUE(state.value(u"error").isNull());
    const MapPoint seen = SubObserverPoint(state);
    const double usedLatitude = c.latitude == 0 ? 0.01 : c.latitude;
    EXPECT_NEAR(seen.latitude, usedLatitude, 1e-9);
    // At a pole every longitude is the same point, and the one worked out from x and y near zero
    // says nothing.
    if (std::fabs(c.latitude) < 90) {
        // The eye's longitude lies within a half turn of 0, the one asked for need not: for 250
        // the eye is seen at -110, and the remainder of -360 by 360 is 0.
        EXPECT_NEAR(LongitudeApart(seen.longitude, c.longitude), 0, 1e-9);
    }
    const QJsonObject frame = state.value(u"frames").toArray().at(0).toObject();
    EXPECT_EQ(frame.value(u"beta_view").toDouble(), usedLatitude);
    // The recorded angle may differ from the longitude typed by whole turns only, so the tolerance
    // is closer than for the eye's place, which went through sines and arctangents.
    EXPECT_NEAR(LongitudeApart(frame.value(u"alfa_view").toDouble(), c.longitude), 0, 1e-12);
    EXPECT_GT(frame.value(u"visible").toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, LookAt,
    testing::Values(LookAtCase{"NorthEast", "40,30", 40, 30}, LookAtCase{"NorthFarEast", "25.5,135", 25.5, 135},
                    LookAtCase{"NorthWest", "60,-75", 60, -75}, LookAtCase{"NorthFarWest", "10,-170", 10, -170},
                    LookAtCase{"SouthEast", "-33.9,18.4", -33.9, 18.4}, LookAtCase{"SouthFarEast", "-45,170", -45, 170},
                    LookAtCase{"SouthWest", "-23,-43", -23, -43}, LookAtCase{"SouthFarWest", "-70,-120", -70, -120},
                    LookAtCase{"EquatorAtGreenwich", "0,0", 0, 0}, LookAtCase{"EquatorEast", "0,100", 0, 100},
                    LookAtCase{"EquatorWest", "0,-60", 0, -60},
                    LookAtCase{"LongitudeBeyondAHalfTurn", "35,250", 35, 250},
                    LookAtCase{"SouthPole", "-90,10", -90, 10}),
    [](const auto& info) { return std::string(info.param.name); });

// One field tells both things: a name is what the pattern must give for `index`, and null says
// that the pattern must be refused, in which case `index` is not used.
struct PatternCase {
    const char* name;
    const char* pattern;
    int index;
    const char* fileName;  // null: not a frame pattern
};

class FramePatterns : public testing::TestWithParam<PatternCase> {};

TEST_P(FramePatterns, TakeOneIntegerField) {
    const auto& c = GetParam();
    const std::string pattern = c.pattern;
    // This has to stop the test on a mismatch: FrameFileName hands the pattern to snprintf as its
    // format and may be called only with one that IsFramePattern accepts.
    ASSERT_EQ(cli::IsFramePattern(pattern), c.fileName != nullptr);
    if (c.fileName) {
        EXPECT_EQ(cli::FrameFileName(pattern, c.index), c.fileName);
    }
}

// The accepted ones cover flags, width and precision: %-3u pads 7 on the right to "7  ", %.3d pads
// it with zeros to "007", and %% comes out as a single percent sign that is not counted as a
// field.
INSTANTIATE_TEST_SUITE_P(
    Cli, FramePatterns,
    testing::Values(PatternCase{"ZeroPadded", "frames/globe%04d.png", 7, "frames/globe0007.png"},
                    PatternCase{"Plain", "g%d.bmp", 359, "g359.bmp"},
                    PatternCase{"PercentSigns", "100%%_%i%%.png", 3, "100%_3%.png"},
                    PatternCase{"LeftAligned", "g%-3u.png", 7, "g7  .png"},
                    PatternCase{"Precision", "g%.3d.png", 7, "g007.png"},
                    PatternCase{"NoField", "globe.png", 0, nullptr}, PatternCase{"TwoFields", "g%d_%d.png", 0, nullptr},
                    PatternCase{"StringField", "g%s.png", 0, nullptr},
                    PatternCase{"LongField", "g%lld.png", 0, nullptr}, PatternCase{"HexField", "g%x.png", 0, nullptr},
                    PatternCase{"WidthTooLarge", "g%100d.png", 0, nullptr},
                    PatternCase{"StarWidth", "g%*d.png", 0, nullptr}, PatternCase{"LonePercent", "g%", 0, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace terrella
