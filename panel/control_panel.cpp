#include "panel/control_panel.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <unistd.h>
#include <cstdio>
#include <cstdlib>

#include "numeric/number_text.h"
#include "panel/lessons.h"
#include "panel/live_view.h"
#include "panel/scenes.h"
#include "pictures/picture_folders.h"
#include "pictures/program_dir.h"
#include "pictures/sample_download.h"
#include "render/render_view.h"
#include "view/sun.h"
#include "view/view_size.h"
#include "windows/application.h"
#include "windows/background_window.h"
#include "windows/beside_event_loop.h"
#include "windows/presentation.h"
#include "windows/texture_window.h"
#include "windows/view_window.h"

namespace terrella {

TControl_Panel* Control_Panel = nullptr;

namespace {

// The render pass's view of the desktop: the panel's gauge, the view window, and Qt's
// event loop at every refresh point.
class PanelRenderHost : public RenderHost {
public:
    explicit PanelRenderHost(TGauge& gauge) : gauge_(gauge) {}
    void SetGaugeVisible(bool visible) override { gauge_.setVisible(visible); }
    void SetProgress(int percent) override { gauge_.SetProgress(percent); }
    // In front of the background and texture windows, which the user may have raised to
    // load a picture; the panel stays on top of it.
    void ShowView() override {
        Draw3D->show();
        Draw3D->raise();
        Control_Panel->raise();  // where no window manager keeps it on top by its flag
    }
    void Repaint() override { Draw3D->Image->repaint(); }
    // A "Start" handled here runs a whole nested render; "Exit" ends the process.
    void ProcessMessages() override { QCoreApplication::processEvents(); }

private:
    TGauge& gauge_;
};

std::string Text(const TEdit* edit) { return edit->text().toStdString(); }

// Holds both pictures for the length of one render.
class PicturesHeld {
public:
    PicturesHeld(TImage& texture, TImage& background) : texture_(texture), background_(background) {
        texture_.HoldForRender();
        background_.HoldForRender();
    }
    ~PicturesHeld() {
        texture_.ReleaseAfterRender();
        background_.ReleaseAfterRender();
    }
    PicturesHeld(const PicturesHeld&) = delete;
    PicturesHeld& operator=(const PicturesHeld&) = delete;

private:
    TImage& texture_;
    TImage& background_;
};

}  // namespace

TControl_Panel::TControl_Panel() {
    BuildForm();
    SetTabOrder();
    Connect();
}

void TControl_Panel::Connect() {
    connect(Start_Button, &QPushButton::clicked, this, [this] { RunHandler([this] { Plocha(); }); });
    connect(Exit_Button, &QPushButton::clicked, this, [this] { RunHandler([this] { Exit(); }); });
    for (TEdit* field : {EditX1, EditX2, EditY1})
        connect(field, &TEdit::Exited, this, [this] { RunHandler([this] { SetY2(); }); });
    connect(LoadingButton, &QPushButton::clicked, this, [this] { RunHandler([this] { LoadingOfTexture(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { BackGroundLoading(); }); });
    // The picture windows' "Load…" runs the same loaders as the hidden buttons.
    if (FormOfTexture)
        connect(FormOfTexture, &TPictureWindow::LoadRequested, this,
                [this] { RunHandler([this] { LoadingOfTexture(); }); });
    if (FormOfBackGround) {
        connect(FormOfBackGround, &TPictureWindow::LoadRequested, this,
                [this] { RunHandler([this] { BackGroundLoading(); }); });
        FormOfBackGround->installEventFilter(this);
    }
}

bool TControl_Panel::eventFilter(QObject* watched, QEvent* event) {
    // Closing the main window inside a render or the wait for the samples ends the program
    // at once, as "Exit" there does: the nested event loop would otherwise run on with
    // every window gone.
    if (watched == FormOfBackGround && event->type() == QEvent::Close && InsideNestedLoop()) Exit();
    return QWidget::eventFilter(watched, event);
}

void TControl_Panel::closeEvent(QCloseEvent* event) {
    event->accept();
    RunHandler([this] { Exit(); });
}

void TControl_Panel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::WindowStateChange && (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    QWidget::changeEvent(event);
}

ParameterTexts TControl_Panel::ParameterFields() const {
    ParameterTexts texts;
    for (const Parameter& parameter : kParameters) texts.*parameter.text = Text(ParameterField(parameter));
    return texts;
}

void TControl_Panel::SetParameterFields(const ParameterTexts& texts) {
    for (const Parameter& parameter : kParameters)
        ParameterField(parameter)->setText(QString::fromStdString(texts.*parameter.text));
    SetY2();
}

RenderPictures TControl_Panel::PicturesToRender() {
    // The texture's size is its image control's, which AutoSize keeps equal to the picture's.
    const TImage& texture = *FormOfTexture->Image1;
    return {texture.Bitmap(), texture.width(), texture.height(), FormOfBackGround->Image1->Bitmap(), &renderTables_};
}

void TControl_Panel::ReadParameters() { terrella::ReadParameters(Draw3D->View, ParameterFields()); }

void TControl_Panel::LightFromTheSunNow() {
    const SubsolarPoint sun =
        SunOverhead(Now ? Now() : std::chrono::floor<std::chrono::milliseconds>(std::chrono::system_clock::now()));
    // Hundredths of a degree, as the panel writes Y2: well inside the almanac's own accuracy.
    EditAlfaLight->setText(QString::fromStdString(NumberToText(sun.longitude, 4, 2)));
    EditBetaLight->setText(QString::fromStdString(NumberToText(sun.latitude, 4, 2)));
    Plocha();
}

void TControl_Panel::Plocha() {
    if (waitingForSamples_) {
        // No pictures yet: the render follows once they are loaded.
        startWhenLoaded_ = true;
        return;
    }
    struct Depth {
        int& depth;
        explicit Depth(int& d) : depth(++d) {}
        ~Depth() { --depth; }
    } running(renderDepth_);
    PanelRenderHost host(*Gauge1);
    RenderCounts counts;
    // A picture loaded during the render (a drop, "Load…") waits for its end.
    PicturesHeld held(*FormOfTexture->Image1, *FormOfBackGround->Image1);
    // ReadParameters, then the pass.
    RenderView(Draw3D->View, ParameterFields(), PicturesToRender(), host, counts);
}

void TControl_Panel::Exit() {
    Draw3D->hide();
    if (InsideNestedLoop()) {
        // Inside a render's event handling or the start-up's wait: returning would let the
        // render resume or the start-up go on, so the process ends here.
        std::fflush(nullptr);
        _exit(0);
    }
    QCoreApplication::exit(0);
}

void TControl_Panel::SetY2() {
    const double y2 = ReadWorldWindow(Draw3D->View, Text(EditX1), Text(EditX2), Text(EditY1));
    EditY2->setText(QString::fromStdString(NumberToText(y2, 4, 2)));
}

void TControl_Panel::LoadingOfTexture() {
    if (OpenDialog1->Execute()) FormOfTexture->LoadPictureFile(OpenDialog1->FileName);
}

void TControl_Panel::BackGroundLoading() {
    if (OpenDialog1->Execute()) FormOfBackGround->LoadPictureFile(OpenDialog1->FileName);
}

void TControl_Panel::SetDraw3D() {
    Draw3D = new TViewWindow;
    QAction* sunNow = Draw3D->ContextMenu->addAction(QStringLiteral("Light from the Sun now"));
    connect(sunNow, &QAction::triggered, this, [this] { RunHandler([this] { LightFromTheSunNow(); }); });
    Draw3D->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    Draw3D->Presentation->SetPanel(this);
    Draw3D->resize(kViewWidth, kViewHeight);
    Draw3D->InitPicture(kViewWidth, kViewHeight);
    Draw3D->View.FillPicture(255, 255, 255);
    Draw3D->move(0, 0);
    Draw3D->show();
    LiveView = new TLiveView(*this, *Draw3D);
    ProgramDir = ProgramDirOf(QCoreApplication::applicationFilePath().toStdString());
    // A program that can write its own folder fetches there; an installed one cannot, and
    // fetches into the user's folder. Each picture then comes from the first folder holding it.
    const PictureFolders folders = PictureFoldersOf(ProgramDir);
    // The transfers run beside the event loop, so that the windows stay painted and "Exit"
    // works; the loads below still wait for both.
    show();
    waitingForSamples_ = true;
    SamplesNote->show();
    RunBesideTheEventLoop([fetch = folders.fetch] { DownloadSamples(fetch); });
    SamplesNote->hide();
    waitingForSamples_ = false;
    if (startWhenLoaded_) {
        // After the loads below, which may fail and leave this handler.
        startWhenLoaded_ = false;
        QTimer::singleShot(0, this, [this] { RunHandler([this] { Plocha(); }); });
    }
    const QString conus = QString::fromStdString(FindPicture(folders, "Conus.bmp"));
    const QString earthMap = QString::fromStdString(FindPicture(folders, "EarthMap.bmp"));
    OpenDialog1->InitialDir = conus.left(conus.lastIndexOf(u'/') + 1);  // where the pictures are
    Scenes = new TScenes(*this, *Draw3D, earthMap, conus);
    Lessons = new TLessonWindow(*Scenes, *Draw3D, LessonFolderOf(ProgramDir));
    FormOfBackGround->LoadPictureFile(conus);
    FormOfTexture->LoadPictureFile(earthMap);
}

}  // namespace terrella
