// terrella-render in its surroundings: the frame rate reaching the animation file, the
// user's locale with a decimal comma, and the real clock behind --sun now.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <chrono>

#include "cli/cli_test_fixture.h"
#include "testsupport/almanac_sun.h"
#include "testsupport/animation_decoding.h"
#include "testsupport/comma_locale.h"

namespace terrella {
namespace {

QByteArray Bytes(const QString& fileName) {
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Surroundings : public CliTest {
protected:
    // terrella-render with `locale` as its LC_ALL (and the comma locale findable).
    Finished StartIn(const char* locale, const QStringList& arguments) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LC_ALL"), QLatin1String(locale));
        return Start(arguments, environment);
    }
};

// Each frame ends where the rate puts it: the file's own timing, as its library reads it.
TEST_F(Surroundings, TheFrameRateReachesTheAnimationFile) {
    const struct {
        const char* file;
        AnimationKind kind;
        const char* fps;
        std::vector<int> endsMs;
    } cases[] = {
        {"twelve.webp", AnimationKind::WebP, "12", {83, 167, 250}},
        {"fifty.webp", AnimationKind::WebP, "50", {20, 40, 60}},
        {"slow.gif", AnimationKind::Gif, "7.5", {130, 270, 400}},
        {"two.gif", AnimationKind::Gif, "2", {500, 1000, 1500}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const Finished run = Start(Inputs() << QStringLiteral("--frames") << QStringLiteral("3")
                                            << QStringLiteral("--turn-view") << QStringLiteral("30")
                                            << QStringLiteral("-o") << Path("f%d.png") << QStringLiteral("--animation")
                                            << Path(c.file) << QStringLiteral("--fps") << QLatin1String(c.fps));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray file = Bytes(Path(c.file));
        const DecodedAnimation decoded = DecodeAnimation(c.kind, FileBytes(file.begin(), file.end()));
        EXPECT_EQ(decoded.frames.size(), 3u);
        EXPECT_EQ(decoded.endsMs, c.endsMs);
    }
}

// The same pictures, state file and messages as in the C locale, numbers with decimals,
// probes and frames among them; a comma is still no decimal point.
TEST_F(Surroundings, ACommaLocaleChangesNoByteAndNoMessage) {
    test::CommaLocale comma;  // made, and findable through LOCPATH by the programs started
    ASSERT_TRUE(comma.Active());
    const char* const locales[] = {"C", "de_DE.UTF-8"};
    QByteArray pictures[2], states[2], animations[2], probes[2];
    QString refusals[2];
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(locales[i]);
        const auto file = [&](const char* name, const char* ending) {
            return Path(QLatin1String(name) + QString::number(i) + QLatin1String(ending));
        };
        const QStringList numbers{QStringLiteral("--x1=-4.25"), QStringLiteral("--beta-view=22.5"),
                                  QStringLiteral("--distance=7.75"), QStringLiteral("--beta-light=12.5")};
        const Finished frames = StartIn(
            locales[i], Inputs() << numbers << QStringLiteral("--frames=2") << QStringLiteral("--turn-light=0.5")
                                 << QStringLiteral("--fps=7.5") << QStringLiteral("-o") << file("view", "_%d.png")
                                 << QStringLiteral("--animation") << file("turn", ".gif") << QStringLiteral("--state")
                                 << file("state", ".json"));
        ASSERT_EQ(frames.exitCode, 0) << frames.err.toStdString();
        const Finished probed = StartIn(locales[i], Inputs() << numbers << QStringLiteral("--probe=658,402")
                                                             << QStringLiteral("-o") << file("probed", ".bmp")
                                                             << QStringLiteral("--state") << file("probe", ".json"));
        ASSERT_EQ(probed.exitCode, 0) << probed.err.toStdString();
        pictures[i] = Bytes(file("view", "_1.png")) + Bytes(file("probed", ".bmp"));
        states[i] = Bytes(file("state", ".json"));
        probes[i] = Bytes(file("probe", ".json"));
        animations[i] = Bytes(file("turn", ".gif"));
        refusals[i] = StartIn(locales[i], {QStringLiteral("--beta-light"), QStringLiteral("12,5"), QStringLiteral("-o"),
                                           Path("refused.png")})
                          .err;
        ASSERT_FALSE(states[i].isEmpty());
        ASSERT_TRUE(probes[i].contains("\"writes\"")) << probes[i].toStdString();
    }
    EXPECT_EQ(probes[0].toStdString(), probes[1].toStdString());
    EXPECT_TRUE(pictures[0] == pictures[1]);
    EXPECT_TRUE(animations[0] == animations[1]);
    EXPECT_EQ(states[0].toStdString(), states[1].toStdString());
    EXPECT_TRUE(states[0].contains("\"X1\": -4.25")) << "the state holds numbers with decimals";
    EXPECT_EQ(refusals[0], refusals[1]);
    EXPECT_TRUE(refusals[1].contains(u"is not a valid number")) << refusals[1].toStdString();
}

// "now" is the real clock's: the light's place is where the Sun stands overhead while the
// program runs, as the almanac has it, within a minute of Earth's turning.
TEST_F(Surroundings, TheSunNowIsOverheadWhereTheAlmanacPutsItNow) {
    const auto before = std::chrono::system_clock::now();
    const Finished run = Start(Inputs() << QStringLiteral("--sun") << QStringLiteral("now") << QStringLiteral("-o")
                                        << Path("now.png") << QStringLiteral("--state") << Path("now.json"));
    const auto after = std::chrono::system_clock::now();
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QJsonObject sun = QJsonDocument::fromJson(Bytes(Path("now.json"))).object().value(u"sun").toObject();
    ASSERT_TRUE(sun.value(u"lat").isDouble() && sun.value(u"lon").isDouble());
    const test::AlmanacSun expected = test::AlmanacSunOverhead(before + (after - before) / 2);
    const double minutes = std::chrono::duration<double, std::ratio<60>>(after - before).count();
    EXPECT_NEAR(sun.value(u"lat").toDouble(), expected.latitude, 0.02);
    // A quarter of a degree a minute, and the two almanacs' hundredths.
    EXPECT_LE(test::LongitudeApart(sun.value(u"lon").toDouble(), expected.longitude), 0.25 * (1 + minutes) + 0.02);
}

}  // namespace
}  // namespace terrella
