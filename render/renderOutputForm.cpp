#include "renderOutputForm.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "colors.h"
#include "errorDisplay.h"
#include "hoverTip.h"
#include "inputForm.h"
#include "optionsFrm.h"
#include "paintLog.h"
#include "pictureSnapshot.h"
#include "pixelArithmetic.h"
#include "printPreviewFrm.h"
#include "printerCanvas.h"
#include "viewLimits.h"
#include "viewPreview.h"
#include "windowLayout.h"

TrenderOutputForm* renderOutputForm = nullptr;

namespace {

/// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

/// "Zurück" goes back through at most this many views; older ones are forgotten.
constexpr std::size_t kMostViewSteps = 1000;

/// A picture that takes longer shows its progress along the window's bottom edge.
constexpr std::chrono::milliseconds kProgressDelay{300};
constexpr int kProgressHeight = 3;
/// How often a picture being drawn is looked after.
constexpr std::chrono::milliseconds kPictureTick{15};

QAction* AddMenuItem(QMenu* menu, const QString& caption, bool checkable = false, bool checked = false) {
    QAction* item = menu->addAction(caption);
    item->setCheckable(checkable);
    item->setChecked(checked);
    return item;
}

/// The world position of a pixel, or nothing where the view has none: with a scale of 0 or one
/// too small, or an origin at the end of the 32-bit range. The window's own controls never make
/// such a view.
std::optional<TWorldPoint> WorldPositionOf(const TVirtualRenderer& renderer, int32_t x, int32_t y) {
    try {
        return renderer.PixelToWorld(x, y);
    } catch (const EKorvexError&) {
        return std::nullopt;
    }
}

} // namespace

TrenderOutputForm::TrenderOutputForm() : QWidget(nullptr, Qt::Window) {
    setWindowTitle(QStringLiteral("Renderoutput"));
    setMaximumSize(kLargestPlotSide, kLargestPlotSide);
    PlaceToolWindow(this, 286, 143, 622, 481);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);

    PopupMenu1 = new QMenu(this);
    Reset1 = AddMenuItem(PopupMenu1, QStringLiteral("Reset"));
    Zurueck1 = AddMenuItem(PopupMenu1, QStringLiteral("Zurück"));
    Zurueck1->setShortcuts({QKeySequence(Qt::ALT | Qt::Key_Left), QKeySequence(Qt::Key_Backspace)});
    Zurueck1->setShortcutContext(Qt::WindowShortcut);
    Zurueck1->setEnabled(false);
    addAction(Zurueck1);
    N1 = PopupMenu1->addSeparator();
    Gitter1 = AddMenuItem(PopupMenu1, QStringLiteral("Gitter"), true, false);
    Ableitungzeigen1 = AddMenuItem(PopupMenu1, QStringLiteral("Ableitung zeigen"), true, false);
    Extremazeigen1 = AddMenuItem(PopupMenu1, QStringLiteral("Extrema zeigen"), true, true);
    Legende1 = AddMenuItem(PopupMenu1, QStringLiteral("Legende"), true, false);
    N2 = PopupMenu1->addSeparator();
    drucken1 = AddMenuItem(PopupMenu1, QStringLiteral("drucken"));
    Druckvorschau1 = AddMenuItem(PopupMenu1, QStringLiteral("Druckvorschau"));
    N3 = PopupMenu1->addSeparator();
    Doublebuffer1 = AddMenuItem(PopupMenu1, QStringLiteral("Doublebuffer"), true, true);
    simplezoom1 = AddMenuItem(PopupMenu1, QStringLiteral("simple zoom"), true, false);
    AlleEinstellungen1 = AddMenuItem(PopupMenu1, QStringLiteral("Zoomeinstellungen"));

    // A tiny edit field outside the visible area: the window's only focusable control.
    Edit1 = new QLineEdit(this);
    Edit1->setGeometry(-13, 6, 9, 9);
    Edit1->setFrame(false);
    // The edit field would take Backspace for itself; in the plot it steps back through the views.
    Edit1->installEventFilter(this);

    ConnectHandler(Reset1, &QAction::triggered, this, &TrenderOutputForm::Reset1Click);
    ConnectHandler(Zurueck1, &QAction::triggered, this, &TrenderOutputForm::Zurueck1Click);
    ConnectHandler(Legende1, &QAction::triggered, this, &TrenderOutputForm::Legende1Click);
    for (QAction* item : {Gitter1, Ableitungzeigen1, Extremazeigen1})
        connect(item, &QAction::triggered, this,
                [this, item] { RunHandler([&] { Extremazeigen1Click(item); }); });
    ConnectHandler(drucken1, &QAction::triggered, this, &TrenderOutputForm::drucken1Click);
    ConnectHandler(Druckvorschau1, &QAction::triggered, this, &TrenderOutputForm::Druckvorschau1Click);
    ConnectHandler(Doublebuffer1, &QAction::triggered, this, &TrenderOutputForm::Doublebuffer1Click);
    ConnectHandler(AlleEinstellungen1, &QAction::triggered, this,
                   &TrenderOutputForm::AlleEinstellungen1Click);
    CreatePictureExtras();
    pictureTimer_ = new QTimer(this);
    pictureTimer_->setInterval(kPictureTick);
    ConnectHandler(pictureTimer_, &QTimer::timeout, this, &TrenderOutputForm::PictureTick);

    FormCreate();
}

