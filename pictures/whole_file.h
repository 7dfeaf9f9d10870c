#pragma once
// Files read and written whole: the view saved from the program and the files of the
// command-line renderer are written the same way. No Qt.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace terrella {

// Writes `bytes` to `fileName` through a temporary file in the same folder and a rename, so
// that the name holds either the whole new file or what it held before; a replaced file
// keeps its permissions. Raises "Cannot create file %s" when the folder takes no file and
// "Stream write error" when the bytes do not all reach the disk.
void WriteWholeFile(const std::string& fileName, std::string_view bytes);
void WriteWholeFile(const std::string& fileName, const std::vector<std::uint8_t>& bytes);

// A file opened for reading, for a loader that reads parts of it where they belong. Raises
// "Cannot open file %s" (with the name as passed) when it cannot be opened for reading.
class InputFile {
public:
    explicit InputFile(const std::string& fileName);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // The size when it was opened.
    std::size_t Size() const { return size_; }
    // Reads the bytes from `offset` on into `parts` in turn, each filled before the next;
    // returns how many were read, fewer only where the file ends. Raises "Stream read error"
    // when reading fails.
    std::size_t ReadAt(std::size_t offset, std::span<const std::span<std::uint8_t>> parts) const;
    std::size_t ReadAt(std::size_t offset, std::span<std::uint8_t> to) const;

private:
    int fd_ = -1;
    std::size_t size_ = 0;
};

// The bytes of a whole file as it stood when it was opened, read into memory of their own.
// Raises "Cannot open file %s" (with the name as passed) when it cannot be opened for
// reading, "Stream read error" when reading fails part-way.
class FileContents {
public:
    explicit FileContents(const std::string& fileName);
    explicit FileContents(const InputFile& file);
    ~FileContents();
    FileContents(const FileContents&) = delete;
    FileContents& operator=(const FileContents&) = delete;

    const std::uint8_t* data() const { return static_cast<const std::uint8_t*>(memory_); }
    std::size_t size() const { return size_; }

private:
    void* memory_ = nullptr;
    std::size_t mapped_ = 0, size_ = 0;
};

}  // namespace terrella
