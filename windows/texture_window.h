#pragma once
// The texture window: holds the texture picture. Its Image1 takes the size of every
// picture loaded into it, and the render pass takes the texture's size from Image1.
//
// Its context menu shows the texture at "Actual size" (Image1, the top-left part; the
// default) or "Fit to window": the whole texture scaled into the window, under a grid of
// longitudes and latitudes every 30°, where Ctrl+click picks the texel under the pointer.
#include <QAction>

#include "windows/picture_window.h"

namespace terrella {

class TTextureFit;

class TFormOfTexture : public TPictureWindow {
    Q_OBJECT
public:
    TFormOfTexture();

    QAction* ActualSizeAction;  // "Actual size", checked by default
    QAction* FitAction;         // "Fit to window"
    TTextureFit* Fit;           // the whole texture, shown instead of Image1 when fitted

signals:
    // Ctrl+click on the fitted texture: the texel under the pointer.
    void TexelPicked(int column, int row);

protected:
    void resizeEvent(QResizeEvent* event) override;
};

// The texture scaled whole into its rectangle, keeping its proportions, with the grid.
class TTextureFit : public QWidget {
public:
    TTextureFit(QWidget* parent, const TImage& texture);
    // Where the texture is drawn, in this widget's pixels.
    QRectF Drawn() const;
    // The texel under a point of this widget, or false outside the texture.
    bool TexelAt(QPointF point, int& column, int& row) const;
    std::function<void(int column, int row)> Picked;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    const TImage& texture_;
};

extern TFormOfTexture* FormOfTexture;

}  // namespace terrella
