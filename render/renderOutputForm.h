#pragma once

// The plot window: draws the axes and every checked formula of the main window's list through the
// renderer, pans with the left mouse button, zooms with the wheel and offers the plot's commands
// in its popup menu.

#include <QWidget>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boxZoom.h"
#include "imageCanvas.h"
#include "pictureJob.h"
#include "plotLegend.h"
#include "virtualRenderer.h"

class QAction;
class QLineEdit;
class QMenu;
class QPainter;
class QTimer;
class THoverTip;
struct TPageInfo;

/// The plot's scales and grid spacings: what the zoom settings dialog shows and sets.
struct TZoomSettings {
    double scaleX = 0.0;
    double scaleY = 0.0;
    int32_t gridX = 0;
    int32_t gridY = 0;
};

/// A view of the plot that "Zurück" returns to.
struct TViewStep {
    int32_t originX = 0;
    int32_t originY = 0;
    double scaleX = 0.0;
    double scaleY = 0.0;
    int32_t gridX = 0;
    int32_t gridY = 0;
    bool centerOnResize = true;
    int32_t wheelSteps = 0;

    bool operator==(const TViewStep&) const = default;
};

class TrenderOutputForm : public QWidget {
  public:
    /// A window of its own beside the formula window, which it reads.
    TrenderOutputForm();
    ~TrenderOutputForm() override;

    /// The window's background, red 255, green 237, blue 202.
    static constexpr int32_t kWindowColor = 13299455;

    QMenu* PopupMenu1 = nullptr;
    QAction* Gitter1 = nullptr;
    QAction* Reset1 = nullptr;
    QAction* Zurueck1 = nullptr; ///< "Zurück", Alt+Left and Backspace: the view before the last change
    QAction* N1 = nullptr;
    QAction* Ableitungzeigen1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QAction* N2 = nullptr;
    QAction* drucken1 = nullptr;
    QAction* Druckvorschau1 = nullptr;
    QAction* Doublebuffer1 = nullptr;
    QAction* N3 = nullptr;
    QAction* simplezoom1 = nullptr;
    QAction* AlleEinstellungen1 = nullptr;
    QAction* Extremazeigen1 = nullptr;
    QAction* Legende1 = nullptr; ///< "Legende", not checked
    // The picture's extras, after a separator at the end of the menu.
    QAction* N4 = nullptr;
    QAction* Ortskurve1 = nullptr;         ///< "Ortskurve der Extrema", not checked
    QAction* Spruengeauslassen1 = nullptr; ///< "Sprünge auslassen", not checked
    QAction* Bildspeichern1 = nullptr;     ///< "Bild speichern …"

    int32_t dragStartX = 0; ///< mouse position at the last left-button press
    int32_t dragStartY = 0;
    int32_t wheelSteps = 0;  ///< net wheel steps out since creation or the zoom settings dialog
    int32_t dragOriginX = 0; ///< the renderer's origin at the last left-button press
    int32_t dragOriginY = 0;
    TCanvas* boundCanvas = nullptr; ///< the canvas the renderer's callbacks draw on
    std::unique_ptr<TBitmap> backBuffer;
    bool centerOnResize = true; ///< resizing puts the origin at the centre, until the user pans
    std::unique_ptr<TVirtualRenderer> renderer;
    /// How long a repaint waits for its picture before it shows the last complete one and lets the
    /// picture come when it is done; tests that read pixels at once wait without limit.
    std::chrono::milliseconds pictureWait{20};
    /// How long the tooltip's question waits for its answer before the window goes on and shows the
    /// answer when it comes; tests that read the tooltip at once wait without limit.
    std::chrono::milliseconds hoverWait{20};

    /// The window's own drawing surface, shown on every paint.
    TCanvas& WindowCanvas() { return windowSurface_.Canvas(); }

