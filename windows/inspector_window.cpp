/*
 * Shows one inspection result at a time as a state line, a verdict and a table of texel visits.
 * Each Show call replaces what the previous one left, then has the window placed if needed and
 * shown. A table cell carries two texts, the full digits as its own text and a readable form under
 * an extra role; drawing and column widths pick between them by the checkbox, while copying takes
 * the full one. A journey has no table rows, so it is kept in journey_ and its text is rebuilt
 * when the checkbox changes.
 */
#include "windows/inspector_window.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include <algorithm>

#include "render/inspection_text.h"

namespace terrella {
namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// Where a cell keeps its readable form; its text keeps every digit.
constexpr int kReadableRole = Qt::UserRole + 1;

// A tooltip that wraps, and says what the column's number is.
QString Meaning(int column) {
    // The paragraph tag makes Qt treat the tooltip as rich text, which is what wraps it; escaping
    // keeps a "<" in the meaning from being read as markup.
    return QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(kInspectorColumns[column].meaning).toHtmlEscaped());
}

QTableWidgetItem* Cell(const std::string& all, const std::string& readable, int column) {
    auto* item = new QTableWidgetItem(Text(all));
    // Without the editable flag a double click cannot change a number that is copied later.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setData(kReadableRole, Text(readable));
    item->setToolTip(QStringLiteral("<p><b>%1</b></p>%2").arg(Text(all).toHtmlEscaped(), Meaning(column)));
    return item;
}

// A colour's cell shows the colour itself beside its numbers.
void Paint(QTableWidgetItem* item, Colour c) {
    const QColor colour(c.red, c.green, c.blue);
    item->setBackground(colour);
    // Lightness runs from 0 to 255, midway between the strongest and weakest channel: 200, 200,
    // 200 gives about 200 and black text, 40, 60, 20 gives about 40 and white text.
    item->setForeground(colour.lightness() > 128 ? Qt::black : Qt::white);
}

// Draws a cell's readable form unless every digit is asked for; the model keeps every digit,
// so what is selected and copied has them all.
class ReadableDelegate : public QStyledItemDelegate {
public:
    // The table is the parent and deletes the delegate, because setItemDelegate takes no
    // ownership. Writes must therefore exist before this runs.
    explicit ReadableDelegate(const TInspectorWindow& window) : QStyledItemDelegate(window.Writes), window_(window) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        // The base call fills the text from the model with every digit, so the replacement has to
        // come after it.
        option->text = window_.ShownText(index.row(), index.column());
    }

private:
    const TInspectorWindow& window_;
};

// A vector's or a point's components stay on one line; the state breaks between entries only.
QString StateHtml(const TDraw3D& view) {
    QString html = QStringLiteral("<b>%1</b>").arg(Text(kStateTitle));
    for (const StateLine& line : StateLines(view)) {
        QStringList entries;
        for (const StateEntry& entry : line.entries)
            entries << QStringLiteral("<span style=\"white-space:nowrap\">%1 %2</span>")
                           .arg(Text(entry.name), Text(entry.value));
        html += QStringLiteral("<br>") + entries.join(QStringLiteral(" &nbsp; ")) + Text(line.note);
    }
    return html;
}

// The window's frame as the window manager drew it last; a title bar's worth before that.
QMargins FrameOf(const QWidget& window) {
    if (window.isVisible()) {
        const QRect outer = window.frameGeometry(), inner = window.geometry();
        // Margins go left, top, right, bottom. An outer left edge at 100 and an inner one at 104
        // give a left margin of 4.
        return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                outer.bottom() - inner.bottom()};
    }
    return {4, 30, 4, 4};
}

}  // namespace

