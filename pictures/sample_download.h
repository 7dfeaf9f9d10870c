#pragma once
// The download of the two sample pictures at start.
#include <cstdint>
#include <string>

namespace terrella {

// The sample pictures' folder on the server, after the base address.
inline constexpr const char* kSampleFolder = "/pg/Algoritmy/09_real/Glomira/";

// The base address (scheme and host) of the sample server: TERRELLA_SAMPLE_BASE from the
// environment, else the value the build was configured with; empty means no server.
std::string SampleBaseAddress();

// A response larger than this is abandoned: no sample picture comes near it.
inline constexpr std::int64_t kMaxSampleBytes = 64 * 1024 * 1024;

// The limits of one transfer: start-up uses these; tests set shorter waits.
struct DownloadLimits {
    long connectTimeoutMs = 5'000;        // from the start until the server accepts
    long totalTimeoutMs = 60'000;         // the whole transfer, redirects included
    long lowSpeedBytesPerSecond = 1'024;  // below this for lowSpeedSeconds, the server counts as stalled
    long lowSpeedSeconds = 15;
    long maxRedirects = 5;
};

// One blocking transfer of `url` into `fileName`. The file is replaced only by a complete,
// non-empty transfer with an HTTP 2xx status (through a temporary file in the same directory and a
// rename); any failure leaves it exactly as it was. Reports nothing.
void DownloadFile(const std::string& url, const std::string& fileName);

// DownloadFile with the given limits instead of the start-up ones (tests wait less).
void DownloadFile(const std::string& url, const std::string& fileName, const DownloadLimits& limits);

// "Conus.bmp", then "EarthMap.bmp", from the sample folder into `destination` (which ends in
// "/"; created when missing). Skipped when there is no server to ask.
void DownloadSamples(const std::string& destination);

}  // namespace terrella