    void SetPenColor(int32_t color);
    void BindCanvas(TCanvas& canvas);
    /// Axes, grid and all checked formulas, drawn on canvas with the renderer's current viewport.
    void RenderPicture(TCanvas& canvas);
    /// Paints the window at once.
    void PaintPlot();
    /// Stops the picture being drawn away from the window, and the tooltip's answer being worked out,
    /// and waits for their threads; true when it dropped a picture that was not shown yet.
    bool StopPicture();
    /// Stops the tooltip's answer being worked out and waits for its thread: the answer reads the
    /// formulas' terms and the variables' records, so whatever changes or frees them calls this
    /// first. A picture being drawn has a snapshot of its own and goes on.
    void StopTooltip();
    /// The parameters moved (a slider, its animation): change sets the variables' records and the
    /// window shows their picture. While a picture is being drawn, the change waits for it to be
    /// shown, and a later change takes the place of one that waits: pictures come one after the
    /// other, each of the latest values, and none is queued. StopPicture makes a waiting change.
    void FollowParameters(std::function<void()> change);
    /// A picture is being drawn away from the window.
    bool PictureRunning() const { return picture_ != nullptr; }
    /// The fraction of the curves of the picture being drawn that it has begun, from 0 to 1.
    double PictureProgress() const { return picture_ ? picture_->Progress() : 0.0; }
    /// A page or a saved picture is being drawn from the window's formulas.
    bool DrawingPage() const { return drawingPage_; }
    /// While one lives, a page or a saved picture is drawn from the window's formulas and the
    /// variables' records, and the window's paints draw no picture of their own; the picture that
    /// was stopped or put off for it is drawn afterwards.
    class TPictureHold {
      public:
        explicit TPictureHold(TrenderOutputForm& window);
        TPictureHold(const TPictureHold&) = delete;
        TPictureHold& operator=(const TPictureHold&) = delete;
        ~TPictureHold();

      private:
        TrenderOutputForm& window_;
    };
    /// The checked entries of the formula window in drawing order, each with its derivative when
    /// derivatives are shown.
    std::vector<TPlottedEntry> PlottedEntries() const;
    /// What the picture of the current view is drawn from, with density device pixels per logical
    /// pixel.
    TPictureRequest PictureRequest(int density);
    /// The screen's device pixels per logical pixel, rounded to a whole number, at most
    /// kLargestScreenDensity: the density of the window's picture.
    int Density() const;
    TZoomSettings ZoomSettings() const;
    /// Takes new scales and grid spacings; the plot shows them from its next paint on.
    void SetZoomSettings(const TZoomSettings& zoom);
    /// The plot on a printer page or a preview page, with a frame and a header line; the renderer's
    /// settings are the window's again afterwards. It is the print preview's page drawer.
    void RenderPage(TCanvas& canvas, TPageInfo& info, long double scale, int32_t page);