TrenderOutputForm::~TrenderOutputForm() {
    StopPicture();
}

void TrenderOutputForm::FormCreate() {
    centerOnResize = true;
    renderer = std::make_unique<TVirtualRenderer>();
    renderer->engine = &inputForm->engine;
    windowSurface_.SetSize(width(), height());
    BindCanvas(WindowCanvas());
    renderer->clipRect = {0, 0, width(), height()};
    renderer->showFrame = false;
    shownView_ = renderer->settings();
    printPreviewFrm->pageDrawer = [this](TCanvas& canvas, TPageInfo& info, long double scale, int32_t page) {
        RenderPage(canvas, info, scale, page);
    };
    WindowCanvas().SetFont(QFont(QStringLiteral("Arial"), 12));
    backBuffer = std::make_unique<TBitmap>();
    backBuffer->Canvas().SetBrushColor(kWindowColor);
    wheelSteps = 0;
}

void TrenderOutputForm::SetPenColor(int32_t color) {
    boundCanvas->SetPenColor(color);
}

void TrenderOutputForm::BindCanvas(TCanvas& canvas) {
    if (&canvas == boundCanvas) return;
    boundCanvas = &canvas;
    canvas.SetBrushStyle(TBrushStyle::Clear);
    BindRenderer(*renderer, canvas);
}

std::vector<TPlottedEntry> TrenderOutputForm::PlottedEntries() const {
    std::vector<TPlottedEntry> entries;
    const bool showDerivatives = Ableitungzeigen1->isChecked();
    for (const TFormulaEntry& entry : inputForm->CheckedEntries()) {
        entries.push_back({entry.formula, entry.formula, entry.color, entry.derivatives.get()});
        if (showDerivatives && entry.formula->derivative)
            entries.push_back(
                {entry.formula->derivative, entry.formula, entry.color, entry.derivatives.get()});
    }
    return entries;
}

TZoomSettings TrenderOutputForm::ZoomSettings() const {
    return {renderer->scaleX, renderer->scaleY, renderer->gridX, renderer->gridY};
}

void TrenderOutputForm::SetZoomSettings(const TZoomSettings& zoom) {
    renderer->scaleX = zoom.scaleX;
    renderer->scaleY = zoom.scaleY;
    renderer->gridX = zoom.gridX;
    renderer->gridY = zoom.gridY;
}

void TrenderOutputForm::RenderPicture(TCanvas& canvas) {
    if (StopPicture()) update();
    BindCanvas(canvas);
    DrawPlot(*renderer, canvas, PlottedEntries());
}

void TrenderOutputForm::PaintPlot() {
    repaint();
}

void TrenderOutputForm::FormPaint() {
    StartPicture();
}

