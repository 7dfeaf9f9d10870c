// terrella-render run as a program: usage errors, a successful render, a failing one.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdint>

#include "cli/cli_test_fixture.h"
#include "cli/options.h"
#include "pictures/qt_picture.h"
#include "render/render_view.h"
#include "view/parameter_table.h"
#include "view/view_size.h"

namespace terrella {
namespace {

// Neither run names an output file, which a render must have, so these two options have to be
// answered before that is checked. Both texts are expected on stdout, not stderr.
TEST_F(CliTest, HelpAndVersionExit0) {
    const Finished help = Start({QStringLiteral("--help")});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.startsWith(u"Usage: terrella-render")) << help.out.toStdString();
    const Finished version = Start({QStringLiteral("--version")});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_TRUE(version.out.startsWith(u"terrella-render ")) << version.out.toStdString();
}

// Runs the program once for each row and expects exit code 2, which sets a wrong command line
// apart from a render that failed (exit code 1).
TEST_F(CliTest, UsageErrorsExit2WithAMessageOnStderr) {
    const QString out = Path("out.bmp");
    // Each message is the whole text or a telling part of it, as the check is for containment.
    // Some rows sit at an edge: 1e999 is well formed but overflows a double, "12,5" uses a comma
    // as the decimal sign, and a divider may be 1024 but not 1025. The text "%1" must come back
    // unchanged in the message although it looks like a QString::arg marker, and the Arabic digit
    // U+0661 does not count as a field width in a name pattern.
    const struct {
        QStringList arguments;
        const char* message;
    } cases[] = {
        {{}, "the output file is required"},
        {{QStringLiteral("--x1"), QStringLiteral("abc"), QStringLiteral("-o"), out},
         "option --x1: \"abc\" is not a valid number"},
        {{QStringLiteral("--distance=1e999"), QStringLiteral("-o"), out},
         "option --distance: \"1e999\" is not a valid number"},
        {{QStringLiteral("--beta-light"), QStringLiteral("12,5"), QStringLiteral("-o"), out}, "is not a valid number"},
        {{QStringLiteral("--alfa-view"), QStringLiteral(""), QStringLiteral("-o"), out}, "is not a valid number"},
        {{QStringLiteral("-o"), Path("out.gif")}, "must end in .bmp or .png"},
        {{QStringLiteral("-o")}, "option -o needs a value"},
        {{QStringLiteral("--bogus"), QStringLiteral("-o"), out}, "unknown option --bogus"},
        {{QStringLiteral("stray"), QStringLiteral("-o"), out}, "unexpected argument \"stray\""},
        {{QStringLiteral("--sun"), QStringLiteral("2026-06-21T12:00:00Z"), QStringLiteral("--alfa-light"),
          QStringLiteral("3"), QStringLiteral("-o"), out},
         "--sun cannot be used with --alfa-light or --beta-light"},
        {{QStringLiteral("--beta-light=3"), QStringLiteral("--sun"), QStringLiteral("now"), QStringLiteral("-o"), out},
         "--sun cannot be used with --alfa-light or --beta-light"},
        {{QStringLiteral("--look-at"), QStringLiteral("10,20"), QStringLiteral("--beta-view"), QStringLiteral("3"),
          QStringLiteral("-o"), out},
         "--look-at cannot be used with --alfa-view or --beta-view"},
        {{QStringLiteral("--sun"), QStringLiteral("2026-06-21T12:00:00"), QStringLiteral("-o"), out},
         "option --sun: \"2026-06-21T12:00:00\" is not a UTC time such as 2026-06-21T12:00:00Z, or now"},
        {{QStringLiteral("--look-at"), QStringLiteral("10"), QStringLiteral("-o"), out},
         "option --look-at: \"10\" is not LAT,LON"},
        {{QStringLiteral("--look-at"), QStringLiteral("10,2,3"), QStringLiteral("-o"), out}, "is not LAT,LON"},
        {{QStringLiteral("--look-at"), QStringLiteral("95,0"), QStringLiteral("-o"), out},
         "option --look-at: latitude 95 is outside [-90, 90]"},
        {{QStringLiteral("--look-at"), QStringLiteral("-90.5,10"), QStringLiteral("-o"), out},
         "option --look-at: latitude -90.5 is outside [-90, 90]"},
        {{QStringLiteral("--turn-view"), QStringLiteral("360"), QStringLiteral("-o"), out},
         "--turn-view needs --frames"},
        {{QStringLiteral("--frames"), QStringLiteral("0"), QStringLiteral("-o"), out},
         "option --frames: \"0\" is not a whole number from 1 to 100000"},
        {{QStringLiteral("--frames"), QStringLiteral("2.5"), QStringLiteral("-o"), out}, "is not a whole number"},
        {{QStringLiteral("--frames"), QStringLiteral("%1"), QStringLiteral("-o"), out},
         "option --frames: \"%1\" is not a whole number from 1 to 100000"},
        {{QStringLiteral("--frames"), QStringLiteral("2"), QStringLiteral("-o"), Path(QStringLiteral("g%\u0661d.png"))},
         "the output must be a name pattern with one integer field"},
        {{QStringLiteral("--frames"), QStringLiteral("2"), QStringLiteral("-o"), Path("f%d.png"),
          QStringLiteral("--animation"), Path("a.mp4")},
         "the animation must end in .webp or .gif"},
        {{QStringLiteral("--frames"), QStringLiteral("2"), QStringLiteral("-o"), Path("f%d.png"),
          QStringLiteral("--animation"), Path("a.gif"), QStringLiteral("--fps"), QStringLiteral("0")},
         "option --fps: \"0\" is not a rate above 0 and at most 50"},
        {{QStringLiteral("--fps"), QStringLiteral("10"), QStringLiteral("-o"), out}, "--fps needs --animation"},
        {{QStringLiteral("--frames"), QStringLiteral("2"), QStringLiteral("-o"), Path("f%d.gif")},
         "must end in .bmp or .png"},
        {{QStringLiteral("--probe"), QStringLiteral("1024,5"), QStringLiteral("--state"), Path("s.json"),
          QStringLiteral("-o"), out},
         "option --probe: \"1024,5\" is not a pixel X,Y of the 1024 x 768 view"},
        {{QStringLiteral("--probe=7"), QStringLiteral("--state"), Path("s.json"), QStringLiteral("-o"), out},
         "is not a pixel X,Y"},
        {{QStringLiteral("--probe"), QStringLiteral("5,5"), QStringLiteral("-o"), out}, "give --state FILE too"},
        {{QStringLiteral("--coverage"), Path("c.gif"), QStringLiteral("-o"), out},
         "the coverage file must end in .bmp or .png"},
        {{QStringLiteral("--mapping"), QStringLiteral("sideways"), QStringLiteral("-o"), out},
         "option --mapping: \"sideways\" is not forward or inverse"},
        {{QStringLiteral("--filter=Bilinear"), QStringLiteral("-o"), out},
         "option --filter: \"Bilinear\" is not nearest or bilinear"},
        {{QStringLiteral("--filter"), QStringLiteral(""), QStringLiteral("-o"), out}, "is not nearest or bilinear"},
        {{QStringLiteral("--divider"), QStringLiteral("1025"), QStringLiteral("-o"), out},
         "option --divider: \"1025\" is not a column from 0 to 1024"},
        {{QStringLiteral("--divider"), QStringLiteral("-1"), QStringLiteral("-o"), out}, "is not a column from 0 to"},
        {{QStringLiteral("--divider"), QStringLiteral("51.5"), QStringLiteral("-o"), out}, "is not a column from 0 to"},
        {{QStringLiteral("--compare"), QStringLiteral(""), QStringLiteral("-o"), out},
         "option --compare needs a file name"},
        {{QStringLiteral("--compare"), Path("c.gif"), QStringLiteral("-o"), out},
         "the compare file must end in .bmp or .png"},
        {{QStringLiteral("--compare"), Path("c.png"), QStringLiteral("--frames"), QStringLiteral("2"),
          QStringLiteral("-o"), Path("f%d.png")},
         "--compare cannot be used with --frames"},
        {{QStringLiteral("--mapping"), QStringLiteral("inverse"), QStringLiteral("--look-at"), QStringLiteral("1,2"),
          QStringLiteral("-o"), out},
         "--mapping inverse cannot be used with --look-at"},
        {{QStringLiteral("--mapping"), QStringLiteral("inverse"), QStringLiteral("--coverage"), Path("c.png"),
          QStringLiteral("-o"), out},
         "--coverage cannot be used with --mapping inverse"},
    };
    for (const auto& c : cases) {
        // Prints the command line with a failure, since the rows share the same checks.
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const Finished run = Start(c.arguments);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(u"terrella-render: ")) << run.err.toStdString();
        // The table is UTF-8 text, so it is converted to QString before the search.
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.message))) << run.err.toStdString();
    }
    // Most rows share this output name, so one look after the loop shows that none of them left a
    // picture there.
    EXPECT_FALSE(QFile::exists(out));
}

