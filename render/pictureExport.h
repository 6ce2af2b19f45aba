#pragma once

// The plot saved as a picture: PNG at the window's pixel density or twice it, and SVG or PDF drawn
// through the page rendering of printing, so that the vector pictures show the printed page at any
// size. A file is written whole or not at all. Saving a picture of many curves shows how far it got,
// and cancelling it leaves the file as it was.

#include <QImage>
#include <QString>
#include <functional>
#include <optional>

class QWidget;
class TrenderOutputForm;

enum class TPictureFormat { Png, DoublePng, Svg, Pdf };

struct TPictureFile {
    QString path;
    TPictureFormat format = TPictureFormat::Png;
};

/// The file dialog's choices, in order.
inline const QString kPngFilter = QStringLiteral("PNG-Bild (*.png)");
inline const QString kDoublePngFilter = QStringLiteral("PNG-Bild, doppelte Pixeldichte (*.png)");
inline const QString kSvgFilter = QStringLiteral("SVG-Grafik (*.svg)");
inline const QString kPdfFilter = QStringLiteral("PDF-Dokument (*.pdf)");

/// The picture file for a path chosen with a filter of the dialog: the format of the path's ending
/// where it names one (".png" with the double-density filter is the double density), otherwise the
/// filter's format with its ending added.
TPictureFile PictureFileFor(const QString& path, const QString& filter);

/// Asks where to save the picture; nothing when the user cancels.
extern std::function<std::optional<TPictureFile>(QWidget* parent)> choosePictureFile;

/// The window's picture as the screen shows it, with density times as many pixels each way.
QImage PlotPicture(TrenderOutputForm& window, int density);

/// Writes the picture. A file that cannot be written raises "Die Datei "…" kann nicht geschrieben
/// werden." and leaves any file of that name as it was.
void SavePicture(TrenderOutputForm& window, const TPictureFile& file);