// The picture is drawn from a copy of the view and a snapshot of the formulas. The canvas it stands
// for is the back buffer, or the window's own with double buffering off, each with its font.
TPictureRequest TrenderOutputForm::PictureRequest(int density) {
    TPictureRequest request;
    request.settings = renderer->settings();
    request.snapshot = Snapshot();
    request.samplingThreads = renderer->samplingThreads;
    request.width = width();
    request.height = height();
    request.font = PictureFont();
    request.background = kWindowColor;
    request.density = density;
    return request;
}

// While a drag or a slider's animation asks for one picture after the other, the formulas stay as
// they are: the last snapshot serves again once no picture draws from it any more, with the
// parameters of the moment, and copies of the formulas' terms are taken only after they changed.
std::shared_ptr<TPictureSnapshot> TrenderOutputForm::Snapshot() {
    const std::vector<TPlottedEntry> entries = PlottedEntries();
    if (snapshot_ && snapshot_.use_count() == 1 && snapshot_->CopiesTermsOf(*renderer->engine, entries)) {
        snapshot_->TakeVariables(*renderer->engine);
        return snapshot_;
    }
    snapshot_ = std::make_shared<TPictureSnapshot>(*renderer->engine, entries);
    return snapshot_;
}

QFont TrenderOutputForm::PictureFont() {
    return Doublebuffer1->isChecked() ? backBuffer->Canvas().Font() : WindowCanvas().Font();
}

int TrenderOutputForm::Density() const {
    return std::clamp(qRound(devicePixelRatioF()), 1, kLargestScreenDensity);
}

// On a screen with more device pixels than logical ones the picture is drawn at the device's
// resolution, the way a page is drawn at a printer's; the renderer keeps its logical view for the
// mouse and the caption.
void TrenderOutputForm::StartPicture() {
    StopPicture();
    LaunchPicture();
    if (picture_->WaitFor(pictureWait)) FinishPicture();
}

// The timer shows the progress of a slow picture; the picture itself is shown as soon as it is done.
void TrenderOutputForm::LaunchPicture() {
    picture_ = std::make_unique<TPictureJob>(PictureRequest(Density()), [this] {
        QMetaObject::invokeMethod(
            this, [this] { RunHandler([this] { PictureTick(); }); }, Qt::QueuedConnection);
    });
    pictureTimer_->start();
}

void TrenderOutputForm::StopTooltip() {
    if (hoverTip_) hoverTip_->Stop();
}

bool TrenderOutputForm::StopPicture() {
    StopTooltip();
    viewMoved_ = false;
    if (!picture_) return false;
    pictureTimer_->stop();
    picture_.reset();
    ApplyParameterChange();
    return true;
}

// A page or a saved picture is drawn from the records too, so a change waits for it as well.
void TrenderOutputForm::FollowParameters(std::function<void()> change) {
    parameterChange_ = std::move(change);
    if (picture_ || drawingPage_) return;
    ApplyParameterChange();
    repaint();
}

bool TrenderOutputForm::ApplyParameterChange() {
    if (!parameterChange_) return false;
    // The tooltip's answer reads the records too.
    if (hoverTip_) hoverTip_->Stop();
    std::exchange(parameterChange_, {})();
    return true;
}

// Stopping the picture being drawn at every move of a drag or step of the wheel would keep a large
// family's picture from ever coming while the hand moves. So the picture goes on; when it is done it
// is shown, moved to the view of the moment, and the picture of the latest view is started: while the
// view keeps moving, pictures come one after the other, each for the view of its start.
void TrenderOutputForm::FollowView() {
    if (picture_) {
        viewMoved_ = true;
        showOnly_ = true;
    }
    repaint();
}

TrenderOutputForm::TPictureHold::TPictureHold(TrenderOutputForm& window) : window_(window) {
    window_.pictureWanted_ = window_.StopPicture();
    window_.drawingPage_ = true;
}

TrenderOutputForm::TPictureHold::~TPictureHold() {
    window_.drawingPage_ = false;
    if (window_.ApplyParameterChange() || window_.pictureWanted_) window_.update();
}

