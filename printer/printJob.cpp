#include "printJob.h"

#include <QFile>
#include <QPrinter>

#include "korvexError.h"
#include "pdfLayers.h"
#include "printerCanvas.h"

namespace {

bool PrintsToPdfFile(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

[[noreturn]] void RaisePrinterError(const QPrinter& printer, const char* fileProblem,
                                    const char* printerProblem) {
    const bool toFile = !printer.outputFileName().isEmpty();
    const QString message = QString::fromUtf8(toFile ? fileProblem : printerProblem)
                                .arg(toFile ? printer.outputFileName() : printer.printerName());
    throw EKorvexError(message.toStdString());
}

} // namespace

TPrintJob::TPrintJob(QPrinter& printer, TPainterCanvas& canvas) : printer_(printer), canvas_(canvas) {
    if (!painter_.begin(&printer_))
        RaisePrinterError(printer_, "Die Datei \"%1\" kann nicht geschrieben werden.",
                          "Der Drucker \"%1\" kann keinen Druckauftrag beginnen.");
    // Qt's print and PDF engines keep the pen and brush of the previous job, while a new painter
    // takes them for its defaults and does not send them again: the page header of a second job
    // would come out in the colour of the first job's last curve. Changing both once makes the
    // painter state them.
    painter_.setPen(Qt::NoPen);
    painter_.setPen(QPen());
    painter_.setBrush(Qt::SolidPattern);
    painter_.setBrush(QBrush());
    canvas_.SetPenColor(0);
    canvas_.SetFontColor(0);
    canvas_.SetPainter(&painter_);
    if (PrintsToPdfFile(printer_))
        canvas_.SetLayerBreak(
            [this] {
                if (printer_.newPage()) layered_ = true;
            },
            layerBytes);
}

TPrintJob::~TPrintJob() {
    if (finished_) return;
    // The page is incomplete. Qt's PDF writer cannot abort, so the document is closed and the
    // file, which holds only part of the page, is removed.
    printer_.abort();
    Finish();
    if (!printer_.outputFileName().isEmpty()) QFile::remove(printer_.outputFileName());
}

void TPrintJob::End() {
    if (!Finish() || (layered_ && !StackPdfPages(printer_.outputFileName())))
        RaisePrinterError(printer_, "Die Datei \"%1\" konnte nicht fertig geschrieben werden.",
                          "Der Druckauftrag an \"%1\" konnte nicht abgeschlossen werden.");
}

bool TPrintJob::Finish() {
    finished_ = true;
    canvas_.SetLayerBreak(nullptr, 0);
    canvas_.SetPainter(nullptr);
    return painter_.end();
}
