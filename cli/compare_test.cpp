// terrella-render's two mappings: the inverse picture is InverseView's, the divided picture
// takes each side from its mapping, the state names both choices and a scene carries them.
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "cli/cli_test_fixture.h"
#include "cli/render_run.h"
#include "render/inverse_mapping.h"
#include "testsupport/test_picture.h"

namespace terrella {
namespace {

// Draws reference pictures in the test process by calling the renderer directly, and compares them
// with the files the program writes from the same inputs and angles.
class CompareCli : public CliTest {
protected:
    // The fixture's pictures as the program loads them, and the view both mappings draw.
    cli::InputPictures Loaded() {
        // Only the two file names are set; every other option keeps its default, and the loader is
        // the one declared for the program's own runs.
        cli::Options options;
        options.texture = Path("texture.bmp").toStdString();
        options.background = Path("background.png").toStdString();
        return cli::LoadInputPictures(options);
    }
    // These angles must stay equal to those in Arguments(), or the reference pictures and the
    // program's pictures would show different views.
    static ParameterTexts Texts() {
        ParameterTexts texts;
        texts.AlfaView = "30";
        texts.BetaView = "-20";
        return texts;
    }
    QStringList Arguments() const { return Inputs() + QStringList{"--alfa-view", "30", "--beta-view", "-20"}; }
    Picture Forward() {
        const cli::InputPictures pictures = Loaded();
        TDraw3D view;
        view.InitPicture(kViewWidth, kViewHeight);
        RenderHost quiet;
        RenderCounts counts;
        RenderView(view, Texts(), pictures.ForRender(), quiet, counts);
        return view.ViewPicture;
    }
    // Takes the same steps as Forward() up to the drawing call, so a difference between the two
    // pictures comes from the mapping and its filter, not from the inputs.
    Picture Inverse(TextureFilter filter) {
        const cli::InputPictures pictures = Loaded();
        TDraw3D view;
        view.InitPicture(kViewWidth, kViewHeight);
        InverseView(view, Texts(), pictures.ForRender(), filter);
        return view.ViewPicture;
    }
    // Reads a written file back as pixels, so comparisons do not depend on how the file was
    // encoded.
    Picture Written(const char* name) {
        Picture picture;
        LoadPicture(Path(name), picture);
        return picture;
    }
};

TEST_F(CompareCli, TheInversePictureIsTheInverseMappingsWithEitherFilter) {
    // The first case gives no filter and expects Nearest, which pins the default; the others vary
    // the option order and the "=" spelling.
    const struct {
        QStringList options;
        TextureFilter filter;
    } cases[] = {{{"--mapping", "inverse"}, TextureFilter::Nearest},
                 {{"--mapping=inverse", "--filter", "nearest"}, TextureFilter::Nearest},
                 {{"--filter", "bilinear", "--mapping", "inverse"}, TextureFilter::Bilinear}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        // Each case writes the same inverse.png, so the exit code is asserted first: a failed run
        // must not be judged by the picture of the case before it.
        const Finished run = Start(Arguments() + c.options + QStringList{"-o", Path("inverse.png")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_TRUE(Written("inverse.png") == Inverse(c.filter));
    }
    // The forward mapping stays the default, and "forward" names it.
    ASSERT_EQ(Start(Arguments() + QStringList{"--mapping", "forward", "-o", Path("forward.png")}).exitCode, 0);
    const Picture forward = Forward();
    EXPECT_TRUE(Written("forward.png") == forward);
    // The 40-row texture is magnified: the two mappings differ, so the rows above can tell them apart.
    EXPECT_FALSE(forward == Inverse(TextureFilter::Nearest));
    // The filters have to give different pictures here, otherwise the cases above would pass even
    // if --filter were ignored.
    EXPECT_FALSE(Inverse(TextureFilter::Bilinear) == Inverse(TextureFilter::Nearest));
}

TEST_F(CompareCli, TheDividedPictureIsForwardLeftOfTheDividerAndInverseFromIt) {
    const Picture forward = Forward(), inverse = Inverse(TextureFilter::Bilinear);
    // The first case gives no divider and expects the middle of the view. With 0, no column
    // satisfies x < divider, so the whole picture must be the inverse one.
    const struct {
        QStringList options;
        int divider;
    } cases[] = {
        {{}, kViewWidth / 2}, {{"--divider", "600"}, 600}, {{"--divider=0"}, 0}, {{"--divider", "1024"}, 1024}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.divider);
        const Finished run =
            Start(Arguments() + c.options +
                  QStringList{"--filter", "bilinear", "--compare", Path("divided.png"), "-o", Path("view.png")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        // The view picture stays the forward one.
        EXPECT_TRUE(Written("view.png") == forward);
        const Picture divided = Written("divided.png");
        // The width is asserted before the loop reads columns up to kViewWidth.
        ASSERT_EQ(divided.Width(), kViewWidth);
        int fromForward = 0, fromInverse = 0;
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x) {
                // The divider's own column belongs to the inverse side: with 600, column 599 is
                // forward and column 600 is inverse.
                const Picture& side = x < c.divider ? forward : inverse;
                ASSERT_EQ(GetPixel(divided, x, y), GetPixel(side, x, y)) << x << ", " << y;
                // Counts the pixels that can prove which mapping was used; where both mappings
                // agree, the equality above says nothing about the side.
                const bool differ = GetPixel(forward, x, y) != GetPixel(inverse, x, y);
                (x < c.divider ? fromForward : fromInverse) += differ;
            }
        // Where the two differ, each side shows its own.
        if (c.divider > 400) {
            EXPECT_GT(fromForward, 1000);
        }
        // A side is held to a count only when the divider leaves it enough columns. At 600 just
        // the forward side is checked, and at 0 just the inverse side.
        if (c.divider < 600) {
            EXPECT_GT(fromInverse, 1000);
        }
    }
}

TEST_F(CompareCli, TheStateNamesTheMappingAndTheFilter) {
    // The third case shows that --compare leaves the mapping "forward" although the divided
    // picture also uses the inverse one, and that the filter is recorded even then.
    const struct {
        QStringList options;
        const char* mapping;
        const char* filter;
    } cases[] = {{{}, "forward", "nearest"},
                 {{"--mapping", "inverse"}, "inverse", "nearest"},
                 {{"--filter", "bilinear", "--compare", Path("c.png")}, "forward", "bilinear"},
                 {{"--mapping", "inverse", "--filter", "bilinear"}, "inverse", "bilinear"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const Finished run =
            Start(Arguments() + c.options + QStringList{"-o", Path("view.png"), "--state", Path("state.json")});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QJsonObject state = JsonObjectOf(Path("state.json"));
        EXPECT_EQ(state["mapping"].toString(), c.mapping);
        EXPECT_EQ(state["filter"].toString(), c.filter);
        // A missing key would read as undefined, which isNull() does not accept, so the state has
        // to hold "error" with an explicit null.
        EXPECT_TRUE(state["error"].isNull());
    }
}

TEST_F(CompareCli, ASceneCarriesTheCompareState) {
    const QString scene = Path("compare.terrella");
    ASSERT_EQ(Start(Arguments() + QStringList{"--filter", "bilinear", "--divider", "300", "--compare",
                                              Path("saved.png"), "--save-scene", scene, "-o", Path("a.png")})
                  .exitCode,
              0);
    // An unreadable scene or a missing "shows" gives an empty object, and the checks below then
    // fail on empty texts and 0.
    const QJsonObject shows = JsonObjectOf(scene)["shows"].toObject();
    EXPECT_EQ(shows["compare"].toString(), "divided");
    EXPECT_EQ(shows["divider"].toInt(), 300);
    EXPECT_EQ(shows["filter"].toString(), "bilinear");

    // Opened, the scene's divider and filter draw the same divided picture.
    ASSERT_EQ(Start({"--scene", scene, "--compare", Path("opened.png"), "-o", Path("b.png")}).exitCode, 0);
    // The second run was given neither Inputs() nor the angles, so equality also shows that the
    // scene supplied the pictures and the view.
    EXPECT_TRUE(Written("opened.png") == Written("saved.png"));
    // Options after the scene override it.
    ASSERT_EQ(
        Start({"--scene", scene, "--divider", "700", "--compare", Path("moved.png"), "-o", Path("c.png")}).exitCode, 0);
    // The reference for the override spells out every setting without a scene, so it cannot
    // inherit anything from the saved file.
    ASSERT_EQ(Start(Arguments() + QStringList{"--filter", "bilinear", "--divider", "700", "--compare",
                                              Path("typed.png"), "-o", Path("d.png")})
                  .exitCode,
              0);
    EXPECT_TRUE(Written("moved.png") == Written("typed.png"));
    // Moving the divider from 300 to 700 turns columns 300 to 699 from inverse to forward. Without
    // this check, a divider that had no effect at all could satisfy both picture equalities above.
    EXPECT_FALSE(Written("moved.png") == Written("saved.png"));
}

}  // namespace
}  // namespace terrella
