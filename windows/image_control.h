#pragma once
// TImage: the image control. It holds a picture (its own, or one that lives elsewhere,
// as the view picture lives in TDraw3D) and shows its top-left part unscaled.
#include <QPointF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "pictures/picture_rules.h"
#include "view/picture.h"

namespace terrella {

class TImage : public QWidget {
    Q_OBJECT
public:
    // With `shown`, the control shows that picture instead of one of its own.
    explicit TImage(QWidget* parent, Picture* shown = nullptr);

    Picture& Bitmap() { return *shown_; }
    const Picture& Bitmap() const { return *shown_; }

    // The picture shown enlarged by this whole number, each pixel a block of its own colour
    // (presentation mode); the picture's pixel (x, y) covers Scale·x to Scale·x + Scale - 1.
    int Scale = 1;
    // A position on the control in the picture's own pixel coordinates.
    QPointF PicturePoint(QPointF at) const { return at / Scale; }

    // When on, the control takes the size of every picture of at least 1 x 1 loaded into it.
    bool AutoSize = false;
    // What a loaded picture must be to be taken (a background, a texture), asked at each load.
    std::function<PictureUse()> Use = [] { return kAnyPicture; };

    // The picture loader: on success replaces the picture, resizes the control when
    // AutoSize is on and repaints; on an error raises it and keeps the old picture. While
    // the picture is held for a render, the load waits for the render's end.
    void LoadFromFile(const QString& fileName);
    // The file the picture shown was loaded from; empty for a picture made in memory.
    const QString& FileName() const { return fileName_; }

    // A render reads the picture from HoldForRender until ReleaseAfterRender (nested renders
    // hold it again). The last release runs the loads asked for meanwhile, in order; their
    // errors go to the default handler.
    void HoldForRender() { ++holds_; }
    void ReleaseAfterRender();

signals:
    // A picture file was loaded into the control (another view of it, the inspector follow).
    void PictureLoaded();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Picture own_;
    Picture* shown_;
    int holds_ = 0;
    QStringList waitingLoads_;
    QString fileName_;
};

}  // namespace terrella
