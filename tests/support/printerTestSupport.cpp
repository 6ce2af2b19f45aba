/*
 * PrintingTest replaces the printer set-up callback setupPrinter with one that answers from
 * setupAnswers. A confirmed answer points the printer at an A4 PDF in a temporary folder. The
 * poppler tools pdftotext, pdfinfo and pdftoppm read that file back as text, a page count or the
 * first page's pixels. SetUp swaps the callback before WindowsTest::SetUp creates the windows, and
 * TearDown restores it only after they are destroyed.
 */
#include "printerTestSupport.h"

#include <QFile>
#include <QPageSize>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "printerSetupDialog.h"

namespace {

/// The output of one of poppler's tools; a missing tool fails the test.
QByteArray RunTool(const QString& tool, const QStringList& arguments) {
    // findExecutable searches the PATH, and an empty result means the tool is not installed.
    const QString program = QStandardPaths::findExecutable(tool);
    if (program.isEmpty()) {
        ADD_FAILURE() << tool.toStdString() << " is missing: scripts/setup.sh installs poppler-utils";
        return {};
    }
    QProcess process;
    process.start(program, arguments);
    // The tool gets 30 seconds. A timeout or a non-zero exit code is reported, and whatever output
    // was produced is still returned.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        ADD_FAILURE() << tool.toStdString() << " failed: " << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

} // namespace

void PrintingTest::SetUp() {
    ASSERT_TRUE(folder.isValid());
    pdfFile = folder.filePath(QStringLiteral("plot.pdf"));
    // The real callback is kept so that TearDown can put it back.
    realSetupDialog_ = setupPrinter;
    setupPrinter = [this](QWidget*, QPrinter& printer, TSetupPurpose) {
        ++setupDialogs;
        if (setupAnswers.empty()) {
            ADD_FAILURE() << "the printer set-up dialog opened unexpectedly";
            return false;
        }
        const bool confirmed = setupAnswers.front();
        setupAnswers.pop_front();
        // A declined answer returns false without touching the printer.
        if (confirmed) SetUpPdfPrinter(printer, pdfFile, orientation);
        return confirmed;
    };
    // Windows are created only after the callback is replaced.
    WindowsTest::SetUp();
}

void PrintingTest::TearDown() {
    WindowsTest::TearDown();
    setupPrinter = realSetupDialog_;
}

void PrintingTest::SetUpPdfPrinter(QPrinter& printer, const QString& file,
                                   QPageLayout::Orientation orientation) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(orientation);
}

QString PrintingTest::PdfText(const QString& file) {
    return QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}));
}

int PrintingTest::PdfPages(const QString& file) {
    const QString info = QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {file}));
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // The count comes from pdfinfo's "Pages:" line, and output without that line gives 0.
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}

QImage PrintingTest::PdfPageImage(const QString& file, int dotsPerInch) {
    const QByteArray picture =
        RunTool(QStringLiteral("pdftoppm"),
                {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dotsPerInch),
                 QStringLiteral("-aa"), QStringLiteral("no"), QStringLiteral("-aaVector"),
                 QStringLiteral("no"), QStringLiteral("-singlefile"), file});
    // Smoothing is switched off for both text and vector art, so pixels keep exact colours. RGB32
    // matches the format of WindowsTest::PlotImage.
    return QImage::fromData(picture, "PNG").convertToFormat(QImage::Format_RGB32);
}
