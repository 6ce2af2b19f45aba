/*
 * Tests the plot window's extra menu items, its hover tooltips and saving its picture as PNG, SVG
 * or PDF. The fixture sizes the plot to 600 × 400 pixels, so at the scale of 50 pixels per unit
 * that the tests assume, with the origin at (300, 200), every world point maps to a known pixel.
 * Tooltip and RestAt send the toolkit's tooltip event straight to the window. PagePixel and
 * RedNear find curve points on exported pages, which carry margins around the plot. Saved files go
 * to a temporary directory owned by the fixture, which tests list to check that nothing stray was
 * left there.
 */
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHelpEvent>
#include <QMenu>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <cmath>

#include "colors.h"
#include "hoverTip.h"
#include "pictureExport.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

// Colours the tests expect exactly: lime for extremum marks and the locus, red for the curve of
// x^2+1 when it is the second row.
const QRgb kLime = qRgb(0, 255, 0);
const QRgb kRed = qRgb(255, 0, 0);

class PictureExtras : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        ResizePlot(600, 400);
        ASSERT_TRUE(directory.isValid());
        // With an hour to wait, a tooltip event waits for its answer before it returns, so Tooltip
        // can read the tooltip at once; the test of the large family lowers this to zero to see
        // the event return first.
        renderOutputForm->hoverWait = std::chrono::hours(1);
    }

    QString PathOf(const QString& name) const { return directory.filePath(name); }

    /// Asks the window what lies at a pixel, as the toolkit does when the mouse rests there.
    static QString Tooltip(QPoint position) {
        // Hiding a tooltip takes the toolkit a moment.
        QToolTip::hideText();
        // The result is dropped: if the old tooltip is still up after two seconds, the question is
        // asked anyway.
        static_cast<void>(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
        RestAt(position);
        // An empty string where no tooltip came up, as for a pixel far from every curve.
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    }

    /// Sends the toolkit's tooltip event for a pixel and returns at once.
    static void RestAt(QPoint position) {
        QHelpEvent help(QEvent::ToolTip, position, renderOutputForm->mapToGlobal(position));
        // sendEvent delivers synchronously, so whatever the window shows while handling the event
        // is visible when the call returns.
        QApplication::sendEvent(renderOutputForm, &help);
    }

    /// Whether a picture of the page shows a red pixel within a pixel of (x, y), where antialiasing
    /// may have lightened it.
    static bool RedNear(const QImage& page, int x, int y) {
        // Checks the 3 × 3 block around (x, y); the thresholds accept a red lightened by
        // antialiasing, such as (230, 120, 120), but reject black and grey.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const QColor color = page.pixelColor(x + dx, y + dy);
                if (color.red() > 200 && color.green() < 150 && color.blue() < 150) return true;
            }
        return false;
    }

    /// The page pixel of a world point, on a page at the screen's size with the plot area centred.
    static QPoint PagePixel(const QImage& page, double x, double y) {
        // The 600 × 400 plot sits in the middle of the larger page: on a 638 × 457 page left is 19
        // and top is 28 (57 / 2 in integer division), so world (1 | 2) lands at (369, 128).
        const int left = (page.width() - 600) / 2;
        const int top = (page.height() - 400) / 2;
        return {static_cast<int>(std::lround(left + 300 + 50 * x)),
                static_cast<int>(std::lround(top + 200 - 50 * y))};
    }

    QTemporaryDir directory;
};

