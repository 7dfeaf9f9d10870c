#pragma once
// The control panel: the parameters of a render as text, "Start" and "Exit", the progress
// gauge, the two hidden loader buttons and their open dialog. It stays on top.
#include <QLabel>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

#include "panel/gauge.h"
#include "panel/number_edit.h"
#include "panel/open_dialog.h"
#include "render/render_view.h"
#include "render/sweep_tables.h"
#include "view/parameter_table.h"
#include "view/parameters.h"
#include "view/sun.h"

namespace terrella {

class TLiveView;
class TScenes;
class TLessonWindow;

class TControl_Panel : public QWidget {
public:
    TControl_Panel();

    // Components, in the order of the form.
    TGauge* Gauge1;
    QPushButton* Start_Button;
    QLabel* StaticText10;
    QLabel* StaticText14;
    QLabel* StaticText15;
    QLabel* StaticText16;
    TEdit* EditX1;
    TEdit* EditX2;
    TEdit* EditY1;
    TEdit* EditY2;
    QPushButton* Exit_Button;
    QLabel* StaticText5;
    QLabel* StaticText6;
    TEdit* EditAlfaView;
    TEdit* EditBetaView;
    QLabel* StaticText7;
    QLabel* StaticText8;
    QLabel* StaticText9;
    TEdit* EditAlfaLight;
    TEdit* EditBetaLight;
    QLabel* StaticText19;
    TEdit* EditSegm;
    QLabel* StaticText24;
    TEdit* EditD;
    QPushButton* LoadingButton;
    QPushButton* Button1;
    // Shown while the sample pictures are being fetched at start.
    QLabel* SamplesNote;
    std::unique_ptr<TOpenDialog> OpenDialog1;
    // Turning the globe, moving the light and zooming with the hand in the view window;
    // made with the view window by SetDraw3D.
    TLiveView* LiveView = nullptr;
    // Opening, saving and resetting scenes; made with the view window by SetDraw3D.
    TScenes* Scenes = nullptr;
    TLessonWindow* Lessons = nullptr;  // the lesson window, "Lessons…" in the view's menu

    // Event handlers. Each raises its errors; the connections hand them to the default
    // handler.
    void Plocha();             // "Start": the render pass
    void Exit();               // "Exit": hides the view and ends the program with status 0
    void SetY2();              // the focus left EditX1, EditX2 or EditY1
    void LoadingOfTexture();   // "Texture Loading"
    void SetDraw3D();          // creation handler: the view window and the sample pictures
    void BackGroundLoading();  // "BackGround Loading"
    // "Light from the Sun now" (the view's context menu): the light fields get the point
    // where the Sun stands overhead at Now(), written as the panel writes numbers, and the
    // view is rendered as "Start" renders it.
    void LightFromTheSunNow();

    // The moment "Light from the Sun now" uses: the system clock unless a test sets another.
    std::function<UtcTime()> Now;

    // The panel's fields into Draw3D's view state, at the start of every render.
    void ReadParameters();
    // The parameter fields' texts, as ReadParameters reads them.
    ParameterTexts ParameterFields() const;
    // The parameter fields set to `texts`, and the upper limit derived from them (SetY2).
    void SetParameterFields(const ParameterTexts& texts);
    // The edit field of a parameter of the table (view/parameter_table.h).
    TEdit* ParameterField(const Parameter& parameter) const { return parameterFields_[IndexOf(parameter)]; }

    // What a render draws from ("Start" and the live frames): the texture and background
    // windows' pictures, and the angles' tables of the last render, kept for the next one.
    RenderPictures PicturesToRender();

    // A render is running (and waiting events are being handled inside it).
    bool Rendering() const { return renderDepth_ > 0; }
    // Events are being handled inside a handler: a render, or the start-up's wait for the
    // sample pictures.
    bool InsideNestedLoop() const { return Rendering() || waitingForSamples_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The panel's close box (or Alt+F4) ends the program as "Exit" does: a program without
    // its panel could no longer be steered nor ended.
    void closeEvent(QCloseEvent* event) override;
    // Its size is fixed: a window manager's "maximise" (a double click on the title, a key)
    // is undone.
    void changeEvent(QEvent* event) override;

private:
    void BuildForm();
    TEdit* NewParameterField(const Parameter& parameter, int left, int top, int width);
    void SetTabOrder();
    void Connect();
    int renderDepth_ = 0;
    bool waitingForSamples_ = false;
    bool startWhenLoaded_ = false;  // "Start" was pressed while the samples were fetched
    SweepTablesCache renderTables_;
    std::array<TEdit*, kParameterCount> parameterFields_{};
};

extern TControl_Panel* Control_Panel;

}  // namespace terrella
