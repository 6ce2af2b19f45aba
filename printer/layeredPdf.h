#pragma once

// A PDF page drawn in layers (pdfLayers.h) into a temporary file of its own, which goes where it
// belongs only once the page is whole: to the chosen file, or to the printer service. A page that is
// cancelled or fails half way leaves nothing behind but the temporary file, which goes with it.

#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryFile>
#include <memory>

class QPainter;

class TLayeredPdf {
  public:
    /// A page laid out as layout at resolution dots per inch, with title in its document information.
    TLayeredPdf(const QPageLayout& layout, int resolution, const QString& title);
    TLayeredPdf(const TLayeredPdf&) = delete;
    TLayeredPdf& operator=(const TLayeredPdf&) = delete;
    ~TLayeredPdf();

    /// False when no temporary file could be made: there is nothing to draw on.
    bool IsOpen() const { return writer_ != nullptr; }
    /// The device the page is drawn on.
    QPdfWriter& Device() { return *writer_; }
    /// Starts a new layer of the page, between two drawings.
    void Break();
    /// Stacks the layers into the one page, once the painter has ended. False when the temporary
    /// file could not be written whole.
    bool Finish();
    /// The finished page's file.
    QString FileName() const { return file_.fileName(); }
    /// Copies the finished page to device. False when device does not take all of it.
    bool CopyTo(QIODevice& device);

  private:
    /// The temporary file, which remembers a write that it did not take whole: Qt's PDF writer does
    /// not look, and the file's own error is reset by its next seek.
    class TFile : public QTemporaryFile {
      public:
        bool Failed() const { return failed_; }

      protected:
        qint64 writeData(const char* data, qint64 length) override {
            const qint64 written = QTemporaryFile::writeData(data, length);
            failed_ = failed_ || written != length;
            return written;
        }

      private:
        bool failed_ = false;
    };

    TFile file_;
    std::unique_ptr<QPdfWriter> writer_;
    bool layered_ = false; ///< a further layer of the page was started
};

/// Drops a page that will not be finished, with the painter still drawing on it: the painter ends and
/// the page goes with its temporary file, beside the caller, who returns at once.
void DropPage(std::unique_ptr<QPainter> painter, std::unique_ptr<TLayeredPdf> page);
