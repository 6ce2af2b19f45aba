#pragma once

// One print job: begin document, draw, end document. A job that is left without being ended, because
// drawing its page failed, is aborted, so that the printer is free for the next one.

#include <QPainter>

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

  private:
    /// Stops drawing on the printer; the canvas no longer draws.
    bool Finish();

    QPrinter& printer_;
    TPainterCanvas& canvas_;
    QPainter painter_;
    bool finished_ = false;
};
