/*
 * Drives the print preview window through a fixture that shows it without blocking, on an A4 PDF
 * printer. The fixture swaps the window's page drawer for one that records each call. Tests
 * compare the page image and the recorded calls with the layout LayoutPage gives for the current
 * image and printer. They cover the no-printer note, resizing, the setup dialog, the print button,
 * closing the modal window by key and opening it from the plot window's menu. The base fixture
 * provides the PDF path, the answers given to setup dialogs, the count of dialogs opened and the
 * collected messages.
 */
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "colors.h"
#include "pageInfo.h"
#include "previewImage.h"
#include "previewLayout.h"
#include "printPreviewFrm.h"
#include "printerTestSupport.h"
#include "renderOutputForm.h"

namespace {

const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kBlack = qRgb(0, 0, 0);

/// The preview window shown without blocking, on an A4 PDF printer, with a page drawer that records
/// its calls.
class PreviewWindow : public PrintingTest {
  protected:
    // Records whether the call drew on the preview image's canvas rather than the printer's, and
    // the viewport origin, scale and page number it received.
    struct TDrawerCall {
        bool onTheImage;
        QPoint origin;
        long double scale;
        int32_t page;
    };

    void SetUp() override {
        PrintingTest::SetUp();
        SetUpPdfPrinter(printPreviewFrm->Printer(), pdfFile, QPageLayout::Portrait);
        // The recorder replaces the drawer outright, so the page image holds only what the window
        // paints itself: its outline and white paper.
        printPreviewFrm->pageDrawer = [this](TCanvas& canvas, TPageInfo&, long double scale, int32_t page) {
            calls.push_back(
                {&canvas == &printPreviewFrm->Image1->Canvas(), canvas.ViewportOrigin(), scale, page});
        };
    }

    void TearDown() override {
        // printPreviewFrm is not a member of this fixture, so it is hidden here, leaving the next
        // test's Show to expose it again.
        printPreviewFrm->hide();
        PrintingTest::TearDown();
    }

    static void Show() {
        printPreviewFrm->show();
        // An ASSERT in a void helper returns only from Show, so the calling test carries on even
        // if the window never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(printPreviewFrm));
        ProcessEvents();
    }

    static QSize ImageSize() { return printPreviewFrm->Image1->size(); }
    static const QImage& Picture() { return printPreviewFrm->Image1->Picture.Image(); }
    // The layout is read afresh from the printer and the image, so it follows orientation changes
    // and resizing.
    static TPreviewLayout ExpectedLayout() {
        return LayoutPage(ImageSize().width(), ImageSize().height(),
                          ReadPageInfo(printPreviewFrm->Printer()));
    }

    /// The page image: white, outlined in black, 5 pixels from the image's top-left corner.
    void ExpectPageOf(const TPreviewLayout& layout) {
        const QImage& picture = Picture();
        ASSERT_EQ(picture.size(), ImageSize());
        const QRgb buttonFace = printPreviewFrm->palette().color(QPalette::Window).rgb();
        // The outline starts at column 5 and spans pageWidth pixels, so its last column is 5 + w −
        // 1. A page 400 high has its bottom row at 404.
        const int right = 5 + layout.pageWidth - 1;
        const int bottom = 5 + layout.pageHeight - 1;
        // (4, 4) lies just outside the outline's corner and keeps the window's background colour.
        EXPECT_EQ(picture.pixel(4, 4), buttonFace);
        for (const QPoint corner : {QPoint(5, 5), QPoint(right, 5), QPoint(5, bottom), QPoint(right, bottom)})
            EXPECT_EQ(picture.pixel(corner), kBlack) << "outline at " << corner.x() << "/" << corner.y();
        // One pixel inside the bottom-left corner is the page's white paper.
        EXPECT_EQ(picture.pixel(6, bottom - 1), kWhite);
        EXPECT_EQ(picture.pixel(right + 1, 5), buttonFace);
        EXPECT_EQ(picture.pixel(5, bottom + 1), buttonFace);
        ASSERT_FALSE(calls.empty());
        const TDrawerCall& call = calls.back();
        EXPECT_TRUE(call.onTheImage);
        // The drawer is meant to find the origin moved to the printable corner, which is the
        // layout's offset shifted by the 5-pixel inset.
        EXPECT_EQ(call.origin, QPoint(layout.offsetX + 5, layout.offsetY + 5))
            << "the scaled printable corner";
        EXPECT_EQ(call.scale, layout.scale);
        EXPECT_EQ(call.page, 1);
    }