// Renders once to each format and checks the size of the picture, the shape and values of the
// state file, and what is left in the folder.
TEST_F(CliTest, ASuccessfulRenderWritesA1024By768PictureAndTheState) {
    // The capitals in view.PNG show that the extension is matched in any case of letters. Both
    // rounds write the same state.json.
    for (const char* name : {"view.bmp", "view.PNG"}) {
        SCOPED_TRACE(name);
        QStringList arguments = Inputs();
        // A negative value as its own argument must be taken as the value of --x1, not as an
        // option. The =30 form is covered beside it.
        arguments << QStringLiteral("-o") << Path(name) << QStringLiteral("--state") << Path("state.json")
                  << QStringLiteral("--x1") << QStringLiteral("-4.5") << QStringLiteral("--beta-view=30");
        const Finished run = Start(arguments);
        // ASSERT stops here on a failed run, as the files read below would be missing.
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QString()) << "no bar when stderr is not a terminal";
        Picture view;
        LoadPicture(Path(name), view);
        EXPECT_EQ(view.Width(), 1024);
        EXPECT_EQ(view.Height(), 768);

        QFile stateFile(Path("state.json"));
        ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly));
        const QJsonObject state = QJsonDocument::fromJson(stateFile.readAll()).object();
        // The state holds three shapes of value: plain numbers, vectors of three and screen
        // directions of two. A missing key fails here as well, because an absent value is neither
        // a double nor an array of the right length.
        for (const char* key : {"X1", "X2", "Y1", "Y2", "SX", "SY", "OX", "OY", "PhiStep", "ThetaStep"})
            EXPECT_TRUE(state.value(QLatin1String(key)).isDouble()) << key;
        for (const char* key : {"Eye", "Normal", "Light"})
            EXPECT_EQ(state.value(QLatin1String(key)).toArray().size(), 3) << key;
        for (const char* key : {"AxisX", "AxisY", "AxisZ"})
            EXPECT_EQ(state.value(QLatin1String(key)).toArray().size(), 2) << key;
        // The option's text "-4.5" has become a number here. It is exact in binary, so comparing
        // for equality is sound.
        EXPECT_EQ(state.value(u"X1").toDouble(), -4.5);
        EXPECT_EQ(state.value(u"Y2").toDouble(), 2.75);  // (2.5 + 4.5) · 768 / 1024 − 2.5
        EXPECT_EQ(state.value(u"rows").toInt(), 39);     // H = 40 draws H − 1 rows
        EXPECT_GT(state.value(u"visible").toInt(), 0);
        // QJsonValue tells null from undefined, so this holds only when the key is present with
        // the value null. Leaving "error" out after a success would fail.
        EXPECT_TRUE(state.value(u"error").isNull());
    }
    // Nothing but the files asked for: no temporary file is left.
    QStringList expected{QStringLiteral("background.png"), QStringLiteral("state.json"), QStringLiteral("texture.bmp"),
                         QStringLiteral("view.PNG"), QStringLiteral("view.bmp")};
    // Both lists are sorted by the same rule before comparing, so neither the order of the
    // directory listing nor that of capitals matters.
    QStringList entries = Entries();
    entries.sort();
    expected.sort();
    EXPECT_EQ(entries, expected);
}

