#pragma once

#include <QFont>
#include <QString>

/// A font of the given family whose characters are pixelHeight pixels high.
QFont PixelFont(const QString& family, int pixelHeight);

/// The program's font for windows, dialogs and new canvases: "MS Sans Serif" at 11 pixels.
QFont DefaultFont();