    std::vector<TDrawerCall> calls;
};

TEST_F(PreviewWindow, ShowsThePrintersPageAtTheTopLeftOfTheImage) {
    Show();
    EXPECT_EQ(printPreviewFrm->windowTitle(), "Druckvorschau");
    // This image size matches the wide rows of the layout test, so an upright page is limited by
    // its height.
    EXPECT_EQ(ImageSize(), QSize(684, 410));
    const TPreviewLayout layout = ExpectedLayout();
    EXPECT_EQ(layout.pageHeight, 400) << "a portrait page is as high as fits";
    ExpectPageOf(layout);
}

TEST_F(PreviewWindow, SaysWhenThePageBecomesAPdfFileBesideTheButtons) {
    Show();
    const QLabel* note = printPreviewFrm->noPrinterNote;
    EXPECT_TRUE(note->isVisible()) << "the printer is a PDF file";
    EXPECT_EQ(note->text(), QStringLiteral("Kein Drucker: die Seite wird als PDF-Datei gespeichert"));
    EXPECT_EQ(note->parentWidget(), printPreviewFrm->Panel1);
    EXPECT_GT(note->x(), printPreviewFrm->printerSetup->geometry().right());
}

TEST_F(PreviewWindow, ResizingRedrawsThePageAtTheNewSize) {
    Show();
    // 684 − 300 and 410 + 200 give 384 × 610. That image is tall, so 384 − 10 = 374 limits the
    // width.
    printPreviewFrm->resize(printPreviewFrm->size() + QSize(-300, 200));
    ProcessEvents();
    EXPECT_EQ(ImageSize(), QSize(384, 610));
    const TPreviewLayout layout = ExpectedLayout();
    EXPECT_EQ(layout.pageWidth, 374) << "a tall image: the width limits";
    ExpectPageOf(layout);
}

TEST_F(PreviewWindow, SetUpDialogChangesThePageAtOnceAndCancellingChangesNothing) {
    Show();
    orientation = QPageLayout::Landscape;
    // The first dialog is accepted with landscape. The second is cancelled, so the portrait set
    // before it never reaches the printer.
    setupAnswers = {true, false};
    printPreviewFrm->printerSetup->click();
    const TPreviewLayout landscape = ExpectedLayout();
    EXPECT_GT(landscape.pageWidth, landscape.pageHeight);
    ExpectPageOf(landscape);

    const size_t drawn = calls.size();
    orientation = QPageLayout::Portrait;
    printPreviewFrm->printerSetup->click();
    // No new drawer call means the preview was not redrawn after the cancellation.
    EXPECT_EQ(calls.size(), drawn) << "a cancelled dialog leaves the page as it was";
    EXPECT_EQ(setupDialogs, 2);
    EXPECT_FALSE(QFile::exists(pdfFile)) << "setting up prints nothing";
}

TEST_F(PreviewWindow, PrintButtonAsksForTheSetUpFirst) {
    Show();
    // Each press of the print button opens the setup dialog. The first is cancelled and the second
    // accepted.
    setupAnswers = {false, true};
    printPreviewFrm->printBtn->click();
    EXPECT_FALSE(QFile::exists(pdfFile)) << "cancelled";
    printPreviewFrm->printBtn->click();
    EXPECT_EQ(setupDialogs, 2);
    EXPECT_EQ(PdfPages(pdfFile), 1);
    ASSERT_FALSE(calls.empty());
    EXPECT_FALSE(calls.back().onTheImage) << "the last page went to the printer";
    // On the printer the page is drawn at scale 1 with the origin untouched.
    EXPECT_EQ(calls.back().scale, 1);
    EXPECT_EQ(calls.back().origin, QPoint(0, 0));
}

TEST_F(PreviewWindow, ReleasingEnterClosesTheModalWindowAndEscapeDoesNot) {
    bool visibleAfterEscape = false;
    // ShowPreview blocks in its modal loop, so this zero-delay timer runs inside that loop once
    // the window is up.
    QTimer::singleShot(0, printPreviewFrm, [&] {
        ASSERT_EQ(QApplication::activeModalWidget(), printPreviewFrm);
        QTest::keyClick(printPreviewFrm->printBtn, Qt::Key_Escape);
        visibleAfterEscape = printPreviewFrm->isVisible();
        // keyClick both presses and releases Return.
        QTest::keyClick(printPreviewFrm->printBtn, Qt::Key_Return);
    });
    // Should Enter fail to close the window, the test ends instead of hanging.
    QTimer::singleShot(10000, printPreviewFrm, [] { printPreviewFrm->close(); });
    QElapsedTimer shown;
    shown.start();
    printPreviewFrm->ShowPreview();
    // Less than 10 s elapsed means Enter closed the window, not the fallback timer.
    EXPECT_LT(shown.elapsed(), 10000) << "Enter did not close the window";
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_EQ(setupDialogs, 0) << "Enter does not press the print button";
    EXPECT_FALSE(calls.empty()) << "showing lays out the page";
}

TEST_F(PreviewWindow, PlotWindowsMenuOpensThePreviewWithThePlotOnThePage) {
    EnterFormula("x");
    // Keeps the recording drawer and chains the real page rendering, so calls are still recorded
    // while the plot is drawn.
    TPageDrawer recorder = printPreviewFrm->pageDrawer;
    printPreviewFrm->pageDrawer = [&](TCanvas& canvas, TPageInfo& info, long double scale, int32_t page) {
        recorder(canvas, info, scale, page);
        renderOutputForm->RenderPage(canvas, info, scale, page);
    };
    QImage preview;
    // The menu action opens the window modally, so the grab happens inside that loop, just before
    // the window is closed.
    QTimer::singleShot(0, printPreviewFrm, [&] {
        // Converting to one fixed opaque format lets pixel() be compared directly with kBlack.
        preview = printPreviewFrm->Image1->grab().toImage().convertToFormat(QImage::Format_RGB32);
        printPreviewFrm->close();
    });
    renderOutputForm->Druckvorschau1->trigger();
    ASSERT_FALSE(preview.isNull());
    const TPreviewLayout layout = ExpectedLayout();
    // A column through the left half of the page crosses the frame's top and bottom and the x axis.
    const int column = 5 + layout.pageWidth / 4;
    int blackRows = 0;
    // Only rows strictly inside the outline count, so its own top and bottom lines are skipped.
    for (int y = 6; y < 5 + layout.pageHeight - 1; ++y)
        blackRows += preview.pixel(column, y) == kBlack;
    EXPECT_GE(blackRows, 3) << "frame top, x axis and frame bottom";
    // Drawing the plot raised no error message.
    EXPECT_TRUE(messages.empty());
}

} // namespace
