#pragma once
// TGauge: the render's progress, a blue bar growing from the left on silver with its whole
// percentage centred on it ("37%").
#include <QWidget>

namespace terrella {

class TGauge : public QWidget {
public:
    explicit TGauge(QWidget* parent);

    int MinValue = 0;
    int MaxValue = 100;

    int Progress() const { return progress_; }
    // Clamps to MinValue..MaxValue, then redraws at once, but only when the whole
    // percentage shown changes.
    void SetProgress(int value);
    // The whole percentage of MinValue..MaxValue that Progress has reached.
    int PercentDone() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int progress_ = 0;
};

}  // namespace terrella
