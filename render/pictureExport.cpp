#include "pictureExport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QPageSize>
#include <QPainter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QSvgGenerator>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "imageCanvas.h"
#include "korvexError.h"
#include "layeredPdf.h"
#include "pageInfo.h"
#include "pageProgress.h"
#include "printJob.h"
#include "printerCanvas.h"
#include "renderOutputForm.h"
#include "savedFile.h"
#include "svgLayers.h"

namespace {

/// The screen's resolution, at which the vector pictures have the window's size.
constexpr double kScreenDpi = 96.0;
/// The PDF's resolution: a one-dot line is as fine as on a printer.
constexpr int kPdfDpi = 1200;
/// What page rendering leaves around the plot area: 10 mm across and 15 mm down.
constexpr double kMarginAcrossMm = 10.0;
constexpr double kMarginDownMm = 15.0;
/// How often saving a PNG looks at its picture and at the window's events, and so how soon
/// "Abbrechen" is seen at most, and the steps of its progress.
constexpr std::chrono::milliseconds kProgressInterval{5};
constexpr int kProgressSteps = 1000;

[[noreturn]] void RaiseFileError(const char* message, const QString& path) {
    throw EKorvexError(QString::fromUtf8(message).arg(path).toStdString());
}

/// Binds the renderer to the window's canvas again when the page is done, also when it failed: the
/// page's canvas goes.
class TCanvasRestorer {
  public:
    explicit TCanvasRestorer(TrenderOutputForm& window) : window_(window), canvas_(window.boundCanvas) {}
    TCanvasRestorer(const TCanvasRestorer&) = delete;
    TCanvasRestorer& operator=(const TCanvasRestorer&) = delete;
    ~TCanvasRestorer() {
        if (canvas_) window_.BindCanvas(*canvas_);
    }

  private:
    TrenderOutputForm& window_;
    TCanvas* canvas_;
};

/// A page of the given size in device pixels at dpi, all of it printable.
TPageInfo PageOf(int width, int height, double dpi) {
    TPageInfo page;
    page.horzRes = page.physicalWidth = width;
    page.vertRes = page.physicalHeight = height;
    page.pixelsPerMmX = page.pixelsPerMmY = dpi / 25.4L;
    page.horzSizeMm = static_cast<int32_t>(width / page.pixelsPerMmX);
    page.vertSizeMm = static_cast<int32_t>(height / page.pixelsPerMmY);
    page.aspectRatio = static_cast<long double>(width) / height;
    return page;
}

/// The page around the window's plot area at the screen's size, in millimetres.
QSizeF PageSizeMm(const TrenderOutputForm& window) {
    const TPixelRect& clip = window.renderer->clipRect;
    return {(clip.right - clip.left) * 25.4 / kScreenDpi + kMarginAcrossMm,
            (clip.bottom - clip.top) * 25.4 / kScreenDpi + kMarginDownMm};
}

/// Draws the page with painter, through the canvas of printing, on white paper. breakLayer starts a
/// new layer of the page on the painter each time about layerBytes of PDF page description were drawn.
void DrawPage(TrenderOutputForm& window, QPainter& painter, double dpi,
              const std::function<void(QPainter&)>& breakLayer, std::size_t layerBytes) {
    const QPaintDevice& device = *painter.device();
    painter.fillRect(QRect(0, 0, device.width(), device.height()), Qt::white);
    TPainterCanvas canvas;
    canvas.SetPainter(&painter);
    canvas.SetLayerBreak([&] { breakLayer(painter); }, layerBytes);
    const TCanvasRestorer restorer(window);
    TPageInfo page = PageOf(device.width(), device.height(), dpi);
    window.RenderPage(canvas, page, 1, 1);
}

void WriteSvg(TrenderOutputForm& window, QSaveFile& file) {
    const QSizeF mm = PageSizeMm(window);
    const QSize size(static_cast<int>(std::ceil(mm.width() / 25.4 * kScreenDpi)),
                     static_cast<int>(std::ceil(mm.height() / 25.4 * kScreenDpi)));
    TSvgLayers layers(file, size, kScreenDpi);
    {
        QPainter painter(&layers.Device());
        DrawPage(
            window, painter, kScreenDpi,
            [&](QPainter& layerPainter) {
                if (!layers.Break(layerPainter))
                    RaiseFileError("Die Datei \"%1\" kann nicht geschrieben werden.", file.fileName());
            },
            TPrintJob::layerBytes);
    }
    if (!layers.Finish())
        RaiseFileError("Die Datei \"%1\" konnte nicht fertig geschrieben werden.", file.fileName());
}

// The page is drawn in layers, as a printed one is, into a file of its own where they are stacked.
void WritePdf(TrenderOutputForm& window, QSaveFile& file) {
    auto pdf = std::make_unique<TLayeredPdf>(QPageLayout(QPageSize(PageSizeMm(window), QPageSize::Millimeter),
                                                         QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)),
                                             kPdfDpi, QString());
    if (!pdf->IsOpen()) RaiseFileError("Die Datei \"%1\" kann nicht geschrieben werden.", file.fileName());
    auto painter = std::make_unique<QPainter>(&pdf->Device());
    try {
        DrawPage(
            window, *painter, kPdfDpi, [&](QPainter&) { pdf->Break(); }, TPrintJob::layerBytes);
    } catch (...) {
        DropPage(std::move(painter), std::move(pdf));
        throw;
    }
    painter->end();
    if (!pdf->Finish() || !pdf->CopyTo(file))
        RaiseFileError("Die Datei \"%1\" konnte nicht fertig geschrieben werden.", file.fileName());
}

