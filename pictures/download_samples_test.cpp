#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "pictures/sample_download.h"
#include "testsupport/download_test_support.h"
#include "testsupport/loopback_http_server.h"

// These tests link a build of the download configured with this base address, so that the
// configured value is known here; nothing ever listens on it.
#ifndef TEST_CONFIGURED_SAMPLE_BASE
#error "TEST_CONFIGURED_SAMPLE_BASE must name the base the library under test was configured with"
#endif

namespace terrella {
namespace {

using namespace terrella::test;

const std::string kFolder = "/pg/Algoritmy/09_real/Glomira/";
const std::string kConus = "BM Conus from the server";
const std::string kEarthMap = "BM EarthMap from the server";

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// Serves both samples from the folder; also answers as a proxy, whose request targets are
// whole addresses.
void ServeSamples(Exchange& x) {
    if (EndsWith(x.Target(), kFolder + "Conus.bmp"))
        x.Respond(200, kConus);
    else if (EndsWith(x.Target(), kFolder + "EarthMap.bmp"))
        x.Respond(200, kEarthMap);
    else
        x.Respond(404, "");
}

class SampleDownload : public PictureDirectory {
protected:
    std::string ProgramDir() const { return dir_.string() + "/"; }
};

struct BaseCase {
    const char* name;
    const char* ending;  // written after the server's scheme and host
};

class EnvironmentBase : public SampleDownload, public testing::WithParamInterface<BaseCase> {};

TEST_P(EnvironmentBase, FetchesConusThenEarthMapFromTheSampleFolder) {
    LoopbackServer server(ServeSamples);
    ::setenv("TERRELLA_SAMPLE_BASE", (server.Base() + GetParam().ending).c_str(), 1);
    DownloadSamples(ProgramDir());
    server.Stop();

    EXPECT_EQ(server.Targets(), (std::vector<std::string>{kFolder + "Conus.bmp", kFolder + "EarthMap.bmp"}));
    EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kConus);
    EXPECT_EQ(ReadFile(dir_ / "EarthMap.bmp"), kEarthMap);
    EXPECT_EQ(Entries(), (std::set<std::string>{"Conus.bmp", "EarthMap.bmp"}));
}

INSTANTIATE_TEST_SUITE_P(Download, EnvironmentBase,
                         testing::Values(BaseCase{"SchemeAndHost", ""}, BaseCase{"FinalSlash", "/"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SampleDownload, SecondFetchRunsWhenTheFirstFails) {
    LoopbackServer server([](Exchange& x) {
        if (EndsWith(x.Target(), "EarthMap.bmp"))
            ServeSamples(x);
        else
            x.Respond(404, "");
    });
    ::setenv("TERRELLA_SAMPLE_BASE", server.Base().c_str(), 1);
    DownloadSamples(ProgramDir());
    server.Stop();

    EXPECT_EQ(server.Targets().size(), 2u);
    EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kOldPicture);
    EXPECT_EQ(ReadFile(dir_ / "EarthMap.bmp"), kEarthMap);
}

// With no TERRELLA_SAMPLE_BASE in the environment the configured base is asked. The loopback
// server stands in as the proxy, so it sees the whole address that was requested while
// nothing goes to the configured host itself.
TEST_F(SampleDownload, ConfiguredBaseServesWhenTheEnvironmentIsSilent) {
    LoopbackServer proxy(ServeSamples);
    ::setenv("http_proxy", proxy.Base().c_str(), 1);
    EXPECT_EQ(SampleBaseAddress(), TEST_CONFIGURED_SAMPLE_BASE);
    DownloadSamples(ProgramDir());
    proxy.Stop();

    const std::string base = TEST_CONFIGURED_SAMPLE_BASE;
    EXPECT_EQ(proxy.Targets(),
              (std::vector<std::string>{base + kFolder + "Conus.bmp", base + kFolder + "EarthMap.bmp"}));
    EXPECT_EQ(ReadFile(dir_ / "EarthMap.bmp"), kEarthMap);
}

TEST_F(SampleDownload, EmptyEnvironmentValueTurnsTheFetchOff) {
    LoopbackServer proxy(ServeSamples);
    ::setenv("http_proxy", proxy.Base().c_str(), 1);
    ::setenv("TERRELLA_SAMPLE_BASE", "", 1);
    DownloadSamples(ProgramDir());
    proxy.Stop();

    EXPECT_EQ(SampleBaseAddress(), "");
    EXPECT_TRUE(proxy.Targets().empty());
    EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kOldPicture);
    EXPECT_EQ(Entries(), std::set<std::string>{"Conus.bmp"});
}

}  // namespace
}  // namespace terrella