// Pictures store a pixel as blue, green, red, while the state file lists red, green, blue.
// Swapping here lets pixels be compared directly with the arrays of the JSON. x and y must lie
// inside the picture.
QJsonArray RgbArray(const Picture& picture, int x, int y) {
    const std::uint8_t* p = picture.ScanLine(y) + 3 * x;
    return {int(p[2]), int(p[1]), int(p[0])};
}

// The background shows around the globe as the pass copies it, whether it has the view's own
// size (then read straight into the view picture) or is larger (then its top left part).
TEST_F(CliTest, TheBackgroundShowsAroundTheGlobeWhateverItsSize) {
    // The two rows of exactly the view's size cover both file formats. The 1100 x 800 one is
    // larger in both directions.
    const struct {
        int width, height;
        const char* name;
    } cases[] = {{1024, 768, "exact.bmp"}, {1024, 768, "exact.png"}, {1100, 800, "larger.bmp"}};
    Picture texture;
    LoadPicture(Path("texture.bmp"), texture);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Picture background(c.width, c.height);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) {
                std::uint8_t* p = background.ScanLine(y) + 3 * x;
                // Neighbouring pixels differ in blue or green, so a copy shifted by one pixel or
                // turned upside down would not match. Pixel (1000, 700) wraps to blue 232, green
                // 188 and red 84.
                p[0] = std::uint8_t(x), p[1] = std::uint8_t(y), p[2] = std::uint8_t(x ^ y);
            }
        SavePicture(background, Path(c.name));
        const Finished run =
            Start({QStringLiteral("--texture"), Path("texture.bmp"), QStringLiteral("--background"), Path(c.name),
                   QStringLiteral("-o"), Path("view.bmp"), QStringLiteral("--beta-view=30")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();

        // The expected picture is drawn in this process by RenderView, from the same two pictures
        // and the same angle as the program's run. The comparison is thus between the program and
        // the renderer it is built on.
        TDraw3D expected;
        expected.InitPicture(kViewWidth, kViewHeight);
        ParameterTexts texts;
        // Must stay equal to --beta-view=30 above. The other texts keep their defaults, as do the
        // options not given.
        texts.BetaView = "30";
        RenderHost quiet;
        RenderCounts counts;
        RenderView(expected, texts, PicturesOf(texture, background), quiet, counts);
        Picture written;
        LoadPicture(Path("view.bmp"), written);
        // Compares whole pictures for equality, without tolerance, so the globe and the background
        // around it must both agree.
        EXPECT_TRUE(written == expected.ViewPicture);
        // The corners are the background's, not white.
        EXPECT_EQ(RgbArray(written, 1000, 700), RgbArray(background, 1000, 700));
    }
}

