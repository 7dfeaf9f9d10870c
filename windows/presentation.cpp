/*
 * Enter saves the geometry, palette, frame style and fonts it is about to change, then goes full
 * screen; Leave puts them back. In between, Layout fits the picture to the window and hands the
 * scale to the image, the overlay layer and the compare view, while a timer runs FollowPointer to
 * show or hide the panel. `active_` guards all four: each does nothing in the wrong state, so
 * repeated or late calls do no harm.
 */
#include "windows/presentation.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QSignalBlocker>

#include <algorithm>

#include "windows/compare_view.h"
#include "windows/inspector.h"
#include "windows/overlay_layer.h"
#include "windows/view_window.h"

namespace terrella {

TPresentation::TPresentation(TViewWindow& view)
    : QObject(&view),
      Action(new QAction(QStringLiteral("Presentation"), this)),
      LeaveAction(new QAction(QStringLiteral("Leave presentation"), this)),
      view_(view) {
    Action->setCheckable(true);
    Action->setShortcut(Qt::Key_F11);
    Action->setShortcutContext(Qt::ApplicationShortcut);
    view.addAction(Action);
    connect(Action, &QAction::triggered, this, [this](bool on) { on ? Enter() : Leave(); });
    // Only in the view window: Escape in the inspector's window closes that window.
    LeaveAction->setShortcut(Qt::Key_Escape);
    LeaveAction->setShortcutContext(Qt::WindowShortcut);
    // Enabled just while presenting, so that Escape is not taken from the view window at other
    // times.
    LeaveAction->setEnabled(false);
    view.addAction(LeaveAction);
    connect(LeaveAction, &QAction::triggered, this, [this] { Leave(); });
    pointer_.setInterval(100);
    connect(&pointer_, &QTimer::timeout, this, [this] { FollowPointer(); });
}

int TPresentation::WholeScale(QSize screen, QSize picture) {
    if (picture.width() < 1 || picture.height() < 1) return 1;
    // The divisions drop the remainder and the tighter side decides: 2048 x 1535 over 1024 x 768
    // gives 2 and 1, so 1. A screen smaller than the picture gives 0, raised to 1.
    return std::max(1, std::min(screen.width() / picture.width(), screen.height() / picture.height()));
}

void TPresentation::Enter() {
    // A second Enter would save the full-screen geometry as the place to return to.
    if (active_) return;
    active_ = true;
    viewPlace_ = view_.geometry();
    panelGeometry_ = view_.Panel->geometry();
    imageGeometry_ = view_.Image->geometry();
    palette_ = view_.palette();
    frameStyle_ = view_.Panel->frameStyle();
    if (panel_) {
        // Remembered so that a panel already hidden before presenting stays hidden afterwards.
        panelShown_ = panel_->isVisible();
        panelPlace_ = panel_->geometry();
        panel_->hide();
    }
    TInspectorWindow* inspector = view_.Inspector->Window;
    inspectorFont_ = inspector->font();
    QFont large = inspectorFont_;
    large.setPixelSize(kFontPixels);
    inspector->setFont(large);
    view_.Panel->setFrameStyle(QFrame::NoFrame);
    view_.setPalette(QPalette(Qt::black));
    {
        const QSignalBlocker quiet(Action);
        Action->setChecked(true);
    }
    LeaveAction->setEnabled(true);
    view_.showFullScreen();
    // Without a window manager nobody acts on the full-screen state: the screen's geometry
    // then comes from here.
    if (const QScreen* screen = view_.screen()) view_.setGeometry(screen->geometry());
    Layout();
    pointer_.start();
}

void TPresentation::Leave() {
    if (!active_) return;
    // Set first: the size changes below may call Layout, which must not enlarge the picture again
    // while the old geometry is being put back.
    active_ = false;
    pointer_.stop();
    LeaveAction->setEnabled(false);
    {
        const QSignalBlocker quiet(Action);
        // Needed when Escape or a direct call leaves: with the tick still on, the next F11 would
        // untick the action and call Leave instead of Enter.
        Action->setChecked(false);
    }
    view_.Image->Scale = 1;
    view_.Inspector->Layer->SetPresentation(1, 0);
    view_.Compare->SetPresentation(1, 0);
    view_.Inspector->Window->setFont(inspectorFont_);
    view_.Panel->setFrameStyle(frameStyle_);
    view_.setPalette(palette_);
    // Full screen ends before the saved geometry is set, since showNormal brings back a geometry
    // of its own; the frame and the image follow the window they lie in.
    view_.showNormal();
    view_.setGeometry(viewPlace_);
    view_.Panel->setGeometry(panelGeometry_);
    view_.Image->setGeometry(imageGeometry_);
    view_.Image->update();
    if (panel_) {
        panel_->setGeometry(panelPlace_);
        panel_->setVisible(panelShown_);
    }
}

void TPresentation::Layout() {
    if (!active_) return;
    const QSize picture(view_.View.ViewPicture.Width(), view_.View.ViewPicture.Height());
    scale_ = WholeScale(view_.size(), picture);
    const QSize shown = picture * scale_;
    view_.Panel->setGeometry(view_.rect());
    view_.Image->Scale = scale_;
    // Centred: a 1024 x 768 picture at scale 2 in a 2100 x 1600 window starts at (26, 32). A
    // picture larger than the window gets a negative start and is cut evenly on both sides.
    view_.Image->setGeometry(
        QRect(QPoint((view_.width() - shown.width()) / 2, (view_.height() - shown.height()) / 2), shown));
    view_.Inspector->Layer->SetPresentation(scale_, kFontPixels);
    view_.Compare->SetPresentation(scale_, kFontPixels);
    view_.Image->update();
}

void TPresentation::FollowPointer() {
    if (!active_ || !panel_) return;
    const QPoint at = QCursor::pos();
    const QRect screen = (view_.screen() ? view_.screen() : QGuiApplication::primaryScreen())->geometry();
    const bool corner = QRect(screen.topLeft(), QSize(kCornerPixels, kCornerPixels)).contains(at);
    if (corner && !panel_->isVisible()) {
        panel_->move(screen.topLeft());
        panel_->show();
        panel_->raise();
        return;
    }
    // Away from the panel, and not in one of its dialogs or menus: out of the picture again.
    const bool busy = QApplication::activePopupWidget() || QApplication::activeModalWidget();
    // The 16 pixels of margin let the pointer stray slightly over the panel's edge without the
    // panel vanishing.
    const QRect near = panel_->frameGeometry().adjusted(-16, -16, 16, 16);
    if (panel_->isVisible() && !corner && !busy && !near.contains(at)) {
        panel_->hide();
        // The keyboard back to the view, where Escape and the keys act.
        view_.activateWindow();
    }
}

}  // namespace terrella
