#pragma once
// What the download tests share: a scratch directory holding an old picture, and a clean
// environment.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace terrella::test {

namespace fs = std::filesystem;

inline const std::string kOldPicture = "BM old picture, kept unless a fetch completes";

inline std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Environment variables these tests set, put back afterwards; the proxy ones are cleared so
// that every request goes straight to the loopback server.
class CleanEnvironment {
public:
    CleanEnvironment() {
        for (const char* name : kNames) {
            if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
            ::unsetenv(name);
        }
    }
    ~CleanEnvironment() {
        for (const char* name : kNames) ::unsetenv(name);
        for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    }

private:
    static constexpr const char* kNames[] = {"TERRELLA_SAMPLE_BASE",
                                             "http_proxy",
                                             "HTTP_PROXY",
                                             "HTTPS_PROXY",
                                             "https_proxy",
                                             "ALL_PROXY",
                                             "all_proxy",
                                             "NO_PROXY",
                                             "no_proxy"};
    std::vector<std::pair<std::string, std::string>> saved_;
};

// A fresh directory holding the old "Conus.bmp".
class PictureDirectory : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::path(testing::TempDir()) / "terrella-download-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        WriteFile(dir_ / "Conus.bmp", kOldPicture);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // What the directory holds: a stray temporary file shows up here.
    std::set<std::string> Entries() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) names.insert(entry.path().filename().string());
        return names;
    }

    CleanEnvironment environment_;
    fs::path dir_;
};

}  // namespace terrella::test
