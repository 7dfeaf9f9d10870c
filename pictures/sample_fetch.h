#pragma once
// The limits of one sample transfer, for callers (tests) that need shorter waits than start-up.
#include <cstdint>
#include <string>

namespace terrella {

// A response larger than this is abandoned: no sample picture comes near it.
inline constexpr std::int64_t kMaxSampleBytes = 64 * 1024 * 1024;

struct FetchOptions {
    long connectTimeoutMs = 5'000;        // from the start until the server accepts
    long totalTimeoutMs = 60'000;         // the whole transfer, redirects included
    long lowSpeedBytesPerSecond = 1'024;  // below this for lowSpeedSeconds, the server counts as stalled
    long lowSpeedSeconds = 15;
    long maxRedirects = 5;
};

// FetchFile with the given limits instead of the start-up ones.
void FetchFile(const std::string& url, const std::string& fileName, const FetchOptions& options);

}  // namespace terrella
