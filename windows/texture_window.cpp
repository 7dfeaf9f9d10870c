/*
 * Switches between Image1 and a fitted overlay that keeps no copy of the picture: TTextureFit
 * reads Image1's bitmap anew on every paint and click. Drawn gives the rectangle that the texels,
 * the grid and the picks share, and TexelAt maps a point in it to a texel. A pick leaves through
 * the Picked callback, which the window passes on as its TexelPicked signal.
 */
#include "windows/texture_window.h"

#include <QActionGroup>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

#include "render/render_pass.h"
#include "windows/form_font.h"

namespace terrella {

TFormOfTexture* FormOfTexture = nullptr;

namespace {
constexpr int kGridDegrees = 30;
}  // namespace

TFormOfTexture::TFormOfTexture() : TPictureWindow(QStringLiteral("Texture")) {
    setFont(FormFont(10));
    move(49, 402);
    resize(469 - kFrameWidth, 331 - kFrameHeight);
    // The designed size stays until a picture is loaded.
    Image1->setGeometry(0, 0, 461, 304);
    Image1->AutoSize = true;
    Image1->Use = [] { return kTexture; };

    Fit = new TTextureFit(this, *Image1);
    Fit->setGeometry(rect());
    Fit->hide();
    Fit->Picked = [this](int column, int row) { emit TexelPicked(column, row); };
    connect(Image1, &TImage::PictureLoaded, Fit, [this] { Fit->update(); });

    ContextMenu->addSeparator();
    // The group is exclusive by default, so checking one action unchecks the other. FitAction
    // therefore toggles on both switches, and one connection to it serves both directions.
    auto* sizes = new QActionGroup(this);
    ActualSizeAction = sizes->addAction(QStringLiteral("Actual size"));
    FitAction = sizes->addAction(QStringLiteral("Fit to window"));
    for (QAction* action : sizes->actions()) {
        action->setCheckable(true);
        ContextMenu->addAction(action);
    }
    ActualSizeAction->setChecked(true);
    // Image1 keeps the texture's size whichever is shown: the render pass reads it.
    connect(FitAction, &QAction::toggled, this, [this](bool fitted) {
        Fit->setVisible(fitted);
        Image1->setVisible(!fitted);
    });
}

void TFormOfTexture::resizeEvent(QResizeEvent* /*event*/) { Fit->setGeometry(rect()); }

TTextureFit::TTextureFit(QWidget* parent, const TImage& texture) : QWidget(parent), texture_(texture) {}

// The smaller of the two ratios makes the whole picture fit, and the spare room is split evenly. A
// 240 x 120 picture in a 400 x 300 widget gets the scale min(1.67, 2.5), so it is drawn 400 x 200
// at (0, 50).
QRectF TTextureFit::Drawn() const {
    const Picture& picture = texture_.Bitmap();
    // Avoids a division by zero below; callers test the null rectangle with isEmpty.
    if (picture.Empty()) return {};
    const double scale = std::min(width() / double(picture.Width()), height() / double(picture.Height()));
    const QSizeF size(picture.Width() * scale, picture.Height() * scale);
    return {QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size};
}

bool TTextureFit::TexelAt(QPointF point, int& column, int& row) const {
    const QRectF drawn = Drawn();
    if (drawn.isEmpty() || !drawn.contains(point)) return false;
    const Picture& picture = texture_.Bitmap();
    // QRectF::contains accepts the far edges too, where the quotient is the full width. With 240
    // columns drawn 400 wide, x = 399.5 gives 239, but x = 400 gives 240, which min brings back to
    // 239.
    column = std::min(int((point.x() - drawn.left()) / drawn.width() * picture.Width()), picture.Width() - 1);
    row = std::min(int((point.y() - drawn.top()) / drawn.height() * picture.Height()), picture.Height() - 1);
    return true;
}

void TTextureFit::paintEvent(QPaintEvent* /*event*/) {
    const QRectF drawn = Drawn();
    if (drawn.isEmpty()) return;
    const Picture& picture = texture_.Bitmap();
    // Each pixel shows the texel that Ctrl+click there picks (TexelAt at its centre), so that
    // the two never differ by a texel where a pixel's centre falls on a texel's edge.
    QImage shown(size(), QImage::Format_RGB888);
    // Pixels outside the drawn rectangle keep this colour, as TexelAt returns false for them.
    shown.fill(palette().color(QPalette::Window));
    int column = 0, row = 0;
    for (int y = 0; y < shown.height(); ++y) {
        uchar* line = shown.scanLine(y);
        for (int x = 0; x < shown.width(); ++x)
            if (TexelAt(QPointF(x + 0.5, y + 0.5), column, row)) {
                // Texels are stored blue, green, red, while Format_RGB888 wants red first, hence
                // the reversed indices.
                const std::uint8_t* texel = picture.ScanLine(row) + 3 * column;
                line[3 * x] = texel[2], line[3 * x + 1] = texel[1], line[3 * x + 2] = texel[0];
            }
    }
    QPainter painter(this);
    painter.drawImage(0, 0, shown);
    const double perColumn = drawn.width() / picture.Width(), perRow = drawn.height() / picture.Height();
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1));
    // Stops short of 180, which is the same meridian as -180.
    for (int longitude = -180; longitude < 180; longitude += kGridDegrees) {
        const double x = drawn.left() + TextureColumnOf(longitude, picture.Width()) * perColumn;
        painter.drawLine(QPointF(x, drawn.top()), QPointF(x, drawn.bottom()));
    }
    // Runs from -60 to 60, leaving out the poles.
    for (int latitude = -90 + kGridDegrees; latitude < 90; latitude += kGridDegrees) {
        const double y = drawn.top() + TextureRowOf(latitude, picture.Height()) * perRow;
        painter.drawLine(QPointF(drawn.left(), y), QPointF(drawn.right(), y));
    }
}

void TTextureFit::mousePressEvent(QMouseEvent* event) {
    int column = 0, row = 0;
    // The texel drawn at the centre of the pixel under the pointer.
    const QPointF at(std::floor(event->position().x()) + 0.5, std::floor(event->position().y()) + 0.5);
    // Picked is tested before the call because an empty std::function throws. Any other press goes
    // to the base class.
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier) && TexelAt(at, column, row) &&
        Picked) {
        Picked(column, row);
        return;
    }
    QWidget::mousePressEvent(event);
}

}  // namespace terrella