void WritePicture(TrenderOutputForm& window, const TPictureFile& picture, QSaveFile& file) {
    switch (picture.format) {
    case TPictureFormat::Png:
    case TPictureFormat::DoublePng: {
        const int density = window.Density() * (picture.format == TPictureFormat::DoublePng ? 2 : 1);
        const QImage image = PlotPicture(window, density);
        if (!image.save(&file, "PNG"))
            RaiseFileError("Die Datei \"%1\" kann nicht geschrieben werden.", picture.path);
        break;
    }
    case TPictureFormat::Svg: WriteSvg(window, file); break;
    case TPictureFormat::Pdf: WritePdf(window, file); break;
    }
}

} // namespace

TPictureFile PictureFileFor(const QString& path, const QString& filter) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png"))
        return {path, filter == kDoublePngFilter ? TPictureFormat::DoublePng : TPictureFormat::Png};
    if (suffix == QLatin1String("svg")) return {path, TPictureFormat::Svg};
    if (suffix == QLatin1String("pdf")) return {path, TPictureFormat::Pdf};
    if (filter == kSvgFilter) return {path + QStringLiteral(".svg"), TPictureFormat::Svg};
    if (filter == kPdfFilter) return {path + QStringLiteral(".pdf"), TPictureFormat::Pdf};
    return {path + QStringLiteral(".png"),
            filter == kDoublePngFilter ? TPictureFormat::DoublePng : TPictureFormat::Png};
}

std::function<std::optional<TPictureFile>(QWidget* parent)> choosePictureFile =
    [](QWidget* parent) -> std::optional<TPictureFile> {
    QFileDialog dialog(parent, QStringLiteral("Bild speichern"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({kPngFilter, kDoublePngFilter, kSvgFilter, kPdfFilter});
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return PictureFileFor(dialog.selectedFiles().constFirst(), dialog.selectedNameFilter());
};

QImage PlotPicture(TrenderOutputForm& window, int density) {
    // The picture sweeps the parameters' records, as the window's own does: one at a time.
    const TrenderOutputForm::TPictureHold hold(window);
    TPictureJob picture(window.PictureRequest(density));
    // While the picture is saved, a long one shows how far it got, and cancelling stops it.
    QProgressDialog* progress = TPageProgress::Current();
    if (progress) progress->setMaximum(kProgressSteps);
    while (!picture.WaitFor(kProgressInterval)) {
        if (!progress) continue;
        // A picture is not done while its last curve is drawn: the dialog would close at its end.
        progress->setValue(
            std::min(kProgressSteps - 1, static_cast<int>(picture.Progress() * kProgressSteps)));
        // The dialog shows by a timer; once it shows, it keeps the user's input from the others.
        QCoreApplication::processEvents(progress->isVisible() ? QEventLoop::AllEvents
                                                              : QEventLoop::ExcludeUserInputEvents);
        // Leaving drops the job, which stops its drawing wherever it is.
        if (progress->wasCanceled()) throw TPageCancelled();
    }
    if (picture.Failure()) std::rethrow_exception(picture.Failure());
    if (!window.Legende1->isChecked()) return picture.Picture();
    QImage image = picture.Picture();
    TImageCanvas canvas(image);
    canvas.SetFont(EnlargedFont(picture.Request().font, density));
    DrawLegend(canvas, {0, 0, image.width(), image.height()}, window.LegendRows(), TLegendCorner::TopRight);
    return image;
}

void SavePicture(TrenderOutputForm& window, const TPictureFile& picture) {
    QSaveFile file(picture.path);
    if (!file.open(QIODevice::WriteOnly))
        RaiseFileError("Die Datei \"%1\" kann nicht geschrieben werden.", picture.path);
    const TPageProgress progress(QStringLiteral("Das Bild wird gespeichert …"), &window);
    try {
        WritePicture(window, picture, file);
    } catch (const TPageCancelled&) {
        // The file is left as it was.
        file.cancelWriting();
        return;
    }
    if (!CommitWhole(file))
        RaiseFileError("Die Datei \"%1\" konnte nicht fertig geschrieben werden.", picture.path);
}
