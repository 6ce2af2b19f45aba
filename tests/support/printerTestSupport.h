#pragma once

// The program's windows with a PDF file in place of the printer, and the PDF tools that read the
// printed file back as a user would see it.

#include <QImage>
#include <QPageLayout>
#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>

#include "printerSetupDialog.h"
#include "windowsFixture.h"

class QPrinter;

/// The windows as start-up creates them; the printer set-up dialog is answered from setupAnswers
/// and, when confirmed, sets up A4 in the chosen orientation, printing to pdfFile.
class PrintingTest : public WindowsTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    /// A PDF printer on A4 that writes to file.
    static void SetUpPdfPrinter(QPrinter& printer, const QString& file, QPageLayout::Orientation orientation);

    /// The text of the PDF file (pdftotext).
    static QString PdfText(const QString& file);
    /// The number of pages of the PDF file (pdfinfo).
    static int PdfPages(const QString& file);
    /// The first page rendered without smoothing at dotsPerInch (pdftoppm).
    static QImage PdfPageImage(const QString& file, int dotsPerInch);

    QTemporaryDir folder;
    QString pdfFile;
    std::deque<bool> setupAnswers;                                ///< what the set-up dialog answers, in turn
    QPageLayout::Orientation orientation = QPageLayout::Portrait; ///< chosen in the dialog
    int setupDialogs = 0;                                         ///< how often the set-up dialog opened

  private:
    std::function<bool(QWidget*, QPrinter&, TSetupPurpose)> realSetupDialog_;
};
