/*
 * Runs DownloadFile against a loopback server that answers, stalls or breaks off in a scripted
 * way, then judges the result by what is left on disk. PictureDirectory supplies a directory
 * holding only Conus.bmp with kOldPicture in it, so a failed fetch must leave exactly that. Two
 * tables of cases drive the parametrised tests, one for replies of many kinds and one for
 * oversized bodies. Single tests cover a refused connection, a failing local write and file modes.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <set>
#include <string>

#include "pictures/sample_download.h"
#include "testsupport/download_test_support.h"
#include "testsupport/loopback_http_server.h"

namespace terrella {
namespace {

using namespace terrella::test;

// Short waits for the faults that end only by a time-out; the start-up limits would make
// each of those tests last a minute.
constexpr DownloadLimits kQuick{.connectTimeoutMs = 1'000,
                                .totalTimeoutMs = 1'500,
                                .lowSpeedBytesPerSecond = 1,
                                .lowSpeedSeconds = 1,
                                .maxRedirects = 5};

// Big enough to arrive in several pieces, patterned so that a shifted or repeated piece shows.
const std::string& FreshPicture() {
    // Built once, on the first call, and shared by the server's replies and the expectations. The
    // loop stops at the first size of 300,000 or more: after "51850," the text has 299,998 bytes,
    // so "51851," is still added and the picture ends at 300,004.
    static const std::string picture = [] {
        std::string bytes = "BM";
        for (int i = 0; bytes.size() < 300'000; ++i) bytes += std::to_string(i) + ",";
        return bytes;
    }();
    return picture;
}

// --- One fetch against a server that behaves in one way --------------------------------

void ServeFresh(Exchange& x) { x.Respond(200, FreshPicture()); }

// The head promises all 300,004 bytes but only 150,002 follow, so the client can tell the body is
// short. The connection is not closed here: StallsMidBody calls this and then goes on holding it
// open.
void SendHalfThenClose(Exchange& x) {
    x.SendHead(200, "Content-Length: " + std::to_string(FreshPicture().size()) + "\r\n");
    x.Send(std::string_view(FreshPicture()).substr(0, FreshPicture().size() / 2));
}

// `reply` is a plain function pointer, so a lambda in the table below must capture nothing.
// `replaces` tells whether both fetches of the test should end with the fresh picture in place.
struct FetchCase {
    const char* name;
    void (*reply)(Exchange&);
    bool replaces;
};

class FetchOutcome : public PictureDirectory, public testing::WithParamInterface<FetchCase> {};

// Each reply is fetched twice, over an existing file and to a name not yet there, since a failure
// must neither damage the one nor create the other. Comparing the whole directory listing also
// catches a leftover partial file under some other name.
TEST_P(FetchOutcome, ReplacesTheFileOnlyWhenTheTransferCompletes) {
    LoopbackServer server(GetParam().reply);
    const std::string url = server.Base() + "/pg/Conus.bmp";
    DownloadFile(url, (dir_ / "Conus.bmp").string(), kQuick);
    DownloadFile(url, (dir_ / "Missing.bmp").string(), kQuick);
    server.Stop();

    EXPECT_FALSE(server.WaitedInVain()) << "the fetch never gave up on a silent server";
    if (GetParam().replaces) {
        EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), FreshPicture());
        EXPECT_EQ(ReadFile(dir_ / "Missing.bmp"), FreshPicture());
        EXPECT_EQ(Entries(), (std::set<std::string>{"Conus.bmp", "Missing.bmp"}));
    } else {
        EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kOldPicture);
        EXPECT_EQ(Entries(), std::set<std::string>{"Conus.bmp"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Download, FetchOutcome,
    testing::Values(FetchCase{"Ok200", ServeFresh, true},
                    FetchCase{"LengthUnannounced",
                              [](Exchange& x) {
                                  // With neither a length nor chunks announced, the end of the
                                  // connection is the end of the body, so this counts as a
                                  // complete transfer, unlike the cut-off cases.
                                  x.SendHead(200, "");
                                  x.Send(FreshPicture());
                              },
                              true},
                    FetchCase{"RedirectedOnce",
                              [](Exchange& x) {
                                  if (x.Target() == "/moved/Conus.bmp")
                                      ServeFresh(x);
                                  else
                                      x.Respond(302, "", "Location: /moved/Conus.bmp\r\n");
                              },
                              true},
                    FetchCase{"NotFound404", [](Exchange& x) { x.Respond(404, "<h1>Not Found</h1>"); }, false},
                    FetchCase{"ServerError500", [](Exchange& x) { x.Respond(500, "<h1>Oops</h1>"); }, false},
                    // Complete and empty, yet not a 2xx: must not leave an empty picture behind.
                    FetchCase{"Found302WithoutLocation", [](Exchange& x) { x.Respond(302, ""); }, false},
                    FetchCase{"EmptyOk200", [](Exchange& x) { x.Respond(200, ""); }, false},
                    FetchCase{"NoContent204", [](Exchange& x) { x.Respond(204, ""); }, false},
                    FetchCase{"EmptyOk200Unannounced", [](Exchange& x) { x.SendHead(200, ""); }, false},
                    FetchCase{"CutOffHalfway", SendHalfThenClose, false},
                    FetchCase{"ChunkedCutOff",
                              [](Exchange& x) {
                                  // The chunk size is hexadecimal: 1000 is 4096 bytes, matching
                                  // the 0x1000 taken from the picture. That chunk is whole, but
                                  // the zero-size chunk that ends a chunked body never comes, so
                                  // the transfer is incomplete.
                                  x.SendHead(200, "Transfer-Encoding: chunked\r\n");
                                  x.Send("1000\r\n" + FreshPicture().substr(0, 0x1000) + "\r\n");
                              },
                              false},
                    FetchCase{"StallsMidBody",
                              [](Exchange& x) {
                                  // Half the body arrives and then nothing, with the connection
                                  // still open, so only the time limits of kQuick can end the
                                  // fetch.
                                  SendHalfThenClose(x);
                                  x.WaitUntilClosed();
                              },
                              false},
                    FetchCase{"NeverAnswers", [](Exchange& x) { x.WaitUntilClosed(); }, false},
                    FetchCase{"RedirectLoop", [](Exchange& x) { x.Respond(302, "", "Location: /pg/Conus.bmp\r\n"); },
                              false},
                    FetchCase{"RedirectToLocalFile",
                              [](Exchange& x) { x.Respond(302, "", "Location: file:///etc/passwd\r\n"); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PictureDirectory, ConnectionRefusedKeepsTheFile) {
    RefusingPort nobody;
    const std::string url = "http://127.0.0.1:" + std::to_string(nobody.Port()) + "/pg/Conus.bmp";
    DownloadFile(url, (dir_ / "Conus.bmp").string(), kQuick);
    DownloadFile(url, (dir_ / "Missing.bmp").string(), kQuick);
    EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kOldPicture);
    EXPECT_EQ(Entries(), std::set<std::string>{"Conus.bmp"});
}

// --- Bodies past the 64 MiB cap ---------------------------------------------------------

constexpr std::int64_t kHugeBytes = std::int64_t{100} * 1024 * 1024;

// Streams 100 MiB in pieces until done or the client hangs up.
void StreamHuge(Exchange& x, bool announce) {
    x.SendHead(200, announce ? "Content-Length: " + std::to_string(kHugeBytes) + "\r\n" : "");
    const std::string piece(64 * 1024, 'x');
    // Send turns false once the client has hung up, which ends the loop early; a client that reads
    // on gets 1600 pieces of 64 KiB.
    for (std::int64_t sent = 0; sent < kHugeBytes && x.Send(piece);) sent += std::ssize(piece);
}

struct HugeCase {
    const char* name;
    bool announce;  // whether the head gives the length, so libcurl can refuse before the body
};

class HugeBody : public PictureDirectory, public testing::WithParamInterface<HugeCase> {};

TEST_P(HugeBody, IsAbandonedAndKeepsTheFile) {
    const bool announce = GetParam().announce;
    LoopbackServer server([announce](Exchange& x) { StreamHuge(x, announce); });
    // Generous time, so that only the size cap can end the transfer.
    DownloadLimits patient = kQuick;
    patient.totalTimeoutMs = 20'000;
    DownloadFile(server.Base() + "/pg/Conus.bmp", (dir_ / "Conus.bmp").string(), patient);
    server.Stop();

    EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kOldPicture);
    EXPECT_EQ(Entries(), std::set<std::string>{"Conus.bmp"});
    // The unchanged file alone would not show this: a client could read all 100 MiB and only then
    // discard them. Fewer bytes sent means it hung up on the way.
    EXPECT_LT(server.BytesSent(), kHugeBytes) << "the client read the whole body";
}

INSTANTIATE_TEST_SUITE_P(Download, HugeBody,
                         testing::Values(HugeCase{"LengthAnnounced", true}, HugeCase{"LengthUnannounced", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The local side failing ---------------------------------------------------------------

TEST_F(PictureDirectory, WriteErrorKeepsTheFile) {
    LoopbackServer server(ServeFresh);
    // A file-size limit below the picture makes the write fail part-way, as a full disk would.
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, to 65,536 bytes against a picture of 300,004, because an
    // unprivileged process can raise it again up to the untouched hard limit.
    small.rlim_cur = 64 * 1024;
    // Crossing the limit raises SIGXFSZ, which by default kills the process. Ignored, it lets the
    // write return an error instead, so this must come before the limit is set. Both settings are
    // process-wide and are put back after the fetch.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    DownloadFile(server.Base() + "/pg/Conus.bmp", (dir_ / "Conus.bmp").string(), kQuick);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_EQ(ReadFile(dir_ / "Conus.bmp"), kOldPicture);
    EXPECT_EQ(Entries(), std::set<std::string>{"Conus.bmp"});
}

TEST_F(PictureDirectory, ReplacedFileKeepsItsModeAndNewFileIsReadable) {
    LoopbackServer server(ServeFresh);
    // 0640 differs from the usual 0644 of a new file and from the 0600 of a temporary one, so
    // neither could pass for the kept mode.
    ASSERT_EQ(::chmod((dir_ / "Conus.bmp").c_str(), 0640), 0);
    DownloadFile(server.Base() + "/a", (dir_ / "Conus.bmp").string(), kQuick);
    DownloadFile(server.Base() + "/b", (dir_ / "EarthMap.bmp").string(), kQuick);

    struct stat replaced {
    }, created{};
    ASSERT_EQ(::stat((dir_ / "Conus.bmp").c_str(), &replaced), 0);
    ASSERT_EQ(::stat((dir_ / "EarthMap.bmp").c_str(), &created), 0);
    EXPECT_EQ(replaced.st_mode & 0777, 0640u);
    // Only the three read bits are tested.
    EXPECT_EQ(created.st_mode & 0444, 0444u) << "a new picture must be readable by all, not 0600";
}

}  // namespace
}  // namespace terrella
