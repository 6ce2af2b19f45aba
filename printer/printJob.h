#pragma once

// One print job: begin document, draw, end document. The page is drawn in layers into a PDF file of
// its own (layeredPdf.h), so that the memory a page takes stays bounded however many curves it has,
// and it goes on only once it is whole: to the PDF file chosen in the print dialog, which it
// replaces in one step, or to the printer service with the dialog's printer, paper, orientation and
// copies. A job that is left without being ended, because drawing its page failed or was cancelled,
// leaves no sheet, no job and any old file of the chosen name as it was.

#include <QPainter>
#include <QSaveFile>
#include <cstddef>
#include <memory>

#include "layeredPdf.h"

class QPrinter;
class TPainterCanvas;

class TPrintJob {
  public:
    /// Begins a document laid out for printer and lets canvas draw on it. A job that cannot start
    /// raises an error.
    TPrintJob(QPrinter& printer, TPainterCanvas& canvas);
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;
    ~TPrintJob();

    /// Ends the document and hands it to the printer.
    void End();

    /// About this much page description is held in memory before the page starts a new layer. The
    /// layer before is compressed into the file there, on the drawing thread, where "Abbrechen" waits
    /// for it: Qt's PDF engine compresses a page's description at about 16 MB/s, and this much takes
    /// 10 to 15 ms.
    static inline std::size_t layerBytes = 128 << 10;

  private:
    /// Stops drawing; the canvas no longer draws.
    void StopCanvas();

    QPrinter& printer_;
    TPainterCanvas& canvas_;
    std::unique_ptr<TLayeredPdf> page_;
    QSaveFile file_; ///< the PDF file chosen instead of a printer; unused for a printer
    std::unique_ptr<QPainter> painter_ = std::make_unique<QPainter>();
    bool finished_ = false;
};
