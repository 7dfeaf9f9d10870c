#include "windows/beside_event_loop.h"

#include <QEventLoop>
#include <QMetaObject>

#include <thread>

namespace terrella {

void RunBesideTheEventLoop(const std::function<void()>& work) {
    QEventLoop loop;
    std::thread worker([&] {
        try {
            work();
        } catch (...) {}
        QMetaObject::invokeMethod(
            &loop, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    // A quit of the whole application ends this loop early too; the work is still waited for.
    loop.exec();
    worker.join();
}

}  // namespace terrella