void TrenderOutputForm::FinishPicture() {
    pictureTimer_->stop();
    const std::unique_ptr<TPictureJob> picture = std::move(picture_);
    // With double buffering a failed picture stays in the back buffer and the window keeps the last
    // good one; without, the window shows as much as was drawn.
    const bool buffered = Doublebuffer1->isChecked();
    const QImage& image = picture->Picture();
    if (buffered) {
        backBuffer->SetSize(image.width(), image.height());
        backBuffer->Canvas().Draw(0, 0, image);
    }
    if (!buffered || !picture->Failure()) {
        windowSurface_.SetSize(image.width(), image.height());
        WindowCanvas().Draw(0, 0, image);
        shownView_ = picture->Request().settings;
        shownDensity_ = picture->Request().density;
        newPictureShown_ = true;
        shownPictureBegun_ = std::chrono::steady_clock::now() - picture->Age();
    }
    if (!picture->Failure()) {
        lastPaintError_.clear();
        return;
    }
    try {
        std::rethrow_exception(picture->Failure());
    } catch (const std::exception& error) {
        ShowPictureError(error);
    }
}

// A picture that fails fails again on every repaint, and closing the message box repaints: the
// same error is shown once, until a picture succeeds again.
void TrenderOutputForm::ShowPictureError(const std::exception& error) {
    if (error.what() == lastPaintError_) return;
    lastPaintError_ = error.what();
    ShowErrorMessage(error);
}

void TrenderOutputForm::PictureTick() {
    if (!picture_) {
        pictureTimer_->stop();
        return;
    }
    if (picture_->Done()) {
        FinishPicture();
        const bool moved = std::exchange(viewMoved_, false);
        if (ApplyParameterChange() || moved) LaunchPicture();
    } else if (picture_->Age() < kProgressDelay) {
        return;
    }
    showOnly_ = true;
    repaint();
}

void TrenderOutputForm::FormResize() {
    if (centerOnResize) {
        renderer->originX = Halved(width());
        renderer->originY = Halved(height());
    }
    renderer->clipRect.right = width();
    renderer->clipRect.bottom = height();
    if (Doublebuffer1->isChecked()) backBuffer->SetSize(width(), height());
}

void TrenderOutputForm::FormMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int32_t x,
                                      int32_t y) {
    const bool marksBox =
        button == Qt::MiddleButton || (button == Qt::LeftButton && modifiers.testFlag(Qt::ControlModifier));
    if (marksBox && !markedBox_) {
        markedBox_ = TMarkedBox{x, y, x, y};
        boxButton_ = button;
        return;
    }
    if (button != Qt::LeftButton || markedBox_) return;
    dragStartX = x;
    dragStartY = y;
    dragOriginX = renderer->originX;
    dragOriginY = renderer->originY;
    pressedView_ = CurrentViewStep();
    panRemembered_ = false;
}

void TrenderOutputForm::FormMouseUp(Qt::MouseButton button) {
    if (!markedBox_ || button != boxButton_) return;
    const TMarkedBox box = *markedBox_;
    markedBox_.reset();
    boxButton_ = Qt::NoButton;
    ZoomToBox(box);
    // The box goes from the window also where it was too small to zoom to.
    showOnly_ = true;
    repaint();
}

void TrenderOutputForm::FormMouseMove(Qt::MouseButtons buttons, int32_t x, int32_t y) {
    const int64_t dx = int64_t{x} - dragStartX;
    const int64_t dy = int64_t{y} - dragStartY;
    if (markedBox_) {
        markedBox_->x1 = x;
        markedBox_->y1 = y;
        showOnly_ = true;
        repaint();
    } else if ((buttons & Qt::LeftButton) && dx * dx + dy * dy > 25) {
        if (!std::exchange(panRemembered_, true)) RememberView(pressedView_);
        // Panning stops where the origin reaches its limit.
        renderer->originX = ClampedOrigin(dragOriginX + dx);
        renderer->originY = ClampedOrigin(dragOriginY + dy);
        centerOnResize = false;
        FollowView();
    }
    // The caption follows every move, so it shows what it can instead of raising an error each time.
    QString caption = QStringLiteral("Renderoutput (%1/%2)").arg(x).arg(y);
    if (const std::optional<TWorldPoint> world = WorldPositionOf(*renderer, x, y))
        caption += QStringLiteral(" (%1/%2)")
                       .arg(QString::fromStdString(FormatNumber(world->x)),
                            QString::fromStdString(FormatNumber(world->y)));
    setWindowTitle(caption);
    if (!buttons) KeepLegendFromMouse(x, y);
}

