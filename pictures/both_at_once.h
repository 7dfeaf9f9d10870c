#pragma once

#include <exception>
#include <system_error>
#include <thread>

namespace terrella {

// Runs `here` on this thread while `beside` runs on a second one, and returns when both have
// ended: reading and writing picture files is mostly the kernel making fresh pages, and
// deflating them is long, both of which two CPUs do at once. With no thread to be had, `beside`
// runs after `here`. A failure of `here` is raised first, then one of `beside`.
template <class Here, class Beside>
void BothAtOnce(Here&& here, Beside&& beside) {
    std::exception_ptr besideFailed;
    const auto runBeside = [&] {
        try {
            beside();
        } catch (...) {
            besideFailed = std::current_exception();
        }
    };
    std::thread other;
    try {
        other = std::thread(runBeside);
    } catch (const std::system_error&) {}
    try {
        here();
    } catch (...) {
        if (other.joinable()) other.join();
        throw;
    }
    if (other.joinable())
        other.join();
    else
        runBeside();
    if (besideFailed) std::rethrow_exception(besideFailed);
}

}  // namespace terrella
