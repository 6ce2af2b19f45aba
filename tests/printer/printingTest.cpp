#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QProgressDialog>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <functional>
#include <limits>
#include <utility>

#include "inputForm.h"

#include "pageInfo.h"
#include "pageProgress.h"
#include "pdfLayers.h"
#include "pictureExport.h"
#include "printJob.h"
#include "printPreviewFrm.h"
#include "printerTestSupport.h"
#include "renderOutputForm.h"
#include "renderPage.h"

namespace {

/// Layers of about this much page description hold a few curves of a page: each of the 41 curves of
/// sin(a x)/a (a from -20 to 20) across a page at 1200 dpi is about 100 kB.
constexpr std::size_t kFewCurves = 500000;
/// The same at the screen's resolution, where a curve across the page is about 8 kB.
constexpr std::size_t kFewScreenCurves = 40000;
/// A page drawn as one layer.
constexpr std::size_t kWholePage = std::numeric_limits<std::size_t>::max();

/// How long a page's drawing has run before "Abbrechen" is pressed: its axes are drawn by then, its
/// curve is not.
constexpr std::chrono::milliseconds kCurveUnderway{100};

/// Printing from the plot window of 600 × 400 pixels, to a PDF file.
class Printing : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        ResizePlot(600, 400);
    }

    static TVirtualRenderer& Renderer() { return *renderOutputForm->renderer; }

    /// The page objects in a PDF file, also those left out of its document: one a layer.
    static qsizetype PageObjects(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll().count("/Type /Page\n");
    }

    /// Lets write put a page into the PDF file at path, whole and then in layers of a few curves:
    /// the layers are stacked into one page that looks as the whole one did.
    static void ExpectLayersLookWhole(const QString& path, const std::function<void()>& write) {
        constexpr int kDotsPerInch = 300;
        const std::size_t layerBytes = std::exchange(TPrintJob::layerBytes, kWholePage);
        write();
        EXPECT_EQ(PageObjects(path), 1);
        const QImage whole = PdfPageImage(path, kDotsPerInch);
        TPrintJob::layerBytes = kFewCurves;
        write();
        TPrintJob::layerBytes = layerBytes;
        EXPECT_GT(PageObjects(path), 1) << "the page was drawn in layers";
        EXPECT_EQ(PdfPages(path), 1);
        const QImage layered = PdfPageImage(path, kDotsPerInch);
        ASSERT_FALSE(whole.isNull());
        EXPECT_TRUE(layered == whole) << "the stacked layers cover the page as the whole page did";
    }

    struct TCancelledProgress {
        QWidget* owner = nullptr;
        QString button;
    };

    /// Runs job and presses the button of its progress dialog as soon as it shows.
    static TCancelledProgress CancelWhenProgressShows(const std::function<void()>& job) {
        TCancelledProgress cancelled;
        QTimer cancelling;
        QObject::connect(&cancelling, &QTimer::timeout, [&] {
            auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
            if (!progress) return;
            cancelled.owner = progress->parentWidget();
            cancelled.button = progress->findChild<QPushButton*>()->text();
            progress->cancel();
        });
        cancelling.start(20);
        job();
        return cancelled;
    }

    /// Runs job and presses the button of its progress dialog once the job has drawn for underway,
    /// counted from the moment its drawing began (the dialog got its range), whether or not the
    /// dialog shows yet: a fast job may be done before the dialog's delay has passed.
    static TCancelledProgress CancelWhileDrawing(const std::function<void()>& job,
                                                 std::chrono::milliseconds underway) {
        TCancelledProgress cancelled;
        QElapsedTimer drawing;
        QTimer cancelling;
        QObject::connect(&cancelling, &QTimer::timeout, [&] {
            QProgressDialog* progress = TPageProgress::Current();
            if (!progress || progress->maximum() == 0 || progress->wasCanceled()) return;
            if (!drawing.isValid()) drawing.start();
            if (!drawing.hasExpired(underway.count())) return;
            cancelled.owner = progress->parentWidget();
            cancelled.button = progress->findChild<QPushButton*>()->text();
            progress->cancel();
        });
        cancelling.start(5);
        job();
        return cancelled;
    }
};