// The probes and the coverage come from the pass that drew the picture, which is the plain
// pass's: each probe ends in the pixel's colour, the coverage map shows its count's class,
// and the histogram counts every pixel and weighs up to the visible texels (the globe lies
// wholly in the picture). The 40-row texture leaves holes.
TEST_F(CliTest, ProbesAndCoverageGoIntoTheState) {
    // A run without probes or coverage gives the picture that the instrumented run has to
    // reproduce.
    const Finished plain = Start(Inputs() << QStringLiteral("-o") << Path("plain.bmp"));
    ASSERT_EQ(plain.exitCode, 0) << plain.err.toStdString();
    Picture reference;
    LoadPicture(Path("plain.bmp"), reference);
    // A pixel near the centre that the globe changed: the background is white, no texel is.
    int x = 658, y = 402;
    while (RgbArray(reference, x, y) == (QJsonArray{255, 255, 255})) ++x;
    const QString probe = QStringLiteral("%1,%2").arg(x).arg(y);
    // The two probes use both spellings of the option, with a space and with an equals sign. They
    // must come back in the order given: first the drawn pixel, then the corner.
    const Finished run =
        Start(Inputs() << QStringLiteral("-o") << Path("view.bmp") << QStringLiteral("--state") << Path("state.json")
                       << QStringLiteral("--probe") << probe << QStringLiteral("--probe=0,0")
                       << QStringLiteral("--coverage") << Path("coverage.png"));
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    Picture view, map;
    LoadPicture(Path("view.bmp"), view);
    LoadPicture(Path("coverage.png"), map);
    // Recording probes and coverage must not change what is drawn.
    EXPECT_TRUE(view == reference);
    EXPECT_EQ(map.Width(), 1024);
    EXPECT_EQ(map.Height(), 768);

    const QJsonObject state = JsonObjectOf(Path("state.json"));
    const QJsonArray probes = state.value(u"probes").toArray();
    // ASSERT, because both entries are read by index below.
    ASSERT_EQ(probes.size(), 2);
    const QJsonObject centre = probes[0].toObject();
    EXPECT_EQ(centre.value(u"pixel").toArray(), (QJsonArray{x, y}));
    EXPECT_EQ(centre.value(u"final").toArray(), RgbArray(view, x, y));
    const QJsonArray writes = centre.value(u"writes").toArray();
    // The last write is read further down, which needs a list that is not empty.
    ASSERT_FALSE(writes.isEmpty());
    // One entry for each texel that landed on the probed pixel, in drawing order. The loop checks
    // that each has its fields with the right types and lengths.
    for (const QJsonValue& value : writes) {
        const QJsonObject w = value.toObject();
        for (const char* key : {"row", "col", "lon", "lat", "normal_dot", "cos_eye", "intensity"})
            EXPECT_TRUE(w.value(QLatin1String(key)).isDouble()) << key;
        EXPECT_TRUE(w.value(u"water").isBool());
        for (const auto& [key, size] : {std::pair{"point", 3}, {"q", 2}, {"screen", 2}, {"texel", 3}, {"colour", 3}})
            EXPECT_EQ(w.value(QLatin1String(key)).toArray().size(), size) << key;
        // The recorded position has to be the probed pixel itself, or the write belongs to another
        // probe.
        EXPECT_EQ(w.value(u"screen").toArray(), (QJsonArray{x, y}));
    }
    // Later texels overwrite earlier ones, so the colour of the last write is the one left in the
    // picture.
    EXPECT_EQ(writes.last().toObject().value(u"colour").toArray(), RgbArray(view, x, y));
    const QJsonObject corner = probes[1].toObject();
    // The corner lies outside the globe: no texel reached it, and it is not counted as a hole
    // either, since holes are gaps within the globe.
    EXPECT_TRUE(corner.value(u"writes").toArray().isEmpty());
    // The default of true makes a missing "hole" key fail, where a default of false would let it
    // pass.
    EXPECT_EQ(corner.value(u"hole").toBool(true), false);
    EXPECT_EQ(corner.value(u"final").toArray(), RgbArray(view, 0, 0));

    const QJsonObject coverage = state.value(u"coverage").toObject();
    // Entry k counts the pixels that were written k times, from entry 0 for untouched pixels up to
    // the largest count.
    const QJsonArray histogram = coverage.value(u"histogram").toArray();
    qint64 pixels = 0, writesAll = 0;
    for (qsizetype k = 0; k < histogram.size(); ++k) {
        // The plain sum counts pixels and the weighted one counts writes. For a histogram of 5, 2,
        // 1 that is 8 pixels and 0·5 + 1·2 + 2·1 = 4 writes.
        pixels += histogram[k].toInteger();
        writesAll += k * histogram[k].toInteger();
    }
    EXPECT_EQ(pixels, 1024 * 768);
    // Each visible texel makes one write as long as none falls outside the picture, so the two
    // totals agree. A view that cuts the globe off would break this.
    EXPECT_EQ(writesAll, state.value(u"visible").toInteger());
    // The histogram ends at the largest count, so its length is that count plus one.
    EXPECT_EQ(coverage.value(u"max").toInteger(), histogram.size() - 1);
    // Pixels with at least one write are all pixels less those in entry 0.
    EXPECT_EQ(coverage.value(u"written").toInteger(), 1024 * 768 - histogram[0].toInteger());
    EXPECT_GT(coverage.value(u"holes").toInteger(), 1000);
    // The probed pixel's class colour on the map: its count's.
    const QJsonArray classes[] = {{255, 255, 204}, {161, 218, 180}, {65, 182, 196}, {65, 182, 196},
                                  {44, 127, 184},  {44, 127, 184},  {44, 127, 184}, {44, 127, 184}};
    // With 3 writes this takes classes[2], which is 65, 182, 196. Counts above 8 would run past
    // the table and take the darkest colour instead. A count of 0 was ruled out by the check on
    // writes above.
    EXPECT_EQ(RgbArray(map, x, y), writes.size() <= 8 ? classes[writes.size() - 1] : (QJsonArray{37, 52, 148}));
}

