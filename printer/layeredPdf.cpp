/*
 * Draws one page through QPdfWriter into a temporary file. Break starts a further PDF page as a
 * new layer. Finish releases the writer, checks the file and, only when a layer was started,
 * stacks the pages into one. CopyTo then streams the file out from its start.
 */
#include "layeredPdf.h"

#include <QPainter>

#include "backgroundDisposal.h"
#include "pdfLayers.h"

namespace {

/// The finished page goes on in pieces of this size.
constexpr qint64 kCopyBytes = 1 << 20;

} // namespace

TLayeredPdf::TLayeredPdf(const QPageLayout& layout, int resolution, const QString& title) {
    if (!file_.open()) return;
    writer_ = std::make_unique<QPdfWriter>(&file_);
    writer_->setResolution(resolution);
    writer_->setPageLayout(layout);
    writer_->setTitle(title);
    writer_->setCreator(QStringLiteral("Korvex"));
}

TLayeredPdf::~TLayeredPdf() = default;

void TLayeredPdf::Break() {
    if (writer_->newPage()) layered_ = true;
}

bool TLayeredPdf::Finish() {
    writer_.reset();
    return file_.flush() && !file_.Failed() && (!layered_ || StackPdfPages(file_.fileName()));
}

bool TLayeredPdf::CopyTo(QIODevice& device) {
    if (!file_.seek(0)) return false;
    while (!file_.atEnd()) {
        const QByteArray piece = file_.read(kCopyBytes);
        // An empty read before the end counts as a failure, so a read error cannot loop forever.
        if (piece.isEmpty() || device.write(piece) != piece.size()) return false;
    }
    return true;
}

void DropPage(std::unique_ptr<QPainter> painter, std::unique_ptr<TLayeredPdf> page) {
    // Shared only to be copyable into the work; nothing else holds them.
    DisposeInBackground([painter = std::shared_ptr<QPainter>(std::move(painter)),
                         page = std::shared_ptr<TLayeredPdf>(std::move(page))]() mutable {
        // The painter ends while the page it draws on still exists, and only then is the page
        // released.
        painter->end();
        painter.reset();
        page.reset();
    });
}