/// Whether a pixel near (x, y), one either way, has colour: hairlines land on one of two pixels.
bool NearPixel(const QImage& picture, double x, double y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(static_cast<int>(x) + dx, static_cast<int>(y) + dy);
            if (picture.rect().contains(p) && picture.pixel(p) == colour) return true;
        }
    return false;
}

TEST_F(Printing, DruckenPrintsOnePageWithHeaderFrameAndCurve) {
    EnterFormula("0");
    EnterFormula("x^2+1");
    setupAnswers = {true};
    renderOutputForm->drucken1->trigger();
    ProcessEvents();
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_EQ(setupDialogs, 1);
    ASSERT_TRUE(QFile::exists(pdfFile));
    EXPECT_EQ(PdfPages(pdfFile), 1) << "no blank sheet after the page";
    EXPECT_TRUE(PdfText(pdfFile).contains(kPageHeader));

    // The frame where the page geometry puts it, on the paper rendered at 100 dpi.
    constexpr int kDotsPerInch = 100;
    const QImage paper = PdfPageImage(pdfFile, kDotsPerInch);
    const TPageInfo page = ReadPageInfo(printPreviewFrm->Printer());
    ASSERT_NEAR(paper.width(), page.physicalWidth * kDotsPerInch / 1200, 1);
    const TPixelRect frame = PageGeometry(Renderer().settings(), page, 1).settings.clipRect;
    const auto onPaperX = [&](long double x) { return (page.physicalOffsetX + x) * kDotsPerInch / 1200; };
    const auto onPaperY = [&](long double y) { return (page.physicalOffsetY + y) * kDotsPerInch / 1200; };
    const QRgb black = qRgb(0, 0, 0);
    for (int i = 1; i < 10; ++i) {
        const long double x = frame.left + (frame.right - frame.left) * i / 10.0L;
        const long double y = frame.top + (frame.bottom - frame.top) * i / 10.0L;
        EXPECT_TRUE(NearPixel(paper, onPaperX(x), onPaperY(frame.top), black)) << "top edge, " << i << "/10";
        EXPECT_TRUE(NearPixel(paper, onPaperX(x), onPaperY(frame.bottom), black))
            << "bottom edge, " << i << "/10";
        EXPECT_TRUE(NearPixel(paper, onPaperX(frame.left), onPaperY(y), black))
            << "left edge, " << i << "/10";
        EXPECT_TRUE(NearPixel(paper, onPaperX(frame.right), onPaperY(y), black))
            << "right edge, " << i << "/10";
    }
    // The parabola's vertex at world (0, 1): one grid position above the origin.
    const TPageGeometry geometry = PageGeometry(Renderer().settings(), page, 1);
    const QRgb curve = qRgb(255, 0, 0);
    ASSERT_EQ(Entry(1).color, 0x0000FF);
    EXPECT_TRUE(NearPixel(paper, onPaperX(geometry.settings.originX),
                          onPaperY(geometry.settings.originY - geometry.settings.gridY), curve));
    int curvePixels = 0;
    for (int y = 0; y < paper.height(); ++y)
        for (int x = 0; x < paper.width(); ++x)
            curvePixels += paper.pixel(x, y) == curve;
    EXPECT_GT(curvePixels, 200);
}

