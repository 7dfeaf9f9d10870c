#include "panel/gauge.h"

#include <QPainter>

#include <algorithm>

#include "windows/form_font.h"

namespace terrella {
namespace {
const QColor kBar(0, 0, 255);             // blue
const QColor kBackground(192, 192, 192);  // silver
const QColor kTextOnBar(255, 255, 255);
const QColor kTextOnBackground(0, 0, 0);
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
    // The text black over silver and white over the bar, so that it reads where the bar
    // passes it (silver on blue, thin and smoothed, looked blue on blue).
    const QString text = QString::number(PercentDone()) + u'%';
    painter.setClipRect(rest);
    painter.setPen(kTextOnBackground);
    painter.drawText(inside, Qt::AlignCenter, text);
    painter.setClipRect(bar);
    painter.setPen(kTextOnBar);
    painter.drawText(inside, Qt::AlignCenter, text);
}

}  // namespace terrella