void TrenderOutputForm::FormMouseWheel(int wheelDelta, Qt::KeyboardModifiers modifiers, QPoint mouse) {
    const bool zoomOut = wheelDelta < 0;
    int32_t steps = wheelSteps;
    double factor = 0.0;
    if (zoomOut) {
        steps = PixelAdd(steps, 1);
        factor = steps % 4 == 0 ? 0.8 : 0.5;
    } else {
        factor = steps % 4 == 0 ? 1.25 : 2.0;
        steps = PixelSubtract(steps, 1);
    }

    // At the limits of the view the wheel does nothing, as a scroll bar at its end: the step is not
    // taken and not counted, and no message interrupts the user. A limit is reached where a scale
    // would pass its bound or the origin its own, and where the point to zoom about has no world
    // position or no pixel at the new scale (the renderer's errors).
    if (!ZoomWithinLimits(renderer->scaleX, factor) || !ZoomWithinLimits(renderer->scaleY, factor)) return;
    const TRendererSettings before = renderer->settings();
    bool zoomed = false;
    try {
        Zoom(factor, zoomOut, modifiers, mouse);
        zoomed = OriginWithinLimits(renderer->originX) && OriginWithinLimits(renderer->originY) &&
                 std::isfinite(renderer->scaleX) && std::isfinite(renderer->scaleY);
    } catch (const EKorvexError&) {
        // zoomed stays false
    }
    if (!zoomed) {
        renderer->settings() = before;
        return;
    }
    RememberView({before.originX, before.originY, before.scaleX, before.scaleY, before.gridX, before.gridY,
                  centerOnResize, wheelSteps});
    wheelSteps = steps;
    FollowView();
}

void TrenderOutputForm::Zoom(double factor, bool zoomOut, Qt::KeyboardModifiers modifiers, QPoint mouse) {
    if ((simplezoom1->isChecked() || modifiers.testFlag(Qt::ShiftModifier)) &&
        !modifiers.testFlag(Qt::ControlModifier)) {
        // About the world origin, which stays where it is.
        renderer->scaleX *= factor;
        renderer->scaleY *= factor;
    } else if (zoomOut) {
        // About the centre of the window.
        renderer->ZoomAtPoint(renderer->PixelToWorld(Halved(width()), Halved(height())), factor);
    } else {
        // The point halfway between the centre and the mouse moves to the centre.
        const TPixelPoint halfway{Halved(PixelAdd(Halved(width()), mouse.x())),
                                  Halved(PixelAdd(Halved(height()), mouse.y()))};
        renderer->ZoomAtPoint(renderer->PointToWorld(halfway), factor);
    }
}

void TrenderOutputForm::Reset1Click() {
    RememberView(CurrentViewStep());
    centerOnResize = true;
    FormResize();
    renderer->scaleX = 50.0;
    renderer->scaleY = -50.0;
    repaint();
}

TViewStep TrenderOutputForm::CurrentViewStep() const {
    return {renderer->originX, renderer->originY, renderer->scaleX, renderer->scaleY,
            renderer->gridX,   renderer->gridY,   centerOnResize,   wheelSteps};
}

void TrenderOutputForm::RememberView(const TViewStep& view) {
    if (viewHistory_.size() == kMostViewSteps) viewHistory_.erase(viewHistory_.begin());
    viewHistory_.push_back(view);
    Zurueck1->setEnabled(true);
}