// With x1 equal to x2 the view has no width, and scaling it to the screen divides by zero. The
// state file is still written, so that it can show how far the render came.
TEST_F(CliTest, AFailingRenderWritesNoPictureButTheStateAndExits1) {
    QStringList arguments = Inputs();
    arguments << QStringLiteral("-o") << Path("view.png") << QStringLiteral("--state") << Path("state.json")
              << QStringLiteral("--x1") << QStringLiteral("1") << QStringLiteral("--x2") << QStringLiteral("1");
    const Finished run = Start(arguments);
    EXPECT_EQ(run.exitCode, 1);
    // An exact comparison, so stderr must hold this one line and nothing else.
    EXPECT_EQ(run.err, QStringLiteral("terrella-render: Floating point division by zero\n"));
    // A failed render must not leave an empty or half-drawn picture under the requested name.
    EXPECT_FALSE(QFile::exists(Path("view.png")));
    QFile stateFile(Path("state.json"));
    ASSERT_TRUE(stateFile.open(QIODevice::ReadOnly));
    const QJsonObject state = QJsonDocument::fromJson(stateFile.readAll()).object();
    EXPECT_EQ(state.value(u"X1").toDouble(), 1.0);
    // Y2 follows from the width: (1 − 1) · 768 / 1024 − 2.5 = −2.5. It is already set when the
    // division fails, while no row has been drawn.
    EXPECT_EQ(state.value(u"Y2").toDouble(), -2.5);
    EXPECT_EQ(state.value(u"rows").toInt(), 0);
    EXPECT_EQ(state.value(u"error").toString(), QStringLiteral("Floating point division by zero"));
}