// The last entries follow a separator after the zoom settings; both new switches are checkable and
// start off, so they leave a fresh window's picture unchanged.
TEST_F(PictureExtras, MenuKeepsItsOrderAndEndsWithTheExtras) {
    QStringList captions;
    for (const QAction* item : renderOutputForm->PopupMenu1->actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(captions, (QStringList{"Reset", "Zurück", "-", "Gitter", "Ableitung zeigen", "Extrema zeigen",
                                     "Legende", "-", "drucken", "Druckvorschau", "-", "Doublebuffer",
                                     "simple zoom", "Zoomeinstellungen", "-", "Ortskurve der Extrema",
                                     "Sprünge auslassen", "Bild speichern …"}));
    EXPECT_TRUE(renderOutputForm->Ortskurve1->isCheckable());
    EXPECT_FALSE(renderOutputForm->Ortskurve1->isChecked());
    EXPECT_TRUE(renderOutputForm->Spruengeauslassen1->isCheckable());
    EXPECT_FALSE(renderOutputForm->Spruengeauslassen1->isChecked());
}

TEST_F(PictureExtras, ItemsChangeThePictureOnlyWhileChecked) {
    EnterFormula("int(x)");
    EnterFormula("x^2-2*a*x+1");
    // The step formula is row 0; its colour in pixel form is what stepDrawn looks for.
    const QRgb stepColor = ColorToPixel(Entry(0).color);
    const auto stepDrawn = [&](const QImage& plot) {
        // Column 350 is x = 1 and row 175 is y = 0.5, halfway up the step from 0 to 1; the joining
        // line may fall on either side of the column, so 349 counts too.
        return plot.pixel(349, 175) == stepColor || plot.pixel(350, 175) == stepColor;
    };
    const QImage before = PlotImage();
    EXPECT_TRUE(stepDrawn(before)) << "the step of int(x) at x = 1 is joined";
    // (275, 175) is world (-0.5 | 0.5), which neither curve passes.
    EXPECT_NE(before.pixel(275, 175), kLime);

    // Each trigger toggles the item, so the second trigger turns it off again before the next item
    // is tried.
    renderOutputForm->Spruengeauslassen1->trigger();
    EXPECT_FALSE(stepDrawn(PlotImage())) << "no line across the step";
    renderOutputForm->Spruengeauslassen1->trigger();

    renderOutputForm->Ortskurve1->trigger();
    // The extrema of x^2-2ax+1 lie at (a | 1-a^2); the straight piece joining those of a = -1 and
    // a = 0 passes (-0.5 | 0.5), where y = 1 - x^2 itself would be at 0.75.
    EXPECT_EQ(PlotImage().pixel(275, 175), kLime) << "the locus y = 1 - x^2 between (-1 | 0) and (0 | 1)";
    renderOutputForm->Ortskurve1->trigger();

    // With both items off again, the picture equals the earlier one pixel for pixel.
    EXPECT_EQ(PlotImage(), before);
}

TEST_F(PictureExtras, TooltipNamesExtremumZeroAndFamilyMember) {
    EnterFormula("x^2-1");
    // (300, 225) is world (0 | -0.5), 25 pixels above the minimum at row 250, and still gets the
    // minimum's text.
    EXPECT_EQ(Tooltip({300, 225}), "Minimum (0 | -1)\nf(x) = x^2-1");
    EXPECT_EQ(Tooltip({351, 202}), "Nullstelle (1 | 0)\nf(x) = x^2-1");
    // (400, 53) is 3 pixels below x = 2, y = 3 at row 50: a plain curve point, with the
    // derivative's value given.
    EXPECT_EQ(Tooltip({400, 53}), "f(x) = x^2-1\nx = 2, y = 3, f'(x) = 4");
    // (100, 100), world (-4 | 2), is far from the curve, so no tooltip comes up.
    EXPECT_EQ(Tooltip({100, 100}), "");

    renderOutputForm->Ableitungzeigen1->trigger();
    // With derivatives shown, f'(x) = 2x at x = 2 gives y = 4 at row 0; row 2 is on it.
    EXPECT_EQ(Tooltip({400, 2}), "f'(x) = 2x-0\nx = 2, y = 4, f''(x) = 2")
        << "the derivative's curve, as listed";
}

// Resting the mouse on a family of a thousand curves hands the question to a thread of its own: the
// window goes on at once and shows the answer when it comes. Whatever stops the picture stops the
// answer being worked out too, and the answer of a stopped question never shows.
TEST_F(PictureExtras, TooltipOfALargeFamilyDoesNotHoldUpTheWindow) {
    EnterSineFamily(500);
    // The family's own picture is let finish first, for up to two minutes, so that only the hover
    // question runs in the background.
    ASSERT_TRUE(QTest::qWaitFor([] { return !renderOutputForm->PictureRunning(); }, 120000));
    // From here a tooltip event returns without waiting for its answer.
    renderOutputForm->hoverWait = std::chrono::milliseconds(0);
    // sin(1) ≈ 0.84 puts the curve at row 200 - 42 = 158 in column 350.
    const QPoint onTheCurves(350, 158); // (1 | 0.84), on the member sin(x)
    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));

    RestAt(onTheCurves);
    EXPECT_FALSE(QToolTip::isVisible()) << "the event waited for the answer";
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 120000));
    EXPECT_TRUE(QToolTip::text().contains("\na = 1\nx = 1, y = 0.84")) << QToolTip::text().toStdString();

    QToolTip::hideText();
    ASSERT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    // Asked again and stopped at once: StopPicture reports false because no picture runs, yet it
    // stops the pending hover answer too.
    RestAt(onTheCurves);
    EXPECT_FALSE(renderOutputForm->StopPicture()) << "no picture was running";
    renderOutputForm->hoverWait = std::chrono::hours(1);
    // With waiting back on, an empty spot must give no tooltip; a stopped answer arriving late
    // would show here instead of the empty result.
    EXPECT_EQ(Tooltip({100, 100}), "") << "the stopped answer does not come afterwards";
}

