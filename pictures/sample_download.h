#pragma once
// The fetch of the two sample pictures at start.
#include <string>

namespace terrella {

// The sample pictures' folder on the server, after the base address.
inline constexpr const char* kSampleFolder = "/pg/Algoritmy/09_real/Glomira/";

// The base address (scheme and host) of the sample server: TERRELLA_SAMPLE_BASE from the
// environment, else the value the build was configured with; empty means no server.
std::string SampleBaseAddress();

// One blocking transfer of `url` into `fileName`. The file is replaced only by a complete,
// non-empty transfer with an HTTP 2xx status (through a temporary file in the same directory and a
// rename); any failure leaves it exactly as it was. Reports nothing.
void FetchFile(const std::string& url, const std::string& fileName);

// "Conus.bmp", then "EarthMap.bmp", from the sample folder into `destination` (which ends in
// "/"; created when missing). Skipped when there is no server to ask.
void DownloadSamples(const std::string& destination);

}  // namespace terrella