TEST_F(Printing, EveryJobStartsInBlackAndDrawsLinesAQuarterMillimetreWide) {
    EnterFormula("0");
    EnterFormula("x^2+1"); // red, the last curve of each job
    constexpr int kDotsPerInch = 300;
    for (int job = 1; job <= 2; ++job) {
        setupAnswers = {true};
        renderOutputForm->drucken1->trigger();
        ProcessEvents();
        ASSERT_EQ(PdfPages(pdfFile), 1);
        const QImage paper = PdfPageImage(pdfFile, kDotsPerInch);
        const TPageInfo page = ReadPageInfo(printPreviewFrm->Printer());
        const TPixelRect frame = PageGeometry(Renderer().settings(), page, 1).settings.clipRect;
        const int frameTop = static_cast<int>((page.physicalOffsetY + frame.top) * kDotsPerInch / 1200);
        int headerDots = 0;
        int colouredDots = 0;
        for (int y = 0; y < frameTop - 5; ++y)
            for (int x = 0; x < paper.width(); ++x) {
                const QColor dot = paper.pixelColor(x, y);
                headerDots += dot.lightness() < 128;
                colouredDots += dot.saturation() > 0 && dot != Qt::white;
            }
        EXPECT_GT(headerDots, 100) << "job " << job << ": the header is printed";
        EXPECT_EQ(colouredDots, 0) << "job " << job << ": the header is black, not a curve's colour";

        // Across the frame's left edge, half way down: 0.26 mm are three dots at 300 dpi.
        const int middle =
            static_cast<int>((page.physicalOffsetY + (frame.top + frame.bottom) / 2) * kDotsPerInch / 1200);
        int widest = 0;
        for (int x = 0, run = 0; x < paper.width() / 4; ++x) {
            run = paper.pixelColor(x, middle).lightness() < 128 ? run + 1 : 0;
            widest = std::max(widest, run);
        }
        EXPECT_GE(widest, 2) << "job " << job << ": the frame is a hairline";
    }
}

TEST_F(Printing, ALargeFamilyShowsProgressAndCancellingLeavesNoFile) {
    EnterSineFamily(2500);
    QFile::remove(pdfFile);
    setupAnswers = {true};
    const TCancelledProgress cancelled =
        CancelWhenProgressShows([] { renderOutputForm->drucken1->trigger(); });
    EXPECT_EQ(cancelled.owner, renderOutputForm) << "the progress belongs to the window that printed";
    EXPECT_EQ(cancelled.button, "Abbrechen");
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_FALSE(QFile::exists(pdfFile)) << "no half-written file";
}