TInspectorWindow::TInspectorWindow()
    : State(new QLabel), Verdict(new QLabel), Writes(new QTableWidget), AllDigits(new QCheckBox) {
    setWindowTitle(QStringLiteral("Inspector"));
    setWindowFlag(Qt::Tool);
    State->setTextFormat(Qt::RichText);
    State->setTextInteractionFlags(Qt::TextSelectableByMouse);
    State->setWordWrap(true);
    Verdict->setWordWrap(true);
    Verdict->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Writes->setColumnCount(int(std::size(kInspectorColumns)));
    for (int column = 0; column < Writes->columnCount(); ++column) {
        auto* header = new QTableWidgetItem(QString::fromUtf8(kInspectorColumns[column].caption));
        header->setToolTip(Meaning(column));
        Writes->setHorizontalHeaderItem(column, header);
    }
    // Long captions wrap onto a second line rather than widen their columns.
    Writes->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter | Qt::Alignment(Qt::TextWordWrap));
    Writes->horizontalHeader()->setMinimumHeight(2 * fontMetrics().height() + 8);
    Writes->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    Writes->setItemDelegate(new ReadableDelegate(*this));
    AllDigits->setText(QStringLiteral("All digits"));
    AllDigits->setToolTip(QStringLiteral("Every digit the pass stored; off: %1 significant digits. "
                                         "Ctrl+C and \"Copy\" always take every digit.")
                              .arg(kReadableDigits));
    // Cells hold both forms already, so the table needs only new widths and a repaint. Journey
    // text is plain label text and has to be written again, but only while a journey is on show.
    connect(AllDigits, &QCheckBox::toggled, this, [this] {
        if (journey_) ShowJourneyText();
        FitColumns();
        Writes->viewport()->update();
    });
    auto* copy = new QPushButton(QStringLiteral("Copy"));
    copy->setToolTip(QStringLiteral("The selected cells, or the whole table, with every digit (Ctrl+C)"));
    connect(copy, &QPushButton::clicked, this, [this] { QApplication::clipboard()->setText(SelectedText()); });
    auto* copyKeys = new QShortcut(QKeySequence::Copy, Writes);
    // The shortcut acts only while the table has the focus, which leaves Ctrl+C to the labels when
    // text is selected there. It also comes before the table's own copy key, which would take just
    // the current cell.
    copyKeys->setContext(Qt::WidgetShortcut);
    connect(copyKeys, &QShortcut::activated, this, [this] { QApplication::clipboard()->setText(SelectedText()); });
    auto* closeButton = new QPushButton(QStringLiteral("Close"));
    closeButton->setToolTip(QStringLiteral("Esc"));
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AllDigits);
    buttons->addWidget(copy);
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(State);
    layout->addWidget(Verdict);
    layout->addWidget(Writes, 1);
    // The widgets were created without a parent; joining a layout installed on this window makes
    // them its children, so Qt deletes them with it.
    layout->addLayout(buttons);
    resize(1000, 360);
}

void TInspectorWindow::keyPressEvent(QKeyEvent* event) {
    // A plain QWidget does not close on Esc as a dialog does. Esc with a modifier, like other
    // keys, goes on to the base class.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TInspectorWindow::ShowState(const TDraw3D& view) { State->setText(StateHtml(view)); }

void TInspectorWindow::ShowVisits(const std::vector<TexelVisit>& visits) {
    Writes->clearContents();
    // The rows must exist before setItem, which ignores a position outside the table. An empty
    // list leaves no rows.
    Writes->setRowCount(int(visits.size()));
    for (int i = 0; i < int(visits.size()); ++i) {
        const TexelVisit& w = visits[std::size_t(i)];
        // Both lists are indexed by the same column, so VisitCells must give equally many cells
        // for either form, and no more than kInspectorColumns has entries.
        const std::vector<std::string> all = VisitCells(w, Digits::All);
        const std::vector<std::string> readable = VisitCells(w, Digits::Readable);
        for (int column = 0; column < int(all.size()); ++column) {
            QTableWidgetItem* item = Cell(all[std::size_t(column)], readable[std::size_t(column)], column);
            if (w.visible && column == kTexelColourColumn) Paint(item, w.texel);
            // The written colour is painted only if the visit did write; otherwise the cell keeps
            // the table's usual colours.
            if (w.visible && w.written && column == kColourWrittenColumn) Paint(item, w.colour);
            Writes->setItem(i, column, item);
        }
    }
    FitColumns();
}

void TInspectorWindow::FitColumns() {
    // The cells as shown set the widths; a caption needs only its longest word.
    const QFontMetrics cells = Writes->fontMetrics(), captions = Writes->horizontalHeader()->fontMetrics();
    for (int column = 0; column < Writes->columnCount(); ++column) {
        int widest = 0;
        // A caption such as "Intensity at start" wraps at its spaces, so only "Intensity" counts
        // towards the width.
        for (const QString& word : Writes->horizontalHeaderItem(column)->text().split(u' '))
            widest = std::max(widest, captions.horizontalAdvance(word));
        for (int row = 0; row < Writes->rowCount(); ++row)
            widest = std::max(widest, cells.horizontalAdvance(ShownText(row, column)));
        Writes->setColumnWidth(column, widest + 10);
    }
    // The window grows to hold the whole table, as far as its screen allows.
    int table = Writes->verticalHeader()->width() + 2 * Writes->frameWidth() + 4;
    for (int column = 0; column < Writes->columnCount(); ++column) table += Writes->columnWidth(column);
    const int needed = table + layout()->contentsMargins().left() + layout()->contentsMargins().right();
    // The window is never narrowed here: a table that already fits leaves its size alone.
    if (needed <= width() || !screen()) return;
    const QRect screenArea = screen()->availableGeometry();
    const int room = screenArea.right() + 1 - FrameOf(*this).right() - (isVisible() ? x() : pos().x());
    // With a width of 1000 and 1300 needed, a room of 1200 gives 1200; a room of 900 keeps 1000,
    // since max stops the window from shrinking.
    resize(std::min(needed, std::max(width(), room)), height());
}

// Both the delegate and FitColumns read this, so the measured text is the drawn text. A position
// without an item gives an empty string.
QString TInspectorWindow::ShownText(int row, int column) const {
    const QTableWidgetItem* item = Writes->item(row, column);
    if (!item) return {};
    return AllDigits->isChecked() ? item->text() : item->data(kReadableRole).toString();
}

// With nothing selected the whole table is taken under a line of captions, even if it has no rows.
// With a selection there are no captions, rows without a selected cell are dropped, and unselected
// cells leave no gap: columns 1 and 3 come out side by side with one tab.
QString TInspectorWindow::SelectedText() const {
    const QList<QTableWidgetItem*> selected = Writes->selectedItems();
    QStringList lines;
    if (selected.isEmpty()) {
        QStringList captions;
        for (const InspectorColumn& column : kInspectorColumns) captions << QString::fromUtf8(column.caption);
        lines << captions.join(u'\t');
    }
    for (int row = 0; row < Writes->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < Writes->columnCount(); ++column) {
            const QTableWidgetItem* item = Writes->item(row, column);
            if (item && (selected.isEmpty() || item->isSelected())) cells << item->text();
        }
        if (!cells.isEmpty()) lines << cells.join(u'\t');
    }
    return lines.join(u'\n');
}

