#pragma once

// One print job: begin document, draw, end document. A job that is left without being ended, because
// drawing its page failed, is aborted, so that the printer is free for the next one. A page printed
// to a PDF file is drawn in layers that are stacked into one page at the end (pdfLayers.h), so that
// the memory a page takes stays bounded however many curves it has.

#include <QPainter>
#include <cstddef>

class QPrinter;
class TPainterCanvas;

class TPrintJob {
  public:
    /// Begins a document on printer and lets canvas draw on it. A printer that cannot start a job
    /// raises an error.
    TPrintJob(QPrinter& printer, TPainterCanvas& canvas);
    TPrintJob(const TPrintJob&) = delete;
    TPrintJob& operator=(const TPrintJob&) = delete;
    ~TPrintJob();

    /// Ends the document and hands it to the printer.
    void End();

    /// About this much page description is held in memory before a page printed to a PDF file
    /// starts a new layer.
    static inline std::size_t layerBytes = 32 << 20;

  private:
    /// Stops drawing on the printer; the canvas no longer draws.
    bool Finish();

    QPrinter& printer_;
    TPainterCanvas& canvas_;
    QPainter painter_;
    bool finished_ = false;
    bool layered_ = false; ///< a further layer of the page was started
};
