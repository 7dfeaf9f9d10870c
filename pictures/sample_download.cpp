#include "pictures/sample_download.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#ifndef TERRELLA_CONFIGURED_SAMPLE_BASE
#define TERRELLA_CONFIGURED_SAMPLE_BASE ""
#endif

namespace terrella {
namespace {

constexpr const char* kSampleNames[] = {"Conus.bmp", "EarthMap.bmp"};

bool CurlReady() {
    // Once per process, before the first handle; never cleaned up, since the program may
    // fetch again until it ends.
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

std::string DirectoryOf(const std::string& fileName) {
    const auto slash = fileName.rfind('/');
    return slash == std::string::npos ? std::string(".") : fileName.substr(0, slash + 1);
}

// The body lands here, beside the target, so that the final rename stays within one file
// system and the target never holds half a picture. Removed unless committed.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        const auto slash = target.rfind('/');
        const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
        std::string pattern = target.substr(0, nameStart) + "." + target.substr(nameStart) + ".XXXXXX";
        std::vector<char> path(pattern.begin(), pattern.end());
        path.push_back('\0');
        fd_ = ::mkstemp(path.data());
        if (fd_ >= 0) path_ = path.data();
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    bool IsOpen() const { return fd_ >= 0; }

    bool Write(const char* data, std::size_t size) {
        while (size > 0) {
            const ssize_t written = ::write(fd_, data, size);
            if (written < 0) {
                if (errno == EINTR) continue;
                return false;
            }
            data += written;
            size -= static_cast<std::size_t>(written);
        }
        return true;
    }

    // Flushes the body to disk and puts it in the target's place in one step.
    bool CommitOver(const std::string& target) {
        // mkstemp gives 0600; a replaced picture keeps its own mode, a new one gets the usual.
        struct stat old {};
        const mode_t mode = ::stat(target.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
        if (::fchmod(fd_, mode) != 0 || ::fsync(fd_) != 0) return false;
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) return false;
        if (::rename(path_.c_str(), target.c_str()) != 0) return false;
        path_.clear();
        // The rename itself lasts only once the directory is on disk; a failure here no
        // longer endangers the picture, so it is not a failed fetch.
        const int dir = ::open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
        return true;
    }

private:
    int fd_ = -1;
    std::string path_;
};

// The user's picture folder may not exist yet; new folders are private to the user, as
// the XDG base directories ask. A failure shows up as a failed fetch.
void CreateFolder(const std::string& folder) {
    for (std::size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
        ::mkdir(folder.substr(0, slash).c_str(), 0700);
}

bool IsSuccess(long status) { return status >= 200 && status <= 299; }

struct Transfer {
    CURL* curl = nullptr;
    TemporaryFile* file = nullptr;
    std::int64_t receivedBytes = 0;  // every body byte libcurl handed over
    std::int64_t keptBytes = 0;      // those of a 2xx response, written to the file
    bool writeFailed = false;
};

std::size_t WriteBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // The size cap for a body whose length was not announced (or announced falsely).
    transfer.receivedBytes += static_cast<std::int64_t>(bytes);
    if (transfer.receivedBytes > kMaxSampleBytes) return 0;
    long status = 0;
    curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
    if (!IsSuccess(status)) return bytes;  // a body that will not be kept
    if (!transfer.file->Write(data, bytes)) {
        transfer.writeFailed = true;
        return 0;
    }
    transfer.keptBytes += static_cast<std::int64_t>(bytes);
    return bytes;
}

bool Configure(CURL* curl, const std::string& url, const DownloadLimits& limits, Transfer& transfer) {
    // Only plain web addresses, also after a redirect: a Location of file:// must not copy a
    // local file into the program directory.
    if (curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https") != CURLE_OK ||
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) != CURLE_OK)
        return false;
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxSampleBytes));
    // An error status ends the transfer before its body is read.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Terrella/" TERRELLA_VERSION);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    return true;
}

// True when the whole, non-empty body of a 2xx response is in the file.
bool Completed(CURL* curl, CURLcode result, const Transfer& transfer) {
    // A body cut short before its Content-Length ends in CURLE_PARTIAL_FILE here.
    if (result != CURLE_OK || transfer.writeFailed) return false;
    long status = 0;
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    // An empty body is no picture: it must not replace a good one.
    return IsSuccess(status) && transfer.keptBytes > 0 && (announced < 0 || announced == transfer.keptBytes);
}

void Fetch(const std::string& url, const std::string& fileName, const DownloadLimits& limits) {
    if (!CurlReady()) return;
    TemporaryFile file(fileName);
    if (!file.IsOpen()) return;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) return;
    Transfer transfer;
    transfer.curl = curl;
    transfer.file = &file;
    bool completed = false;
    if (Configure(curl, url, limits, transfer)) completed = Completed(curl, curl_easy_perform(curl), transfer);
    curl_easy_cleanup(curl);
    if (completed) file.CommitOver(fileName);
}

}  // namespace

std::string SampleBaseAddress() {
    // Set, even to nothing, the environment wins: an empty value turns a configured server off.
    if (const char* fromEnvironment = std::getenv("TERRELLA_SAMPLE_BASE")) return fromEnvironment;
    return TERRELLA_CONFIGURED_SAMPLE_BASE;
}

void DownloadFile(const std::string& url, const std::string& fileName, const DownloadLimits& limits) {
    // A failed fetch is silent: start-up loads whatever file is there.
    try {
        Fetch(url, fileName, limits);
    } catch (...) {}
}

void DownloadFile(const std::string& url, const std::string& fileName) {
    DownloadFile(url, fileName, DownloadLimits{});
}

void DownloadSamples(const std::string& destination) {
    try {
        std::string base = SampleBaseAddress();
        if (base.empty()) return;
        // The folder begins with "/"; a base written with a final "/" must not double it.
        if (base.back() == '/') base.pop_back();
        CreateFolder(destination);
        for (const char* name : kSampleNames) DownloadFile(base + kSampleFolder + name, destination + name);
    } catch (...) {}
}

}  // namespace terrella
