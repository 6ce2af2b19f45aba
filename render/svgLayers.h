#pragma once

// A picture saved as SVG in layers. Qt's SVG generator keeps the whole document in memory until
// painting ends, as text of two bytes a character: gigabytes for a large family of curves. Each
// layer is a document of its own in memory instead, and its drawing goes to the file as soon as the
// next layer begins: the file gets the first document's head, the drawing of every layer in order
// and the last document's end, and reads as the document drawn whole.

#include <QBuffer>
#include <QSize>
#include <memory>

class QPainter;
class QSvgGenerator;

class TSvgLayers {
  public:
    /// The layers of a picture of size pixels at the screen's resolution, to be written to file.
    TSvgLayers(QIODevice& file, QSize size, double dpi);
    TSvgLayers(const TSvgLayers&) = delete;
    TSvgLayers& operator=(const TSvgLayers&) = delete;
    ~TSvgLayers();

    /// The device that the current layer is drawn on.
    QSvgGenerator& Device() { return *generator_; }
    /// Ends the current layer, which painter draws, writes its drawing and begins the next layer on
    /// painter. False when the file cannot take it.
    bool Break(QPainter& painter);
    /// Writes the last layer, once painting on it has ended. False when the file cannot take it.
    bool Finish();

  private:
    void BeginLayer();
    bool WriteLayer(bool last);

    QIODevice& file_;
    const QSize size_;
    const double dpi_;
    QBuffer layer_;
    std::unique_ptr<QSvgGenerator> generator_;
    bool first_ = true;
};