void TrenderOutputForm::Zurueck1Click() {
    if (viewHistory_.empty()) return;
    const TViewStep view = viewHistory_.back();
    viewHistory_.pop_back();
    Zurueck1->setEnabled(!viewHistory_.empty());
    renderer->originX = view.originX;
    renderer->originY = view.originY;
    renderer->scaleX = view.scaleX;
    renderer->scaleY = view.scaleY;
    renderer->gridX = view.gridX;
    renderer->gridY = view.gridY;
    centerOnResize = view.centerOnResize;
    wheelSteps = view.wheelSteps;
    // A view kept centred is centred in the window as it is now.
    FormResize();
    FollowView();
}

void TrenderOutputForm::ZoomToBox(const TMarkedBox& box) {
    const std::optional<TRendererSettings> zoomed = BoxZoom(renderer->settings(), box, width(), height());
    if (!zoomed || SameView(*zoomed, renderer->settings())) return;
    RememberView(CurrentViewStep());
    renderer->settings() = *zoomed;
    centerOnResize = false;
    FollowView();
}

void TrenderOutputForm::Legende1Click() {
    // The legend lies over the picture, which stays as it is.
    showOnly_ = true;
    repaint();
}

std::vector<TLegendRow> TrenderOutputForm::LegendRows() const {
    return ::LegendRows(*renderer->engine, inputForm->CheckedEntries());
}

void TrenderOutputForm::KeepLegendFromMouse(int32_t x, int32_t y) {
    if (!Legende1->isChecked() || legendRows_.empty()) return;
    TCanvas& measure = windowSurface_.Canvas();
    const QFont font = measure.Font();
    measure.SetFont(PictureFont());
    const TRect box = LegendBox(measure, {0, 0, width(), height()}, legendRows_, legendCorner_);
    measure.SetFont(font);
    if (x < box.left || x >= box.right || y < box.top || y >= box.bottom) return;
    legendCorner_ =
        legendCorner_ == TLegendCorner::TopRight ? TLegendCorner::TopLeft : TLegendCorner::TopRight;
    showOnly_ = true;
    repaint();
}

void TrenderOutputForm::DrawWindowLegend(QPainter& painter) {
    legendRows_ = Legende1->isChecked() ? LegendRows() : std::vector<TLegendRow>{};
    const QString description = QString::fromStdString(LegendText(legendRows_));
    if (accessibleDescription() != description) setAccessibleDescription(description);
    if (legendRows_.empty()) return;
    TPainterCanvas canvas;
    canvas.SetPainter(&painter);
    canvas.SetFont(PictureFont());
    DrawLegend(canvas, {0, 0, width(), height()}, legendRows_, legendCorner_);
    canvas.SetPainter(nullptr);
}

bool TrenderOutputForm::eventFilter(QObject* watched, QEvent* event) {
    // Left unaccepted, the key goes on to the window's shortcut.
    if (watched == Edit1 && event->type() == QEvent::ShortcutOverride)
        return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace;
    return false;
}

void TrenderOutputForm::Extremazeigen1Click(QAction* sender) {
    // The menu has already inverted the item's check mark.
    if (sender == Gitter1) renderer->showGrid = sender->isChecked();
    if (sender == Extremazeigen1) renderer->showExtrema = sender->isChecked();
    repaint();
}

void TrenderOutputForm::drucken1Click() {
    printPreviewFrm->PrintPages(true, this);
}

void TrenderOutputForm::Druckvorschau1Click() {
    printPreviewFrm->ShowPreview();
}

void TrenderOutputForm::Doublebuffer1Click() {
    if (Doublebuffer1->isChecked()) backBuffer->SetSize(width(), height());
}

void TrenderOutputForm::AlleEinstellungen1Click() {
    const TViewStep before = CurrentViewStep();
    optionsFrm->exec();
    wheelSteps = 0;
    if (CurrentViewStep() != before) RememberView(before);
    repaint();
}

