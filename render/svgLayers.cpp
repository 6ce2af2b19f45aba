#include "svgLayers.h"

#include <QPainter>
#include <QSvgGenerator>

namespace {

// Qt writes a document as its head, empty definitions (the picture has no gradients or patterns),
// the opening line of the outermost group, the drawing, and the ends of that group and the document.
constexpr QByteArrayView kBeforeDrawing("<defs>\n</defs>\n<g ");
constexpr QByteArrayView kAfterDrawing("</g>\n</svg>");

} // namespace

TSvgLayers::TSvgLayers(QIODevice& file, QSize size, double dpi) : file_(file), size_(size), dpi_(dpi) {
    BeginLayer();
}

TSvgLayers::~TSvgLayers() = default;

void TSvgLayers::BeginLayer() {
    layer_.close();
    layer_.setData(QByteArray());
    layer_.open(QIODevice::WriteOnly);
    generator_ = std::make_unique<QSvgGenerator>();
    generator_->setOutputDevice(&layer_);
    generator_->setResolution(static_cast<int>(dpi_));
    generator_->setSize(size_);
    generator_->setViewBox(QRect(QPoint(0, 0), size_));
    generator_->setTitle(QStringLiteral("Korvex"));
}

bool TSvgLayers::Break(QPainter& painter) {
    painter.end();
    if (!WriteLayer(false)) return false;
    BeginLayer();
    return painter.begin(generator_.get());
}

bool TSvgLayers::Finish() {
    return WriteLayer(true);
}

bool TSvgLayers::WriteLayer(bool last) {
    const QByteArray& text = layer_.data();
    const qsizetype definitions = text.indexOf(kBeforeDrawing);
    const qsizetype drawing = definitions < 0 ? -1 : text.indexOf('\n', definitions + kBeforeDrawing.size());
    const qsizetype end = text.lastIndexOf(kAfterDrawing);
    if (drawing < 0 || end < drawing) return false;
    const qsizetype from = first_ ? 0 : drawing + 1;
    const qsizetype to = last ? text.size() : end;
    first_ = false;
    return file_.write(text.constData() + from, to - from) == to - from;
}
