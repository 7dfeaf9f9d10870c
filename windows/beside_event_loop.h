#pragma once
// Long work that must not freeze the windows: it runs on a thread of its own while the
// user-interface thread goes on handling events.
#include <functional>

namespace terrella {

// Runs `work` on another thread and handles this thread's events until it has ended. `work`
// must touch no window; what it throws is dropped.
void RunBesideTheEventLoop(const std::function<void()>& work);

}  // namespace terrella
