#pragma once

// The print preview window: measures the current printer's page, shows it at reduced size filled by
// the page drawer, and prints it. It knows nothing about plots; the plot window registers its
// page-drawing operation as the page drawer.

#include <QDialog>
#include <QPrinter>
#include <cstdint>
#include <functional>

#include "pageInfo.h"
#include "printerCanvas.h"
#include "printerSetupDialog.h"

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class TCanvas;
class TImage;

/// Draws page number page (from 1) on canvas, whose origin is the printable area's top-left
/// corner; scale turns the printer's pixels into the canvas's pixels (1 on the printer).
using TPageDrawer = std::function<void(TCanvas& canvas, TPageInfo& info, long double scale, int32_t page)>;

class TprintPreviewFrm : public QDialog {
  public:
    /// owner is the window the preview belongs to and stays above.
    explicit TprintPreviewFrm(QWidget* owner = nullptr);

    QFrame* Panel1 = nullptr;
    QPushButton* printBtn = nullptr;
    QPushButton* printerSetup = nullptr;
    QLabel* noPrinterNote = nullptr; ///< says that the page goes to a PDF file, when no printer is chosen
    QScrollArea* ScrollBox1 = nullptr;
    TImage* Image1 = nullptr;
    TPrinterSetupDialog PrinterSetupDialog1;

    TPageInfo pageInfo;     ///< the current printer's page, as last read
    TPageDrawer pageDrawer; ///< fills a page; may be empty

    /// The printer that jobs go to and whose page is previewed.
    QPrinter& Printer() { return printer_; }

    /// Shows the window modally; returns when it is closed.
    void ShowPreview();
    /// Prints the one page; with askSetup the printer set-up dialog comes first, owned by opener,
    /// and cancelling it prints nothing.
    void PrintPages(bool askSetup, QWidget* opener = nullptr);
    void ReadPrinterPage();
    /// Draws the empty page into the image as large as fits, and lets the page drawer fill it.
    void LayoutPreview();

    void FormCreate();
    void FormShow();
    /// Shows the note that the page becomes a PDF file exactly when the printer is a file.
    void ShowPrinterNote();
    void ScrollBox1Resize();
    void printerSetupClick();
    void printBtnClick();
    void FormKeyUp(int key);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

  private:
    QPrinter printer_{QPrinter::HighResolution};
    TPainterCanvas printerCanvas_; ///< the printer's canvas; draws while a job runs
    bool enterPressed_ = false;    ///< Enter went down in this window and has not come up yet
};

extern TprintPreviewFrm* printPreviewFrm;
