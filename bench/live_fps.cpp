// Frames a second of live exploration on a real display (run it under xvfb-run): the
// program's windows as at start with the shipped pictures beside it, then the globe dragged
// to and fro by mouse moves that come far faster than frames can follow, for a few seconds.
// Prints the frames drawn a second, each a whole render and one repaint of the view window.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build-perf/bin/terrella_live_fps [seconds]
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QTimer>

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "panel/control_panel.h"
#include "panel/forms.h"
#include "panel/live_view.h"
#include "windows/application.h"
#include "windows/view_window.h"

using namespace terrella;

namespace {

void Post(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QCoreApplication::postEvent(
        Draw3D->Image, new QMouseEvent(type, at, Draw3D->Image->mapToGlobal(at), button, buttons, Qt::NoModifier));
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("TERRELLA_SAMPLE_BASE", "");  // the shipped pictures, no fetch
    TApplication application(argc, argv);
    const double seconds = argc > 1 ? std::atof(argv[1]) : 5;
    CreateForms();
    Post(QEvent::MouseButtonPress, {512, 384}, Qt::LeftButton, Qt::LeftButton);

    QElapsedTimer clock;
    int firstFrames = -1, moves = 0;
    QTimer hand;
    QObject::connect(&hand, &QTimer::timeout, [&] {
        if (firstFrames < 0) {  // the clock starts with the first frame drawn
            if (Control_Panel->LiveView->Frames() == 0) return;
            firstFrames = Control_Panel->LiveView->Frames();
            clock.start();
        }
        const double t = clock.elapsed() / 1000.0;
        Post(QEvent::MouseMove, {512 + 300 * std::sin(2 * t), 384 + 80 * std::sin(1.3 * t)}, Qt::NoButton,
             Qt::LeftButton);
        ++moves;
        if (t >= seconds) QCoreApplication::quit();
    });
    hand.start(1);
    Post(QEvent::MouseMove, {513, 384}, Qt::NoButton, Qt::LeftButton);
    application.exec();

    const double elapsed = clock.elapsed() / 1000.0;
    const int frames = Control_Panel->LiveView->Frames() - firstFrames;
    std::printf("%d frames in %.2f s: %.1f frames a second (%d moves posted)\n", frames, elapsed, frames / elapsed,
                moves);
    DestroyForms();
    return 0;
}
