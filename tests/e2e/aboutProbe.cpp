// Tells the end-to-end journeys what the about window looks like on this display, so that they can
// aim real mouse drags at single letters and recognise the game's tiles in screenshots: prints, as
// JSON, where each label of a new about window sits with the right edge of each of its characters,
// and the tile strip of the game.

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <cstdio>

#include "QorInfoDialog.h"
#include "errorDisplay.h"
#include "snakeTiles.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    SetApplicationTitle(QStringLiteral("Korvex 0.13 BETA"));
    TQorAboutDialogfrm window;
    window.setAttribute(Qt::WA_DontShowOnScreen);
    window.show();

    QJsonArray labels;
    for (QLabel* label : window.Labels()) {
        QJsonArray rightEdges;
        for (qsizetype i = 1; i <= label->text().size(); ++i)
            rightEdges.append(label->fontMetrics().horizontalAdvance(label->text().left(i)));
        const QPoint corner = label->mapTo(&window, QPoint(0, 0));
        labels.append(QJsonObject{{"name", label->objectName()},
                                  {"text", label->text()},
                                  {"x", corner.x()},
                                  {"y", corner.y()},
                                  {"height", label->height()},
                                  {"rightEdges", rightEdges}});
    }

    const QImage strip = DrawSnakeTiles().convertToFormat(QImage::Format_RGB32);
    QJsonArray tiles;
    for (int tile = 0; tile < kTileCount; ++tile) {
        QJsonArray pixels;
        for (int y = 0; y < kTileSize; ++y)
            for (int x = 0; x < kTileSize; ++x)
                pixels.append(static_cast<qint64>(strip.pixel(tile * kTileSize + x, y) & 0xFFFFFF));
        tiles.append(pixels);
    }

    const QJsonObject result{{"labels", labels},
                             {"tiles", tiles},
                             {"puzzleLetterWidth", window._eeAccess1->fontMetrics().horizontalAdvance(u'A')},
                             {"tileSize", kTileSize},
                             {"tileHead", kTileHead},
                             {"tileEgg", kTileEgg},
                             {"tileWall", kTileWall},
                             {"columns", TSnakeGame::kBoardColumns},
                             {"rows", TSnakeGame::kBoardRows}};
    std::fputs(QJsonDocument(result).toJson(QJsonDocument::Compact).constData(), stdout);
    return 0;
}
