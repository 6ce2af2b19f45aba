#include "fonts.h"

#include <QStringList>

QFont PixelFont(const QString& family, int pixelHeight) {
    QFont font(family);
    font.setPixelSize(pixelHeight);
    return font;
}

QFont DefaultFont() {
    QFont font = PixelFont(QStringLiteral("MS Sans Serif"), 11);
    // Where that face is missing, one with equally narrow letters, so that texts fit the places the
    // windows give them.
    font.setFamilies(QStringList{QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"),
                                 QStringLiteral("Arial")});
    return font;
}