TEST_F(Printing, APageCancelledOrFailedOverAnOldFileLeavesItWhole) {
    EnterSineFamily(2500);
    const QByteArray old = "old contents";
    const auto writeOld = [&] {
        QFile file(pdfFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(old);
    };
    const auto contents = [&] {
        QFile file(pdfFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    };

    writeOld();
    setupAnswers = {true};
    const TCancelledProgress cancelled =
        CancelWhenProgressShows([] { renderOutputForm->drucken1->trigger(); });
    EXPECT_EQ(cancelled.button, "Abbrechen");
    EXPECT_EQ(contents(), old) << "cancelled";

    printPreviewFrm->pageDrawer = [](TCanvas&, TPageInfo&, long double, int32_t) { RaiseOverflow(); };
    EXPECT_THROW(printPreviewFrm->PrintPages(false), EKorvexError);
    EXPECT_EQ(contents(), old) << "failed";
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"plot.pdf"})
        << "no temporary file left";
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

TEST_F(Printing, SavingALargeFamilyShowsProgressAndCancellingLeavesTheOldFile) {
    // A wide plot: its PNG takes a good while longer than the progress waits before it shows.
    ResizePlot(1600, 1000);
    EnterSineFamily(2500);
    const QTemporaryDir pictures;
    for (const char* name : {"family.png", "family.svg", "family.pdf"}) {
        const QString path = pictures.filePath(name);
        SCOPED_TRACE(name);
        const TPictureFormat format = PictureFileFor(path, kPngFilter).format;
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        const TCancelledProgress cancelled = CancelWhenProgressShows([&] {
            SavePicture(*renderOutputForm, {path, format});
        });
        EXPECT_EQ(cancelled.owner, renderOutputForm);
        EXPECT_EQ(cancelled.button, "Abbrechen");
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old");
        old.close();
        EXPECT_EQ(QDir(pictures.path()).entryList(QDir::Files).size(), 1) << "no temporary file left";
        QFile::remove(path);
    }
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

// One curve that takes a while: "Abbrechen" stops it half way, for the printer and for every kind
// of picture, and nothing is written. The picture at the screen's resolution drawn on two threads
// is done in about half a second on a quiet machine, as soon as its progress would show: the press
// comes while the curve is drawn, not when the dialog shows.
TEST_F(Printing, CancellingStopsInsideALongCurve) {
    // Sums of 25 terms in brackets keep the formula's tree low.
    QString formula = "0";
    for (int term = 0; term < 1250; ++term)
        formula += QStringLiteral("%1sin(x+%2)*cos(x-%2/3)%3")
                       .arg(term % 25 == 0 ? "+(" : "+", QString::number(term), term % 25 == 24 ? ")" : "");
    // A wide plot: the pictures at the screen's resolution take long enough too.
    ResizePlot(1600, 1000);
    EnterFormula(formula);
    ASSERT_EQ(inputForm->CheckedEntries().size(), 1U) << formula.size() << " characters";
    ASSERT_EQ(TVirtualRenderer::CurveCount(inputForm->CheckedEntries().front().formula), 1);
    const QTemporaryDir pictures;
    const std::function<void(const QString&)> printing = [&](const QString& path) {
        SetUpPdfPrinter(printPreviewFrm->Printer(), path, QPageLayout::Portrait);
        printPreviewFrm->PrintPages(false);
    };
    const auto saving = [](TPictureFormat format) {
        return [format](const QString& path) { SavePicture(*renderOutputForm, {path, format}); };
    };
    const struct {
        const char* file;
        std::function<void(const QString&)> job;
    } jobs[] = {{"printed.pdf", printing},
                {"plot.png", saving(TPictureFormat::DoublePng)},
                {"plot.svg", saving(TPictureFormat::Svg)},
                {"plot.pdf", saving(TPictureFormat::Pdf)}};
    for (const auto& [file, job] : jobs) {
        SCOPED_TRACE(file);
        const QString path = pictures.filePath(file);
        const TCancelledProgress cancelled =
            CancelWhileDrawing([&] { job(path); }, kCurveUnderway);
        EXPECT_EQ(cancelled.button, "Abbrechen") << "the progress was there while the curve was drawn";
        EXPECT_FALSE(QFile::exists(path)) << "the job stopped before the curve was done";
    }
    EXPECT_TRUE(QDir(pictures.path()).isEmpty());
    EXPECT_TRUE(messages.empty()) << messages.front().toStdString();
}

TEST_F(Printing, APageDrawnInLayersIsOnePageThatLooksAsIfDrawnWhole) {
    EnterSineFamily(20);
    SetUpPdfPrinter(printPreviewFrm->Printer(), pdfFile, QPageLayout::Portrait);
    ExpectLayersLookWhole(pdfFile, [] { printPreviewFrm->PrintPages(false); });
    EXPECT_TRUE(PdfText(pdfFile).contains(kPageHeader)) << "in the first layer, with the axes";
}

TEST_F(Printing, APdfPictureSavedInLayersIsOnePageThatLooksAsIfDrawnWhole) {
    EnterSineFamily(20);
    const QString path = folder.filePath("family.pdf");
    ExpectLayersLookWhole(path, [&] { SavePicture(*renderOutputForm, {path, TPictureFormat::Pdf}); });
}

TEST_F(Printing, AnSvgPictureSavedInLayersLooksAsIfDrawnWhole) {
    EnterSineFamily(20);
    const QString path = folder.filePath("family.svg");
    const auto saved = [&] {
        SavePicture(*renderOutputForm, {path, TPictureFormat::Svg});
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    const auto rendered = [](const QByteArray& text) {
        QSvgRenderer svg(text);
        EXPECT_TRUE(svg.isValid());
        QImage image(svg.viewBox().size(), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        svg.render(&painter);
        return image;
    };
    const std::size_t layerBytes = std::exchange(TPrintJob::layerBytes, kWholePage);
    const QByteArray whole = saved();
    TPrintJob::layerBytes = kFewScreenCurves;
    const QByteArray layered = saved();
    TPrintJob::layerBytes = layerBytes;
    EXPECT_EQ(layered.count("<svg"), 1);
    EXPECT_GT(layered.size(), whole.size()) << "each layer begins its drawing with the painter's state";
    EXPECT_TRUE(rendered(layered) == rendered(whole)) << "the layers cover the picture as the whole one did";
}

TEST_F(Printing, StackingLeavesFilesThatAreNoPdfOfQtsAlone) {
    const QString text = folder.filePath(QStringLiteral("note.pdf"));
    QFile note(text);
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("trailer\n<<\n/Size 3\n/Info 1 0 R\n/Root 2 0 R\n>>\nstartxref\n0\n%%EOF\n");
    note.close();
    EXPECT_FALSE(StackPdfPages(text));
    EXPECT_EQ(QFileInfo(text).size(), note.size()) << "nothing appended";
    EXPECT_FALSE(StackPdfPages(folder.filePath(QStringLiteral("missing.pdf"))));
}

TEST_F(Printing, CancellingTheSetUpPrintsNothing) {
    bool drawn = false;
    printPreviewFrm->pageDrawer = [&](TCanvas&, TPageInfo&, long double, int32_t) { drawn = true; };
    setupAnswers = {false};
    renderOutputForm->drucken1->trigger();
    EXPECT_EQ(setupDialogs, 1);
    EXPECT_FALSE(drawn);
    EXPECT_FALSE(QFile::exists(pdfFile));
}

TEST_F(Printing, APageThatFailsEndsTheJobAndLeavesNoFile) {
    SetUpPdfPrinter(printPreviewFrm->Printer(), pdfFile, QPageLayout::Portrait);
    const TPageDrawer plot = printPreviewFrm->pageDrawer;
    printPreviewFrm->pageDrawer = [](TCanvas& canvas, TPageInfo&, long double, int32_t) {
        canvas.MoveTo(0, 0);
        canvas.LineTo(100, 100);
        RaiseOverflow();
    };
    EXPECT_THROW(printPreviewFrm->PrintPages(false), EKorvexError);
    EXPECT_FALSE(QFile::exists(pdfFile)) << "a half-drawn page is not kept";

    printPreviewFrm->pageDrawer = plot;
    printPreviewFrm->PrintPages(false);
    EXPECT_EQ(PdfPages(pdfFile), 1) << "the printer is free for the next job";
}

TEST_F(Printing, APlotAreaWithoutWidthIsShownAsAnError) {
    Renderer().clipRect.right = Renderer().clipRect.left;
    setupAnswers = {true};
    renderOutputForm->drucken1->trigger();
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(), "Die Zeichenfläche ist leer: es gibt nichts zu drucken.");
    EXPECT_FALSE(QFile::exists(pdfFile));
}

TEST_F(Printing, AFileThatCannotBeWrittenIsShownAsAnError) {
    pdfFile = folder.path();
    setupAnswers = {true};
    renderOutputForm->drucken1->trigger();
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(),
              QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(folder.path()));
}

TEST_F(Printing, TheWindowShowsTheSameViewAfterPrinting) {
    EnterFormula("sin(x)");
    renderOutputForm->Gitter1->trigger();
    const QImage before = PlotImage();
    setupAnswers = {true};
    renderOutputForm->drucken1->trigger();
    ASSERT_EQ(PdfPages(pdfFile), 1);
    renderOutputForm->repaint();
    EXPECT_TRUE(PlotImage() == before) << "no frame, the window's own grid spacing and tick length";
}

} // namespace