TEST_F(PictureExtras, PngIsTheScreenPictureAtOneOrTwiceTheDensity) {
    EnterFormula("0");
    EnterFormula("x^2+1");
    const QString single = PathOf("plot.png");
    const QString twice = PathOf("plot2.png");
    // Both saves finish before they return and leave the window's picture as it was, which the
    // last check confirms.
    SavePicture(*renderOutputForm, {single, TPictureFormat::Png});
    SavePicture(*renderOutputForm, {twice, TPictureFormat::DoublePng});
    const QImage screen = PlotImage();
    // The single-density PNG equals the screen picture once both are in the same pixel format.
    EXPECT_EQ(QImage(single).convertToFormat(QImage::Format_RGB32), screen);

    const QImage doubled = QImage(twice).convertToFormat(QImage::Format_RGB32);
    // Twice the density doubles both sides of the 600 × 400 plot.
    ASSERT_EQ(doubled.size(), QSize(1200, 800));
    EXPECT_EQ(doubled.pixel(600, 100), qRgb(0, 0, 0)) << "the vertical axis";
    // At twice the density world (1 | 2) is at (600 + 100, 400 - 200) = (700, 200).
    EXPECT_EQ(doubled.pixel(700, 200), kRed) << "x = 1, y = 2";
    // The minimum (0 | 1) is at row 300 and its mark reaches down to the axis at row 400, so row
    // 350 lies inside it.
    EXPECT_EQ(doubled.pixel(600, 350), kLime) << "the mark of the minimum";
    EXPECT_EQ(PlotImage(), screen) << "the window is as before";
}

TEST_F(PictureExtras, VectorPicturesShowThePlotAtTheScreensSize) {
    EnterFormula("0");
    EnterFormula("x^2+1");
    const QImage screen = PlotImage();
    const QString svgPath = PathOf("plot.svg");
    const QString pdfPath = PathOf("plot.pdf");
    SavePicture(*renderOutputForm, {svgPath, TPictureFormat::Svg});
    SavePicture(*renderOutputForm, {pdfPath, TPictureFormat::Pdf});
    EXPECT_EQ(PlotImage(), screen) << "the window is as before";

    QSvgRenderer svg(svgPath);
    ASSERT_TRUE(svg.isValid());
    // The page's size is given in millimetres; its view box holds it in the screen's pixels.
    QImage svgPage(svg.viewBox().size(), QImage::Format_RGB32);
    svgPage.fill(Qt::white);
    QPainter painter(&svgPage);
    svg.render(&painter);
    painter.end();

    // Poppler renders the PDF independently of Qt, at the screen's resolution.
    QProcess pdftoppm;
    // -r 96 renders at 96 dots per inch, so a millimetre is 96 / 25.4 pixels; -singlefile writes
    // the page to the given name with .png added, hence pdf.png.
    pdftoppm.start("pdftoppm", {"-r", "96", "-png", "-singlefile", pdfPath, PathOf("pdf")});
    ASSERT_TRUE(pdftoppm.waitForFinished(60000));
    ASSERT_EQ(pdftoppm.exitCode(), 0);
    const QImage pdfPage(PathOf("pdf.png"));
    ASSERT_FALSE(pdfPage.isNull());

    for (const auto& [name, page] : {std::pair{"SVG", svgPage}, std::pair{"PDF", pdfPage}}) {
        // The page is the plot plus margins of 10 mm across and 15 mm down in all, about 38 and 57
        // pixels at 96 dpi, allowing 2 pixels for rounding.
        EXPECT_NEAR(page.width(), 600 + 10 / 25.4 * 96, 2) << name;
        EXPECT_NEAR(page.height(), 400 + 15 / 25.4 * 96, 2) << name;
        for (double x : {-1.5, -1.0, -0.5, 0.5, 1.0, 1.5}) { // not 0, where the mark covers the curve
            const QPoint pixel = PagePixel(page, x, x * x + 1);
            // Moving the page pixel from the page's origin to the screen origin (300, 200) first
            // confirms that the screen shows the curve at the same offset.
            EXPECT_EQ(screen.pixel(pixel.x() - PagePixel(page, 0, 0).x() + 300,
                                   pixel.y() - PagePixel(page, 0, 0).y() + 200),
                      kRed)
                << "the screen shows x = " << x;
            EXPECT_TRUE(RedNear(page, pixel.x(), pixel.y())) << name << " shows x = " << x;
        }
    }
}

