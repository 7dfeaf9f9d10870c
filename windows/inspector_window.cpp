#include "windows/inspector_window.h"

#include <QHeaderView>
#include <QVBoxLayout>

#include "numeric/shortest_text.h"

namespace terrella {
namespace {

// The shortest text that reads back as the very double, or float, the pass stored.
QString Number(double value) { return QString::fromStdString(ShortestText(value)); }
QString Single(float value) { return QString::fromStdString(ShortestText(value)); }

QString Vector(TVector v) { return QStringLiteral("(%1, %2, %3)").arg(Number(v.x), Number(v.y), Number(v.z)); }
QString Point(TPoint2D p) { return QStringLiteral("(%1, %2)").arg(Number(p.X), Number(p.Y)); }
QString Pixel(ScreenPoint p) { return QStringLiteral("(%1, %2)").arg(p.X).arg(p.Y); }
QString Rgb(Colour c) { return QStringLiteral("%1, %2, %3").arg(c.red).arg(c.green).arg(c.blue); }

const QStringList kColumns = {QStringLiteral("row"),         QStringLiteral("column"),
                              QStringLiteral("longitude °"), QStringLiteral("latitude °"),
                              QStringLiteral("P"),           QStringLiteral("Normal · P"),
                              QStringLiteral("Q"),           QStringLiteral("pixel"),
                              QStringLiteral("texel"),       QStringLiteral("class"),
                              QStringLiteral("CosEye"),      QStringLiteral("Intensity at start"),
                              QStringLiteral("Intensity"),   QStringLiteral("colour written")};

QTableWidgetItem* Cell(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return item;
}

// A colour's cell shows the colour itself beside its numbers.
QTableWidgetItem* ColourCell(Colour c) {
    QTableWidgetItem* item = Cell(Rgb(c));
    const QColor colour(c.red, c.green, c.blue);
    item->setBackground(colour);
    item->setForeground(colour.lightness() > 128 ? Qt::black : Qt::white);
    return item;
}

}  // namespace

TInspectorWindow::TInspectorWindow() : State(new QLabel), Verdict(new QLabel), Writes(new QTableWidget) {
    setWindowTitle(QStringLiteral("Inspector"));
    setWindowFlag(Qt::Tool);
    State->setTextInteractionFlags(Qt::TextSelectableByMouse);
    State->setWordWrap(true);
    Verdict->setWordWrap(true);
    Verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Writes->setColumnCount(int(kColumns.size()));
    Writes->setHorizontalHeaderLabels(kColumns);
    Writes->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(State);
    layout->addWidget(Verdict);
    layout->addWidget(Writes, 1);
    resize(1100, 420);
}

void TInspectorWindow::ShowState(const TDraw3D& v) {
    State->setText(QStringLiteral("<b>The view state of the last pass</b><br>"
                                  "Eye %1 &nbsp; Normal %2 &nbsp; Light %3<br>"
                                  "AxisX %4 &nbsp; AxisY %5 &nbsp; AxisZ %6<br>"
                                  "SX %7 &nbsp; SY %8 &nbsp; OX %9 &nbsp; OY %10<br>"
                                  "PhiStep %11 &nbsp; ThetaStep %12 (radians)")
                       .arg(Vector(v.Eye), Vector(v.Normal), Vector(v.Light), Point(v.AxisX), Point(v.AxisY),
                            Point(v.AxisZ), Number(v.SX), Number(v.SY), Number(v.OX))
                       .arg(Number(v.OY), Number(v.PhiStep), Number(v.ThetaStep)));
}

void TInspectorWindow::ShowVisits(const std::vector<TexelVisit>& visits) {
    Writes->clearContents();
    Writes->setRowCount(int(visits.size()));
    for (int i = 0; i < int(visits.size()); ++i) {
        const TexelVisit& w = visits[std::size_t(i)];
        int column = 0;
        const auto put = [&](QTableWidgetItem* item) { Writes->setItem(i, column++, item); };
        put(Cell(QString::number(w.row)));
        put(Cell(QString::number(w.column)));
        put(Cell(Number(Degrees(w.phi))));
        put(Cell(Number(Degrees(w.theta))));
        put(Cell(Vector(w.point)));
        put(Cell(Number(w.normalDot)));
        put(Cell(Point(w.q)));
        put(Cell(Pixel(w.screen)));
        if (!w.visible) {
            put(Cell(QStringLiteral("faces away: not fetched")));
            continue;
        }
        put(ColourCell(w.texel));
        put(Cell(w.shading.lit ? (w.shading.water ? QStringLiteral("water") : QStringLiteral("land"))
                               : QStringLiteral("land (shadowed: black)")));
        put(Cell(Single(w.shading.cosEye)));
        put(Cell(Single(w.shading.cosLight)));
        put(Cell(Single(w.shading.intensity)));
        put(w.written ? ColourCell(w.colour) : Cell(QStringLiteral("outside the picture")));
    }
    Writes->resizeColumnsToContents();
}

void TInspectorWindow::ShowPixel(const TDraw3D& view, const PixelProbe& probe, bool hole) {
    ShowState(view);
    ShowVisits(probe.writes);
    const QString pixel = Pixel(probe.pixel);
    if (probe.writes.empty())
        Verdict->setText(hole ? QStringLiteral("No texel was written to pixel %1 in the last pass: it is a hole. "
                                               "Its row has written pixels on both sides of it and its column "
                                               "above and below it, but the texels fell on its neighbours.")
                                    .arg(pixel)
                              : QStringLiteral("No texel was written to pixel %1 in the last pass: it lies outside "
                                               "the globe, and shows the background.")
                                    .arg(pixel));
    else
        Verdict->setText(QStringLiteral("%1 written to pixel %2 in the last pass, in sweep order; the last one is "
                                        "what you see.")
                             .arg(probe.writes.size() == 1 ? QStringLiteral("One texel was")
                                                           : QStringLiteral("%1 texels were").arg(probe.writes.size()),
                                  pixel));
    show();
    raise();
}

void TInspectorWindow::ShowTexel(const TDraw3D& view, const TexelProbe& probe) {
    ShowState(view);
    ShowVisits(probe.visits);
    const QString texel = QStringLiteral("Texel (column %1, row %2)").arg(probe.column).arg(probe.row);
    QStringList found;
    for (std::size_t i = 0; i < probe.visits.size(); ++i) {
        const TexelVisit& v = probe.visits[i];
        if (!v.visible)
            found
                << QStringLiteral("faces away from the eye (Normal · P = %1 is not above 0)").arg(Number(v.normalDot));
        else if (!v.written)
            found << QStringLiteral("faces the eye but falls outside the picture, at pixel %1").arg(Pixel(v.screen));
        else if (probe.overwritten[i] == 0)
            found << QStringLiteral("lands on pixel %1 and shows there").arg(Pixel(v.screen));
        else
            found << QStringLiteral("lands on pixel %1, where %2 later texel%3 overwrote it")
                         .arg(Pixel(v.screen))
                         .arg(probe.overwritten[i])
                         .arg(probe.overwritten[i] == 1 ? QString() : QStringLiteral("s"));
    }
    Verdict->setText(found.isEmpty() ? QStringLiteral("%1: the sweep never reached it in the last pass.").arg(texel)
                                     : QStringLiteral("%1 %2.").arg(texel, found.join(QStringLiteral("; then it "))));
    show();
    raise();
}

void TInspectorWindow::ShowMessage(const QString& message) {
    State->clear();
    Writes->clearContents();
    Writes->setRowCount(0);
    Verdict->setText(message);
    show();
    raise();
}

}  // namespace terrella
