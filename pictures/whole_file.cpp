#include "pictures/whole_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <new>
#include <vector>

#include "numeric/error.h"
#include "pictures/picture_rules.h"

namespace terrella {
namespace {

// Closes the descriptor and, unless kept, removes the temporary file.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string pattern) : name_(std::move(pattern)) { fd_ = ::mkstemp(name_.data()); }
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_ && fd_ != -1) ::unlink(name_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& name() const { return name_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -2;  // closed, still to be removed unless kept
        return ::close(fd) == 0;
    }
    void Keep() { kept_ = true; }

private:
    std::string name_;
    int fd_ = -1;
    bool kept_ = false;
};

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return false;
        data += done;
        size -= std::size_t(done);
    }
    return true;
}

}  // namespace

void WriteWholeFile(const std::string& fileName, std::string_view bytes) {
    const std::string_view name = FileNameOf(fileName);
    const std::string folder = fileName.substr(0, fileName.size() - name.size());
    TemporaryFile temporary(folder + "." + std::string(name) + ".XXXXXX");
    if (temporary.fd() < 0) throw Error(Format("Cannot create file %s", {fileName}));
    // A new file gets the permissions any new file gets; a replaced one keeps its own.
    struct stat existing {};
    mode_t mode;
    if (::stat(fileName.c_str(), &existing) == 0) {
        mode = existing.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    if (!WriteAll(temporary.fd(), bytes.data(), bytes.size()) || ::fchmod(temporary.fd(), mode) != 0 ||
        ::fsync(temporary.fd()) != 0 || !temporary.Close())
        throw Error(kStreamWriteError);
    if (::rename(temporary.name().c_str(), fileName.c_str()) != 0) throw Error(kStreamWriteError);
    temporary.Keep();
}

void WriteWholeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes) {
    WriteWholeFile(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

InputFile::InputFile(const std::string& fileName) {
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd_ < 0 || ::fstat(fd_, &info) != 0 || S_ISDIR(info.st_mode)) {
        if (fd_ >= 0) ::close(fd_);
        throw Error(Format(kCannotOpen, {fileName}));
    }
    size_ = std::size_t(info.st_size);
}

InputFile::~InputFile() { ::close(fd_); }

std::size_t InputFile::ReadAt(std::size_t offset, std::span<const std::span<std::uint8_t>> parts) const {
    // One call reads many parts (preadv); the kernel copies each straight to its place.
    std::vector<iovec> pending;
    pending.reserve(parts.size());
    for (const std::span<std::uint8_t> part : parts)
        if (!part.empty()) pending.push_back({part.data(), part.size()});
    std::size_t done = 0, next = 0;
    while (next < pending.size()) {
        const int count = int(std::min<std::size_t>(pending.size() - next, IOV_MAX));
        const ssize_t got = ::preadv(fd_, &pending[next], count, off_t(offset + done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw Error(kStreamReadError);
        if (got == 0) break;  // a file that shrank since it was opened ends early
        done += std::size_t(got);
        for (std::size_t left = std::size_t(got); left > 0 && next < pending.size();) {
            iovec& part = pending[next];
            const std::size_t taken = std::min(left, part.iov_len);
            part.iov_base = static_cast<std::uint8_t*>(part.iov_base) + taken;
            part.iov_len -= taken;
            left -= taken;
            if (part.iov_len == 0) ++next;
        }
    }
    return done;
}

std::size_t InputFile::ReadAt(std::size_t offset, std::span<std::uint8_t> to) const {
    const std::span<std::uint8_t> parts[] = {to};
    return ReadAt(offset, parts);
}

FileContents::FileContents(const std::string& fileName) : FileContents(InputFile(fileName)) {}

FileContents::FileContents(const InputFile& file) {
    // Memory whose pages are all made in one call: on this kind of machine a page fault per
    // 4 KB page costs more than the read itself (see view/picture.h).
    mapped_ = file.Size();
    if (mapped_ > 0) {
        memory_ = ::mmap(nullptr, mapped_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (memory_ == MAP_FAILED) {
            memory_ = nullptr;
            throw std::bad_alloc();
        }
    }
    try {
        size_ = file.ReadAt(0, std::span(static_cast<std::uint8_t*>(memory_), mapped_));
    } catch (...) {
        if (memory_ != nullptr) ::munmap(memory_, mapped_);  // a constructor that throws runs no destructor
        throw;
    }
}

FileContents::~FileContents() {
    if (memory_ != nullptr) ::munmap(memory_, mapped_);
}

}  // namespace terrella