void TInspectorWindow::PlaceBeside(const QWidget& view) {
    const QScreen* where = view.screen();
    if (!where) return;
    const QRect screenArea = where->availableGeometry();
    const QRect taken = view.frameGeometry();
    const QMargins frame = FrameOf(*this);
    // The least that shows the state, the verdict and a few rows of the table.
    constexpr int kWidest = 1400, kTallest = 560, kNarrowest = 640, kLowest = 330;
    const int frameWidth = frame.left() + frame.right(), frameHeight = frame.top() + frame.bottom();
    // QRect::right() is the last pixel inside, hence the + 1. On a screen ending at 1919, a view
    // ending at 1029 leaves a strip from 1030 that is 890 wide, enough for 640 plus a frame of 8.
    const QRect right(taken.right() + 1, screenArea.top(), screenArea.right() - taken.right(), screenArea.height());
    QRect room(screenArea.left(), taken.bottom() + 1, screenArea.width(), screenArea.bottom() - taken.bottom());
    if (right.width() >= kNarrowest + frameWidth)
        room = right;
    else if (room.height() < kLowest + frameHeight)  // a low screen: over the view's lower edge
        room.setTop(std::max(screenArea.top(), screenArea.bottom() + 1 - kLowest - frameHeight));
    // resize() sets the size inside the frame while move() places the frame's corner, so the frame
    // is taken off here and not there.
    resize(std::min(kWidest, room.width() - frameWidth), std::min(kTallest, room.height() - frameHeight));
    move(room.topLeft());
    // Reached only after a real placement; if the view had no screen, the next Present tries
    // again.
    placed_ = true;
}

void TInspectorWindow::Present() {
    // Placing happens once, so a position the user chose later survives the next probe.
    if (!placed_ && parentWidget()) PlaceBeside(*parentWidget()->window());
    show();
}

void TInspectorWindow::ShowPixel(const TDraw3D& view, const PixelProbe& probe, bool hole) {
    // Forgetting the journey first matters: a later toggle of the checkbox would otherwise write
    // its text over this verdict.
    journey_.reset();
    ShowState(view);
    ShowVisits(probe.writes);
    Verdict->setText(Text(PixelVerdict(probe, hole)));
    Present();
}

void TInspectorWindow::ShowTexel(const TDraw3D& view, const TexelProbe& probe) {
    journey_.reset();
    ShowState(view);
    ShowVisits(probe.visits);
    Verdict->setText(Text(TexelVerdict(probe)));
    Present();
}

void TInspectorWindow::ShowMessage(const QString& message) {
    journey_.reset();
    State->clear();
    Writes->clearContents();
    Writes->setRowCount(0);
    Verdict->setText(message);
    Present();
}

void TInspectorWindow::ShowJourney(const TDraw3D& view, const PixelJourney& journey) {
    // ShowJourneyText reads this member, so it is set before that call; it also serves later
    // toggles, after the caller has returned.
    journey_ = journey;
    ShowState(view);
    Writes->clearContents();
    Writes->setRowCount(0);
    ShowJourneyText();
    Present();
}

// Requires journey_ to hold a value; the checkbox handler tests for it and ShowJourney sets it.
// Each step becomes one "step: value" line under the title.
void TInspectorWindow::ShowJourneyText() {
    QString text = Text(kJourneyTitle);
    for (const JourneyLine& line : JourneyLines(*journey_, AllDigits->isChecked() ? Digits::All : Digits::Readable))
        text += QStringLiteral("\n%1: %2").arg(Text(line.step), Text(line.value));
    Verdict->setText(text);
}

}  // namespace terrella
