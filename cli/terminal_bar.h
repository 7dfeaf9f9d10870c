#pragma once

#include <cstdio>

namespace terrella::cli {

// A bar of 40 marks on the terminal, redrawn in place; the line is ended once, when the bar is
// finished or dropped, so that what follows starts on a line of its own.
class TerminalBar {
public:
    TerminalBar(std::FILE* err, bool enabled) : err_(err), enabled_(enabled) {}
    ~TerminalBar() { Finish(); }
    TerminalBar(const TerminalBar&) = delete;
    TerminalBar& operator=(const TerminalBar&) = delete;

    // `done` of `whole` filled, then `label`.
    void Draw(long long done, long long whole, const char* label) {
        if (!enabled_) return;
        constexpr int kWidth = 40;
        const int filled = int(done * kWidth / whole);
        std::fprintf(err_, "\r[%.*s%*s] %s", filled, "########################################", kWidth - filled, "",
                     label);
        std::fflush(err_);
        drawn_ = true;
    }
    void Finish() {
        if (drawn_) std::fputc('\n', err_);
        drawn_ = false;
    }

private:
    std::FILE* err_;
    bool enabled_;
    bool drawn_ = false;
};

}  // namespace terrella::cli