TEST_F(PictureExtras, UnwritablePathIsRefusedAndAFailedPictureLeavesTheOldFile) {
    // A file under /proc cannot be created, so this save must fail with its message.
    const QString unwritable = QStringLiteral("/proc/korvex-plot.png");
    try {
        SavePicture(*renderOutputForm, {unwritable, TPictureFormat::Png});
        FAIL() << "no error";
    } catch (const std::exception& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "Die Datei \"/proc/korvex-plot.png\" kann nicht geschrieben werden.");
    }
    // A refused save leaves no file behind at that path.
    EXPECT_FALSE(QFile::exists(unwritable));

    const QString path = PathOf("old.svg");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    // A plot area without width cannot be put on a page: the picture fails half way.
    TVirtualRenderer& renderer = *renderOutputForm->renderer;
    // The copy of the settings is assigned back through settings() after the throw, which puts the
    // clip rectangle back.
    const TRendererSettings before = renderer.settings();
    renderer.clipRect.right = renderer.clipRect.left;
    EXPECT_THROW(SavePicture(*renderOutputForm, {path, TPictureFormat::Svg}), std::exception);
    renderer.settings() = before;
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "old");
    // Only old.svg remains: the failed save left no file of its own beside it.
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList{"old.svg"})
        << "no temporary file left";
}

TEST_F(PictureExtras, MenuItemSavesWhereTheDialogSays) {
    const QString path = PathOf("chosen");
    QWidget* dialogParent = nullptr;
    // The dialog is replaced by a lambda that records its parent and answers with the path and the
    // PDF filter; PictureFileFor adds the .pdf ending.
    choosePictureFile = [&](QWidget* parent) -> std::optional<TPictureFile> {
        dialogParent = parent;
        return PictureFileFor(path, kPdfFilter);
    };
    renderOutputForm->Bildspeichern1->trigger();
    EXPECT_EQ(dialogParent, renderOutputForm);
    EXPECT_TRUE(QFile::exists(path + ".pdf"));

    // A dialog that returns nothing stands for Cancel: no further file is written.
    choosePictureFile = [](QWidget*) -> std::optional<TPictureFile> { return std::nullopt; };
    renderOutputForm->Bildspeichern1->trigger();
    EXPECT_EQ(QDir(directory.path()).entryList(QDir::Files), QStringList{"chosen.pdf"}) << "cancelled";
}

// A known ending decides the format whatever the filter, without regard to case as .PDF shows,
// except that .png under the double-density filter stays double density; a missing or unknown
// ending gets the filter's ending added, so /t/a.b becomes /t/a.b.pdf.
TEST(PictureFileForTest, EndingDecidesAndIsAddedWhereMissing) {
    struct {
        const char* path;
        QString filter;
        const char* file;
        TPictureFormat format;
    } const rows[] = {
        {"/t/a.png", kPngFilter, "/t/a.png", TPictureFormat::Png},
        {"/t/a.png", kDoublePngFilter, "/t/a.png", TPictureFormat::DoublePng},
        {"/t/a", kDoublePngFilter, "/t/a.png", TPictureFormat::DoublePng},
        {"/t/a", kSvgFilter, "/t/a.svg", TPictureFormat::Svg},
        {"/t/a.PDF", kPngFilter, "/t/a.PDF", TPictureFormat::Pdf},
        {"/t/a.b", kPdfFilter, "/t/a.b.pdf", TPictureFormat::Pdf},
    };
    for (const auto& row : rows) {
        const TPictureFile file = PictureFileFor(row.path, row.filter);
        EXPECT_EQ(file.path, row.file) << row.path;
        EXPECT_EQ(file.format, row.format) << row.path;
    }
}

} // namespace
