/*
 * Runs one print job. The constructor opens the chosen file when printing to PDF, opens the
 * layered page with a painter on it, and gives the canvas that painter and the layer breaks. End
 * finishes the page and either sends it to the printer service or copies it into the save file and
 * commits it. A job destroyed before End drops its page instead.
 */
#include "printJob.h"

#include <QPrinter>

#include "korvexError.h"
#include "printerCanvas.h"
#include "printerHandOver.h"

namespace {

bool PrintsToFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat;
}

[[noreturn]] void RaisePrinterError(const QPrinter& printer, const char* fileProblem,
                                    const char* printerProblem) {
    const bool toFile = PrintsToFile(printer);
    // The %1 takes the file name or the printer name, whichever matches the text chosen.
    const QString message = QString::fromUtf8(toFile ? fileProblem : printerProblem)
                                .arg(toFile ? printer.outputFileName() : printer.printerName());
    throw EKorvexError(message.toStdString());
}

[[noreturn]] void RaiseStartError(const QPrinter& printer) {
    RaisePrinterError(printer, "Die Datei \"%1\" kann nicht geschrieben werden.",
                      "Der Drucker \"%1\" kann keinen Druckauftrag beginnen.");
}

[[noreturn]] void RaiseEndError(const QPrinter& printer) {
    RaisePrinterError(printer, "Die Datei \"%1\" konnte nicht fertig geschrieben werden.",
                      "Der Druckauftrag an \"%1\" konnte nicht abgeschlossen werden.");
}

} // namespace

TPrintJob::TPrintJob(QPrinter& printer, TPainterCanvas& canvas)
    : printer_(printer), canvas_(canvas),
      page_(std::make_unique<TLayeredPdf>(printer.pageLayout(), printer.resolution(), printer.docName())) {
    if (PrintsToFile(printer_)) {
        file_.setFileName(printer_.outputFileName());
        // An empty file name is refused without trying to open it.
        if (printer_.outputFileName().isEmpty() || !file_.open(QIODevice::WriteOnly))
            RaiseStartError(printer_);
    }
    if (!page_->IsOpen() || !painter_->begin(&page_->Device())) RaiseStartError(printer_);
    canvas_.SetPenColor(0);
    canvas_.SetFontColor(0);
    canvas_.SetPainter(painter_.get());
    // Each time the canvas has gathered about layerBytes of page description, it calls Break so
    // that the page starts a new layer.
    canvas_.SetLayerBreak([this] { page_->Break(); }, layerBytes);
}

TPrintJob::~TPrintJob() {
    if (finished_) return;
    // The page is incomplete: its temporary file goes, and so does the unfinished PDF file, while
    // an old file of that name stays.
    StopCanvas();
    DropPage(std::move(painter_), std::move(page_));
}

void TPrintJob::End() {
    StopCanvas();
    if (!painter_->end() || !page_->Finish()) RaiseEndError(printer_);
    if (!PrintsToFile(printer_)) {
        if (!HandToPrinter(printer_, page_->FileName())) RaiseEndError(printer_);
        return;
    }
    // A write that failed on the way, on a full disk, must not be committed: the old file stays.
    if (!page_->CopyTo(file_) || !file_.flush() || !file_.commit()) RaiseEndError(printer_);
}

void TPrintJob::StopCanvas() {
    // Once this has run, the destructor does nothing, whether End then succeeds or raises.
    finished_ = true;
    // Afterwards the canvas holds neither this job's painter nor a callback into the job.
    canvas_.SetLayerBreak(nullptr, 0);
    canvas_.SetPainter(nullptr);
}
