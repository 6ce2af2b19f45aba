/*
 * Turns the print dialog's paper, orientation and copy count into CUPS job options and submits the
 * PDF file with cupsPrintFile to the chosen printer, with the document's name as the job title.
 */
#include "printerHandOver.h"

#include <QPageSize>
#include <QPrinter>
#include <cups/cups.h>

namespace {

/// The job options for the dialog's choices.
class TJobOptions {
  public:
    TJobOptions() = default;
    TJobOptions(const TJobOptions&) = delete;
    TJobOptions& operator=(const TJobOptions&) = delete;
    // Frees the array that cupsAddOption grows, on every return from HandToPrinter; copying is
    // deleted so that the array is never freed twice.
    ~TJobOptions() { cupsFreeOptions(count_, options_); }

    void Add(const char* name, const QByteArray& value) {
        count_ = cupsAddOption(name, value.constData(), count_, &options_);
    }

    int Count() const { return count_; }
    cups_option_t* Options() const { return options_; }

  private:
    int count_ = 0;
    cups_option_t* options_ = nullptr;
};

} // namespace

bool HandToPrinter(const QPrinter& printer, const QString& path) {
    TJobOptions options;
    options.Add("media", printer.pageLayout().pageSize().key().toUtf8());
    // The page is laid out for the orientation already; saying it keeps a driver from turning it.
    options.Add("orientation-requested",
                printer.pageLayout().orientation() == QPageLayout::Landscape ? "4" : "3");
    options.Add("copies", QByteArray::number(printer.copyCount()));
    const QByteArray destination = printer.printerName().toUtf8();
    const QByteArray file = path.toLocal8Bit();
    const QByteArray title = printer.docName().toUtf8();
    // cupsPrintFile returns the new job's id, or 0 when the job was not accepted.
    return cupsPrintFile(destination.constData(), file.constData(), title.constData(), options.Count(),
                         options.Options()) != 0;
}
