/*
 * Checks both ways a scene travels, as a file and as a link. Round trips compare whole scenes with
 * the defaulted ==, so a field lost on the way shows up as a difference. Fixed texts pin down the
 * spelling of names and links, which a round trip alone would not notice. Refused files are held
 * to their exact messages, while links with unusable parts must still give a scene and the list of
 * keys.
 */
#include "view/scene.h"

#include <gtest/gtest.h>

#include <string>

#include "numeric/error.h"

namespace terrella {
namespace {

// The quotes and the line break in the notes need escaping in JSON, and the spaces in the title
// need encoding in a link. SceneFragment drops the pictures and the notes, so the link test clears
// them before comparing.
Scene EveryFieldSet() {
    Scene scene;
    // Texts exactly as typed, also those the number rules read only in part.
    scene.parameters = {"-3", "1.5e0", " -2 ", "30", "-20", "12,5", "1e400", "x"};
    scene.texture = "maps/Mars map.png";
    scene.background = "../sky.bmp";
    scene.coverage = true;
    scene.overlays = true;
    scene.probe = ScenePixel{658, 402};
    scene.compare = {CompareMode::Difference, 300, TextureFilter::Bilinear};
    scene.title = "Holes at the rim";
    scene.notes = "Zoom in twice.\nThen \"Show coverage\".";
    return scene;
}

TEST(SceneFile, ReadsBackWhatItWrote) {
    const Scene scene = EveryFieldSet();
    EXPECT_EQ(ReadScene(WriteScene(scene), "a.terrella"), scene);
    // The empty scene takes the other path through the writer: no title, notes or picture names,
    // and a null probe, all of which must read back as the defaults.
    EXPECT_EQ(ReadScene(WriteScene(Scene{}), "a.terrella"), Scene{});
}

TEST(SceneFile, AMissingFieldKeepsItsDefaultAndUnknownKeysAreIgnored) {
    Scene expected;
    expected.parameters.BetaView = "-40";
    // One unknown key lies inside "parameters" and one at the top level, since the two levels are
    // read by separate readers.
    EXPECT_EQ(ReadScene(R"({"terrella-scene": 1, "parameters": {"beta-view": "-40", "zoom": "2"}, "later": [1]})",
                        "a.terrella"),
              expected);
}

TEST(SceneFile, CarriesTheCompareStateAndAnOlderFileReadsAsOff) {
    for (const auto& [mode, modeName] : kCompareModes)
        for (const auto& [filter, filterName] : kTextureFilters) {
            Scene scene;
            scene.compare = {mode, 1, filter};
            const std::string text = WriteScene(scene);
            // Looks at the written name itself: if a name changed, writer and reader would change
            // together and the round trip would still pass. The space after the colon comes from
            // the indented output.
            EXPECT_NE(text.find(std::string("\"compare\": \"") + modeName + "\""), std::string::npos) << text;
            EXPECT_NE(text.find(std::string("\"filter\": \"") + filterName + "\""), std::string::npos) << text;
            EXPECT_EQ(ReadScene(text, "a.terrella").compare, scene.compare) << modeName << " " << filterName;
        }
    // Both ends of the divider's range travel.
    for (const int divider : {0, kViewWidth}) {
        Scene scene;
        scene.compare.divider = divider;
        EXPECT_EQ(ReadScene(WriteScene(scene), "a.terrella").compare.divider, divider);
    }
    const Scene older = ReadScene(R"({"terrella-scene": 1, "shows": {"coverage": true, "probe": null}})", "a.terrella");
    EXPECT_EQ(older.compare.mode, CompareMode::Off);
    EXPECT_EQ(older.compare, CompareState{});
}

TEST(SceneFile, AStateFileOpensAsItsParameters) {
    // There is no version key here, so "Eye" and "parameters" together mark the state file. The
    // number under "X1" is not read; the text comes from "x1" inside "parameters".
    const std::string state = R"({"X1": -3, "Eye": [1, 2, 3], "parameters": {"x1": "-3", "alfa-light": "90"},
                                  "probes": [], "error": null})";
    Scene expected;
    expected.parameters.X1 = "-3";
    expected.parameters.AlfaLight = "90";
    EXPECT_EQ(ReadScene(state, "state.json"), expected);
}

