#pragma once
// Files read and written whole: the view saved from the program and the files of the
// command-line renderer are written the same way. No Qt.
#include <cstdint>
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

// The bytes of a whole file as it stood when it was opened, read into memory of their own.
// Raises "Cannot open file %s" (with the name as passed) when it cannot be opened for
// reading, "Stream read error" when reading fails part-way.
class FileContents {
public:
    explicit FileContents(const std::string& fileName);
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
