#include "panel/gauge.h"

#include <QPainter>

#include <algorithm>

#include "windows/form_font.h"

namespace terrella {
namespace {
const QColor kBar(0, 0, 255);             // blue
const QColor kBackground(192, 192, 192);  // silver
}  // namespace

TGauge::TGauge(QWidget* parent) : QWidget(parent) {
    setFont(FormFont(16));
    setFocusPolicy(Qt::NoFocus);
}

int TGauge::PercentDone() const {
    const long long range = (long long)MaxValue - MinValue;
    return range <= 0 ? 0 : int(((long long)progress_ - MinValue) * 100 / range);
}

void TGauge::SetProgress(int value) {
    value = std::clamp(value, MinValue, std::max(MinValue, MaxValue));
    const int before = PercentDone();
    progress_ = value;
    if (PercentDone() != before) repaint();
}

void TGauge::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect inside = rect().adjusted(1, 1, -1, -1);  // inside the single border
    painter.setPen(Qt::black);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    QRect bar = inside;
    bar.setWidth(inside.width() * PercentDone() / 100);
    QRect rest = inside;
    rest.setLeft(bar.right() + 1);
    painter.fillRect(rest, kBackground);
    painter.fillRect(bar, kBar);
    // The text in the bar's colour over silver and in silver over the bar, so that it
    // reads over both.
    const QString text = QString::number(PercentDone()) + u'%';
    painter.setClipRect(rest);
    painter.setPen(kBar);
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(kBackground);
    painter.drawText(inside, Qt::AlignCenter, text);
}

}  // namespace terrella