// A file already at the output path must survive a failed render, so it may be replaced only once
// the new picture exists.
TEST_F(CliTest, AnExistingOutputIsKeptWhenTheRenderFails) {
    QFile old(Path("view.bmp"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // These bytes are no picture, so reading them back shows that the file was not touched at all.
    old.write("old");
    // Closing flushes the text to disk before the program starts, and lets the same object be
    // opened for reading later.
    old.close();
    QStringList arguments = Inputs();
    // An alfa-view of 0 is accepted as an option but makes the render itself fail, hence exit code
    // 1 and not 2.
    arguments << QStringLiteral("-o") << Path("view.bmp") << QStringLiteral("--alfa-view") << QStringLiteral("0");
    const Finished run = Start(arguments);
    EXPECT_EQ(run.exitCode, 1);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
}

// Covers a failure at either end, a texture that does not exist and an output that cannot be
// created. Both exit with 1 because the command line itself was valid.
TEST_F(CliTest, PictureErrorsExit1WithTheLoadersMessage) {
    const QString missing = Path("missing.bmp");
    const Finished run = Start({QStringLiteral("--texture"), missing, QStringLiteral("--background"),
                                Path("background.png"), QStringLiteral("-o"), Path("view.bmp")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, QStringLiteral("terrella-render: Cannot open file %1\n").arg(missing));
    // The folder no/such/dir does not exist and is not created for the user. The message gives the
    // path as typed.
    const Finished unwritable = Start(Inputs() << QStringLiteral("-o") << Path("no/such/dir/view.bmp"));
    EXPECT_EQ(unwritable.exitCode, 1);
    EXPECT_EQ(unwritable.err,
              QStringLiteral("terrella-render: Cannot create file %1\n").arg(Path("no/such/dir/view.bmp")));
}

// terrella-render reads bitmaps and PNG as the desktop does; icons only the desktop program
// reads (through Qt, which terrella-render does without). Each refusal names its file.
TEST_F(CliTest, PicturesItCannotUseAreRefusedNamingTheFile) {
    QFile icon(Path("globe.ico"));
    ASSERT_TRUE(icon.open(QIODevice::WriteOnly));
    // The length is given because the data begins with a zero byte, where a plain C string would
    // end.
    icon.write(QByteArray("\0\0\1\0\1\0", 6));
    icon.close();
    // Smaller than the 1024 x 768 view in both directions, so it cannot fill the background.
    SavePicture(Picture(640, 480), Path("small.png"));
    struct Case {
        QString texture, background, message;
    };
    // The files are passed with their full path, but these messages begin with the bare file name.
    // The last row pins the order of reading: when both pictures are bad, the background is the
    // one reported.
    const Case cases[] = {
        {Path("globe.ico"), Path("background.png"),
         "globe.ico: Icon pictures (.ico) are read only by the desktop program"},
        {Path("texture.bmp"), Path("small.png"),
         "small.png: Picture too small for a background (640 x 480 pixels; at least 1024 x 768)"},
        // Both refused: the background's message, as it is read first.
        {Path("globe.ico"), Path("small.png"),
         "small.png: Picture too small for a background (640 x 480 pixels; at least 1024 x 768)"},
    };
    for (const Case& c : cases) {
        const Finished run = Start({QStringLiteral("--texture"), c.texture, QStringLiteral("--background"),
                                    c.background, QStringLiteral("-o"), Path("view.bmp")});
        EXPECT_EQ(run.exitCode, 1);
        // Compares all of stderr, so a second message about the other picture would fail.
        EXPECT_EQ(run.err, "terrella-render: " + c.message + "\n");
    }
    // The rows share one output name, so a single check after the loop covers them.
    EXPECT_FALSE(QFile::exists(Path("view.bmp")));
}

// Parses in this process, without starting the program or reading a picture. The folder is made
// up, since only the resulting names are compared.
TEST(CliOptions, DefaultsAreThePanelsAndThePicturesBesideTheProgram) {
    const PictureFolders besideTheProgram{"/opt/t/", {"/opt/t/"}, ""};
    cli::Options options;
    std::string error;
    ASSERT_EQ(cli::ParseArguments({"-o", "v.png"}, besideTheProgram, options, error), cli::Parsed::Run);
    EXPECT_EQ(options.texture, "/opt/t/EarthMap.bmp");
    EXPECT_EQ(options.background, "/opt/t/Conus.bmp");
    const ParameterTexts panel;
    // The command line has to start from the same default texts as the panel. The literal for X1
    // further down fixes the value itself, so a change to both at once is noticed too.
    EXPECT_EQ(options.parameters.X1, panel.X1);
    EXPECT_EQ(options.parameters.BetaLight, panel.BetaLight);
    EXPECT_EQ(panel.X1, "-4.5");
    // Here "-3" is taken as the value of --y1 and not as an option. The same options object is
    // used again, so the checks below look only at values this call sets.
    ASSERT_EQ(cli::ParseArguments({"--y1", "-3", "--output=x.bmp", "--quiet"}, besideTheProgram, options, error),
              cli::Parsed::Run);
    EXPECT_EQ(options.parameters.Y1, "-3");
    EXPECT_EQ(options.output, "x.bmp");
    EXPECT_TRUE(options.quiet);
}

// A probed pixel: two whole numbers in the view, each with an optional "+" and blanks around.
TEST(CliOptions, ProbeIsTwoWholeNumbersInTheView) {
    // Each row gives a text and the pixel it must yield, or nullopt where it must be refused.
    const struct {
        const char* text;
        std::optional<ScreenPoint> pixel;
    } cases[] = {
        {"5,7", ScreenPoint{5, 7}},
        {" +5 ,\t07\n", ScreenPoint{5, 7}},
        {"\u00a05,7\u3000", ScreenPoint{5, 7}},
        {"1023,767", ScreenPoint{1023, 767}},
        {"-0,0", ScreenPoint{0, 0}},
        {"1024,0", std::nullopt},
        {"0,768", std::nullopt},
        {"-1,0", std::nullopt},
        {"+-0,0", std::nullopt},
        {"5.0,7", std::nullopt},
        {"0x5,7", std::nullopt},
        {"99999999999,7", std::nullopt},
        {"5,7,", std::nullopt},
        {"5 5,7", std::nullopt},
        {",7", std::nullopt},
    };
    for (const auto& c : cases) {
        // A fresh object for each row, so probes from an earlier one cannot add to the count of
        // one below.
        cli::Options options;
        std::string error;
        // --state is given because a probe without it is a usage error of its own, which would
        // hide whether the pixel was accepted.
        const cli::Parsed parsed = cli::ParseArguments({"--probe", c.text, "--state", "s.json", "-o", "v.png"},
                                                       PictureFolders{}, options, error);
        // Acceptance must match the table in both directions. ASSERT also protects the access to
        // probes[0] below.
        ASSERT_EQ(parsed == cli::Parsed::Run, c.pixel.has_value()) << c.text << ": " << error;
        if (c.pixel) {
            ASSERT_EQ(options.probes.size(), 1u);
            EXPECT_EQ(options.probes[0], *c.pixel) << c.text;
        }
    }
}

// Each parameter's option sets that parameter's text as typed, and no other.
TEST(CliOptions, EveryParameterHasItsOption) {
    // Walks the parameter table itself, so a parameter added there is tested without a change
    // here.
    for (const Parameter& p : kParameters) {
        cli::Options options;
        std::string error;
        // "+.5e1" is a valid but unusual way to write 5, so it shows that the text is kept as
        // typed and not rewritten from the parsed number.
        ASSERT_EQ(cli::ParseArguments({p.option, "+.5e1", "-o", "v.png"}, PictureFolders{}, options, error),
                  cli::Parsed::Run)
            << error;
        // Starts from the defaults and changes one field through the table's member pointer.
        // Comparing the whole struct then also catches an option that sets another parameter's
        // text.
        ParameterTexts expected;
        expected.*p.text = "+.5e1";
        EXPECT_EQ(options.parameters, expected) << p.option;
        // The same option with a number too large for a double must be refused, and the message
        // has to name this option. This also covers the form with an equals sign.
        EXPECT_EQ(
            cli::ParseArguments({std::string(p.option) + "=1e999", "-o", "v.png"}, PictureFolders{}, options, error),
            cli::Parsed::UsageError);
        EXPECT_EQ(error, std::string("option ") + p.option + ": \"1e999\" is not a valid number");
    }
}

// Gives an empty array when the file cannot be opened. Two missing files would thus compare equal,
// so callers first assert that the runs writing them exited with 0.
QByteArray Bytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Draws a view while saving it as a scene, then opens the scene alone, and then with one option
// changed. Files are compared byte for byte, so the pictures must be encoded the same way too.
TEST_F(CliTest, ASceneSavedDrawsTheSameBytesAndLaterOptionsOverrideIt) {
    const QString scene = Path("lecture.terrella");
    const QStringList view = Inputs() + QStringList{"--alfa-view", "30", "--beta-view", "-20"};
    ASSERT_EQ(Start(view + QStringList{"--save-scene", scene, "-o", Path("saved.png")}).exitCode, 0);
    const QJsonObject saved = JsonObjectOf(scene);
    // The texture is stored relative to the scene's folder, not with the full path it was given
    // by.
    EXPECT_EQ(saved["texture"].toString(), "texture.bmp");  // beside the scene
    // Keys are the option names without the dashes, and values are texts.
    EXPECT_EQ(saved["parameters"].toObject()["beta-view"].toString(), "-20");

    // No texture, background or angle is given here, so equal bytes mean that all of them came
    // from the scene.
    ASSERT_EQ(Start({"--scene", scene, "-o", Path("opened.png")}).exitCode, 0);
    EXPECT_EQ(Bytes(Path("opened.png")), Bytes(Path("saved.png")));

    // alfa-view is replaced while beta-view stays at the scene's -20. The run after it types both
    // values out and must give the same picture.
    ASSERT_EQ(Start({"--scene", scene, "--alfa-view", "40", "-o", Path("overridden.png")}).exitCode, 0);
    ASSERT_EQ(
        Start(Inputs() + QStringList{"--alfa-view", "40", "--beta-view", "-20", "-o", Path("typed.png")}).exitCode, 0);
    EXPECT_EQ(Bytes(Path("overridden.png")), Bytes(Path("typed.png")));
    // Without this, an override that was silently ignored could go unnoticed if both angles
    // happened to draw the same picture.
    EXPECT_NE(Bytes(Path("overridden.png")), Bytes(Path("saved.png")));
}

// The state file holds the texts as given, so it opens as a scene and draws the same view.
TEST_F(CliTest, AStateFileOpensAsTheSceneItDrew) {
    // "1e2" and "-4.50" would change if the state stored numbers, coming back as 100 and -4.5. The
    // loop below therefore compares texts.
    const QStringList typed{"--alfa-view", "30", "--beta-view", "-20", "--distance", "1e2", "--x1", "-4.50"};
    ASSERT_EQ(Start(Inputs() + typed + QStringList{"--state", Path("drawn.json"), "-o", Path("drawn.png")}).exitCode,
              0);
    const QJsonObject parameters = JsonObjectOf(Path("drawn.json"))["parameters"].toObject();
    // The list alternates option and value, so i steps by two. mid(2) drops the leading dashes:
    // "--x1" is looked up as "x1".
    for (qsizetype i = 0; i < typed.size(); i += 2)
        EXPECT_EQ(parameters[typed[i].mid(2)].toString(), typed[i + 1]) << typed[i].toStdString();
    EXPECT_EQ(parameters["alfa-light"].toString(), "49");  // the defaults too: the whole panel

    // None of the typed view options is repeated, so the equal bytes below show that angles,
    // distance and x1 were read from the state file.
    ASSERT_EQ(
        Start(QStringList{"--scene", Path("drawn.json")} + Inputs() + QStringList{"-o", Path("opened.png")}).exitCode,
        0);
    EXPECT_EQ(Bytes(Path("opened.png")), Bytes(Path("drawn.png")));
    // A render with the defaults serves as a counterexample: if it matched as well, the comparison
    // before it would prove nothing about the parameters.
    ASSERT_EQ(Start(Inputs() + QStringList{"-o", Path("default.png")}).exitCode, 0);
    EXPECT_NE(Bytes(Path("opened.png")), Bytes(Path("default.png")));
}

// A scene that cannot be used counts as a wrong command line, so the exit code is 2 and no picture
// is drawn.
TEST_F(CliTest, ABadSceneIsAUsageErrorNamingTheFileAndThePlace) {
    QFile bad(Path("bad.terrella"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    // Well-formed JSON whose fault is the type: x1 is the number -3 where a text such as "-3" is
    // required.
    bad.write("{\"terrella-scene\": 1,\n \"parameters\": {\"x1\": -3}}");
    bad.close();
    const Finished run = Start({"--scene", Path("bad.terrella"), "-o", Path("out.png")});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(run.err.contains("bad.terrella")) << run.err.toStdString();
    // The message gives the place as a dotted path through the nested objects, so the user can
    // find the entry.
    EXPECT_TRUE(run.err.contains("\"parameters.x1\" must be a text")) << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(Path("out.png")));
}

}  // namespace
}  // namespace terrella

// A main of its own, because the Qt application object has to exist while the tests start
// processes, and it must outlive all of them.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // Set before the first test, so that the pictures loaded in this process come under the limit.
    terrella::SetPictureAllocationLimit();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