    void FormCreate();
    void FormPaint();
    void FormResize();
    /// The left button pans, with Ctrl it marks a box to zoom to, as the middle button does.
    void FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x, int32_t y);
    /// Releasing the button that marks a box zooms to it.
    void FormMouseUp(Qt::MouseButton button);
    void FormMouseMove(Qt::MouseButtons buttons, int32_t x, int32_t y);
    /// Zooms one step, or does nothing where the view has reached its limits.
    void FormMouseWheel(int wheelDelta, Qt::KeyboardModifiers modifiers, QPoint mouse);
    void Reset1Click();
    void Zurueck1Click();
    void Legende1Click();
    /// Makes the box marked in client pixels fill the window; a box too small to zoom to changes
    /// nothing.
    void ZoomToBox(const TMarkedBox& box);
    /// The legend's rows for the checked formulas.
    std::vector<TLegendRow> LegendRows() const;
    /// The corner the window shows the legend in: the other one while the mouse is over it.
    TLegendCorner LegendCorner() const { return legendCorner_; }
    void Extremazeigen1Click(QAction* sender);
    void drucken1Click();
    void Druckvorschau1Click();
    void Doublebuffer1Click();
    void AlleEinstellungen1Click();
    void Ortskurve1Click();
    void Spruengeauslassen1Click();
    void Bildspeichern1Click();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    /// The menu items of the picture's extras and the tooltip that names what lies under the mouse.
    void CreatePictureExtras();
    /// One wheel step's zoom of the renderer's view; raises the renderer's errors.
    void Zoom(double factor, bool zoomOut, Qt::KeyboardModifiers modifiers, QPoint mouse);
    /// Starts the picture of the current view and shows it when it is done within pictureWait.
    void StartPicture();
    /// Starts the picture of the current view; the timer shows it when it is done.
    void LaunchPicture();
    /// The view moved with the mouse or the wheel: the window shows its last picture moved with it
    /// at once, and the picture of the latest view follows.
    void FollowView();
    /// The last complete picture, exact where it is of the current view and moved and scaled to it
    /// as a preview where it is not.
    void DrawShownPicture(QPainter& painter);
    /// Shows the finished picture, or its error once.
    void FinishPicture();
    void ShowPictureError(const std::exception& error);
    /// Makes the change that waits for the picture, if there is one; true when it did.
    bool ApplyParameterChange();
    void PictureTick();
    /// The view as "Zurück" keeps it.
    TViewStep CurrentViewStep() const;
    /// Keeps view as the one "Zurück" returns to next.
    void RememberView(const TViewStep& view);
    /// The legend moves to the other corner when the mouse comes onto it, so that it never covers
    /// the curves the mouse asks about.
    void KeepLegendFromMouse(int32_t x, int32_t y);
    /// What the next picture is drawn from: the last picture's snapshot with the variables of the
    /// moment where the plotted records are the same and no picture draws from it, else a new one.
    std::shared_ptr<TPictureSnapshot> Snapshot();
    /// The font of the window's picture, in logical pixels.
    QFont PictureFont();
    /// The legend over the window's picture, and its text as the window's accessible description.
    void DrawWindowLegend(QPainter& painter);

    TBitmap windowSurface_;       ///< the last complete picture, in device pixels
    TRendererSettings shownView_; ///< the view of windowSurface_'s picture
    int shownDensity_ = 1;        ///< the device pixels per logical pixel of windowSurface_'s picture
    int wheelAngle_ = 0;          ///< wheel rotation not yet taken as a step, in eighths of a degree
    std::string lastPaintError_;  ///< the message of the last picture if it failed
    THoverTip* hoverTip_ = nullptr;
    /// The last picture's snapshot, shared with its job while the picture is drawn.
    std::shared_ptr<TPictureSnapshot> snapshot_;
    std::unique_ptr<TPictureJob> picture_; ///< the picture being drawn, until it is shown
    QTimer* pictureTimer_ = nullptr;       ///< looks after the picture being drawn
    bool showOnly_ = false;                ///< the next paint shows the surface without a new picture
    bool drawingPage_ = false;             ///< a page or a saved picture is being drawn
    bool pictureWanted_ = false;           ///< a new picture waits until the page is drawn
    bool viewMoved_ = false; ///< the view moved while picture_ was drawn: the latest view's comes next
    std::vector<TViewStep> viewHistory_;  ///< the views "Zurück" steps back through, the latest last
    TViewStep pressedView_;               ///< the view at the last left-button press
    bool panRemembered_ = true;           ///< the view of the press is kept for "Zurück" once the drag pans
    std::optional<TMarkedBox> markedBox_; ///< the box being marked with Ctrl+left or the middle button
    Qt::MouseButton boxButton_ = Qt::NoButton;
    TLegendCorner legendCorner_ = TLegendCorner::TopRight;
    std::vector<TLegendRow> legendRows_;    ///< as the last paint showed them
    std::function<void()> parameterChange_; ///< waits for picture_ to be shown (FollowParameters)
    bool newPictureShown_ = false;          ///< the next paint shows a picture not shown before
    std::chrono::steady_clock::time_point shownPictureBegun_; ///< when windowSurface_'s picture was begun
};

extern TrenderOutputForm* renderOutputForm;