// The message is only the middle clause; the test adds the opening with the file name and the
// closing full stop.
struct BadScene {
    const char* name;
    std::string text;
    const char* message;
};

class BadScenes : public testing::TestWithParam<BadScene> {};

TEST_P(BadScenes, AreRefusedWithAMessageNamingTheFileAndThePlace) {
    try {
        ReadScene(GetParam().text, "lecture.terrella");
        // Reached only when the text was accepted, which would otherwise pass without a word.
        FAIL() << "read";
    } catch (const Error& error) {
        EXPECT_EQ(std::string(error.what()),
                  std::string("The scene \"lecture.terrella\" cannot be opened: ") + GetParam().message + ".");
    }
}

// In NotJson the "o" of oops is the twelfth character of its line. CutOff is 37 bytes long, so its
// error lies one past the end, at column 38. 1025 is the first column beyond the view. TooLarge is
// one byte over the limit and all spaces, which would not parse either, so its message shows that
// the size is tested before the parse.
INSTANTIATE_TEST_SUITE_P(
    Scene, BadScenes,
    testing::Values(
        BadScene{"Empty", "", "it is not JSON (line 1, column 1)"},
        BadScene{"NotJson", "{\n  \"terrella-scene\": 1,\n  \"title\": oops\n}", "it is not JSON (line 3, column 12)"},
        BadScene{"CutOff", "{\"terrella-scene\": 1, \"parameters\": {", "it is not JSON (line 1, column 38)"},
        BadScene{"AList", "[1, 2]", "it holds no scene"},
        BadScene{"SomeOtherJson", R"({"name": "terrella"})", "it holds no scene"},
        BadScene{"ANumberForAText", R"({"terrella-scene": 1, "parameters": {"alfa-view": 30}})",
                 "\"parameters.alfa-view\" must be a text"},
        BadScene{"ParametersAList", R"({"terrella-scene": 1, "parameters": ["30"]})",
                 "\"parameters\" must be an object"},
        BadScene{"CoverageAText", R"({"terrella-scene": 1, "shows": {"coverage": "yes"}})",
                 "\"shows.coverage\" must be true or false"},
        BadScene{"ProbeOneNumber", R"({"terrella-scene": 1, "shows": {"probe": [3]}})",
                 "\"shows.probe\" must be a pixel [x, y] or null"},
        BadScene{"ProbeNegative", R"({"terrella-scene": 1, "shows": {"probe": [-1, 4]}})",
                 "\"shows.probe\" must be a pixel [x, y] or null"},
        BadScene{"CompareUnknown", R"({"terrella-scene": 1, "shows": {"compare": "side by side"}})",
                 "\"shows.compare\" must be off, divided or difference"},
        BadScene{"CompareABoolean", R"({"terrella-scene": 1, "shows": {"compare": true}})",
                 "\"shows.compare\" must be off, divided or difference"},
        BadScene{"FilterCapitalised", R"({"terrella-scene": 1, "shows": {"filter": "Bilinear"}})",
                 "\"shows.filter\" must be nearest or bilinear"},
        BadScene{"DividerPastTheView", R"({"terrella-scene": 1, "shows": {"divider": 1025}})",
                 "\"shows.divider\" must be a column from 0 to 1024"},
        BadScene{"DividerNegative", R"({"terrella-scene": 1, "shows": {"divider": -1}})",
                 "\"shows.divider\" must be a column from 0 to 1024"},
        BadScene{"DividerFractional", R"({"terrella-scene": 1, "shows": {"divider": 512.5}})",
                 "\"shows.divider\" must be a column from 0 to 1024"},
        BadScene{"TextureANumber", R"({"terrella-scene": 1, "texture": 7})", "\"texture\" must be a text"},
        BadScene{"VersionAText", R"({"terrella-scene": "1"})", "\"terrella-scene\" must be a version number"},
        BadScene{"LaterVersion", R"({"terrella-scene": 2})",
                 "its version 2 is not known here (this program reads version 1)"},
        BadScene{"TooLarge", std::string(kSceneMaxBytes + 1, ' '), "it is larger than 1 MiB, and no scene is"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneLink, CarriesOnlyWhatDiffersFromTheDefaults) {
    EXPECT_EQ(SceneFragment(Scene{}), "");
    Scene scene;
    scene.parameters.AlfaView = "30";
    scene.parameters.BetaView = "-20";
    EXPECT_EQ(SceneFragment(scene), "alfa-view=30&beta-view=-20");
    scene.texture = "own.bmp";  // pictures cannot travel in a link
    scene.probe = ScenePixel{658, 402};
    scene.coverage = true;
    EXPECT_EQ(SceneFragment(scene), "alfa-view=30&beta-view=-20&coverage=1&probe=658,402");
    scene.compare.mode = CompareMode::Divided;
    EXPECT_EQ(SceneFragment(scene), "alfa-view=30&beta-view=-20&coverage=1&probe=658,402&compare=divided");
    // Divider and filter travel although the mode is off, because each is compared with its own
    // default. The mode, now back at its default, drops out of the link.
    scene.compare = {CompareMode::Off, 0, TextureFilter::Bilinear};
    EXPECT_EQ(SceneFragment(scene), "alfa-view=30&beta-view=-20&coverage=1&probe=658,402&divider=0&filter=bilinear");
}

TEST(SceneLink, ReadsBackWhatItWroteWhateverTheTexts) {
    Scene scene = EveryFieldSet();
    // Holds the characters with a meaning in a fragment ("&", "=", "%", "#", "+"), a space and a
    // letter of two bytes. Any of them left unencoded could split the pair or come back changed.
    scene.parameters.D = "a&b=c%d #e+f é";
    scene.texture.clear();
    scene.background.clear();
    scene.notes.clear();
    const LinkedScene linked = ReadSceneFragment("#" + SceneFragment(scene));
    EXPECT_EQ(linked.scene, scene);
    EXPECT_TRUE(linked.unknownKeys.empty());
}

TEST(SceneLink, NamesTheKeysItDoesNotKnowAndReadsTheRest) {
    // "%2D5" decodes to "-5", and the empty pair between the two "&" is skipped without being
    // listed. The probe is a known key, but its value cannot be read, so it joins the unknown keys
    // in its place.
    const LinkedScene linked = ReadSceneFragment("zoom=2&alfa-view=%2D5&&probe=1,x&lesson=holes");
    Scene expected;
    expected.parameters.AlfaView = "-5";
    EXPECT_EQ(linked.scene, expected);
    EXPECT_EQ(linked.unknownKeys, (std::vector<std::string>{"zoom", "probe", "lesson"}));
}

// A compare value that is not one of the names, or a column outside the view, is named as unknown.
TEST(SceneLink, NamesACompareValueItCannotRead) {
    // The three dividers fail for different reasons: past the view, negative, and a letter after
    // the number. Each is listed, and the filter between them is still read.
    const LinkedScene linked = ReadSceneFragment("compare=sideways&divider=1025&filter=bilinear&divider=-1&divider=9x");
    Scene expected;
    expected.compare.filter = TextureFilter::Bilinear;
    EXPECT_EQ(linked.scene, expected);
    EXPECT_EQ(linked.unknownKeys, (std::vector<std::string>{"compare", "divider", "divider", "divider"}));
    // 1024 equals the view's width and is the last column accepted.
    EXPECT_EQ(ReadSceneFragment("divider=1024&compare=difference").scene.compare,
              (CompareState{CompareMode::Difference, 1024, TextureFilter::Nearest}));
}

TEST(SceneLink, BytesThatAreNoUtf8AreSavedAsReplacementCharacters) {
    // "%FF" decodes to a single byte that UTF-8 does not allow. The link reader keeps it as it is;
    // only the JSON writer replaces it, with the three bytes of U+FFFD.
    const Scene scene = ReadSceneFragment("title=a%FFb").scene;
    // The expected text is in two pieces because "\xBDb" would take the "b" as another hex digit.
    EXPECT_EQ(ReadScene(WriteScene(scene), "a.terrella").title,
              "a\xEF\xBF\xBD"
              "b");
}

}  // namespace
}  // namespace terrella