void TrenderOutputForm::paintEvent(QPaintEvent*) {
    // A paint of the window's own asks for no new picture: it shows a finished picture or progress.
    // Nor does a paint while a page is drawn with the window's renderer.
    const bool newPicture = !std::exchange(showOnly_, false) && !drawingPage_;
    if (drawingPage_) pictureWanted_ = true;
    if (newPicture) {
        try {
            FormPaint();
        } catch (const std::exception& error) {
            ShowPictureError(error);
        }
    }
    QPainter painter(this);
    DrawShownPicture(painter);
    DrawWindowLegend(painter);
    if (markedBox_) {
        painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRect(QPoint(markedBox_->x0, markedBox_->y0), QPoint(markedBox_->x1, markedBox_->y1))
                             .normalized());
    }
    if (std::exchange(newPictureShown_, false)) LogCompletedPaint(shownPictureBegun_);
    // The last complete picture stays while a slow one is drawn, with the progress along the bottom.
    if (picture_ && picture_->Age() >= kProgressDelay) {
        const int done = static_cast<int>(width() * picture_->Progress());
        painter.fillRect(0, height() - kProgressHeight, width(), kProgressHeight, QColor(255, 255, 255));
        painter.fillRect(0, height() - kProgressHeight, done, kProgressHeight, palette().highlight());
    }
}

void TrenderOutputForm::DrawShownPicture(QPainter& painter) {
    const QImage& picture = windowSurface_.Image();
    if (Density() > 1) painter.setRenderHint(QPainter::SmoothPixmapTransform); // for ratios such as 1.5
    if (SameView(shownView_, renderer->settings())) {
        // The exact picture of the view, or, while a new one of the same view is drawn (another
        // formula, grid or option), the last one.
        painter.drawImage(rect(), picture);
        return;
    }
    // A preview: the view moved since the picture was drawn. The picture is shifted with a pan and
    // scaled with a zoom; where it has nothing to show the window's colour stands, until the exact
    // picture of the view replaces it.
    painter.fillRect(rect(), QColor::fromRgb(ColorToPixel(kWindowColor)));
    const QSizeF pictureSize(static_cast<double>(picture.width()) / shownDensity_,
                             static_cast<double>(picture.height()) / shownDensity_);
    const std::optional<TPreviewPlacement> placement =
        PlacePreview(shownView_, pictureSize, shownDensity_, renderer->settings(), QSizeF(size()));
    if (!placement) return;
    if (placement->source.size() != placement->target.size() * shownDensity_)
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(placement->target, picture, placement->source);
}

void TrenderOutputForm::resizeEvent(QResizeEvent*) {
    const int density = Density();
    // A surface of a new size is blank: it has no view to be moved to the new one.
    const bool blank = windowSurface_.Image().size() != QSize(width() * density, height() * density);
    windowSurface_.SetSize(width() * density, height() * density);
    RunHandler([this] { FormResize(); });
    if (blank) {
        shownView_ = renderer->settings();
        shownDensity_ = density;
    }
}

void TrenderOutputForm::mousePressEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    RunHandler([&] { FormMouseDown(event->button(), event->modifiers(), position.x(), position.y()); });
}

void TrenderOutputForm::mouseReleaseEvent(QMouseEvent* event) {
    RunHandler([&] { FormMouseUp(event->button()); });
}

void TrenderOutputForm::mouseMoveEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    RunHandler([&] { FormMouseMove(event->buttons(), position.x(), position.y()); });
}

void TrenderOutputForm::wheelEvent(QWheelEvent* event) {
    // Wheels with finer steps than a notch zoom once per notch's worth of rotation.
    wheelAngle_ += event->angleDelta().y();
    while (std::abs(wheelAngle_) >= kWheelNotch) {
        const int step = wheelAngle_ > 0 ? kWheelNotch : -kWheelNotch;
        wheelAngle_ -= step;
        RunHandler([&] { FormMouseWheel(step, event->modifiers(), event->position().toPoint()); });
    }
    event->accept();
}

void TrenderOutputForm::contextMenuEvent(QContextMenuEvent* event) {
    PopupMenu1->exec(event->globalPos());
}
