/*
 * Builds the game's sprites from character pictures and paints them side by side into one image
 * strip. Each picture is an array of kTileSize rows of kTileSize letters; TileFromArt turns each
 * letter into a pixel through ArtColor. DrawSnakeTiles places every tile at x = index · kTileSize.
 * The head and tongue are drawn once looking right, and Turned makes the other three directions
 * from that drawing.
 */
#include "snakeTiles.h"

#include <QPainter>
#include <QTransform>

#include <array>

namespace {

using TPixelArt = std::array<const char*, kTileSize>;

// Maps one picture letter to its pixel colour; the letters are the only palette the pictures use.
QColor ArtColor(char code) {
    switch (code) {
    case 'G': return QColor(0x34, 0xB0, 0x44); // body green
    case 'D': return QColor(0x17, 0x62, 0x22); // body outline
    case 'L': return QColor(0x9C, 0xE6, 0x9C); // highlight
    case 'W': return QColor(0xF6, 0xEF, 0xD9); // egg shell, eye white
    case 'S': return QColor(0xC9, 0xBD, 0x9C); // egg shadow
    case 'R': return QColor(0xE8, 0x24, 0x24); // tongue
    case 'B': return QColor(0xB4, 0x52, 0x32); // brick
    case 'M': return QColor(0x84, 0x84, 0x84); // mortar
    // Every other letter, the '.' of the pictures included, becomes black.
    default: return QColor(Qt::black);
    }
}

// Row y of the picture gives the pixels of image row y, so art[y][x] is column x. Each row string
// must hold at least kTileSize letters.
QImage TileFromArt(const TPixelArt& art) {
    QImage tile(kTileSize, kTileSize, QImage::Format_RGB32);
    for (int y = 0; y < kTileSize; ++y)
        for (int x = 0; x < kTileSize; ++x)
            tile.setPixelColor(x, y, ArtColor(art[y][x]));
    return tile;
}

// Heads and tongues are drawn looking right and turned clockwise for down, left and up.
QImage Turned(const QImage& lookingRight, int direction) {
    // Direction 0 is no turn, so the first of the four tiles is the drawing as it stands; 1, 2 and
    // 3 turn it by 90°, 180° and 270°.
    return lookingRight.transformed(QTransform().rotate(90.0 * direction));
}

const TPixelArt kEggArt = {
    "..........", //
    "....WW....", //
    "...WWWW...", //
    "...WWWW...", //
    "..WWWWWW..", //
    "..WWWWWW..", //
    "..WWWWSS..", //
    "...WWSS...", //
    "....SS....", //
    "..........", //
};

// Ordered from head toward tail: stage 0 bulges out to the tile's edges with the whole egg, and
// each later stage shows less egg inside a normal body outline.
const TPixelArt kBodyWithEggArt[4] = {
    {
        "..DDDDDD..", //
        ".DDWWWWDD.", //
        "DDWWWWWWDD", //
        "DWWWWWWWWD", //
        "DWWWWWWWWD", //
        "DWWWWWWWWD", //
        "DWWWWWWSSD", //
        "DDWWWWSSDD", //
        ".DDWSSSDD.", //
        "..DDDDDD..", //
    },
    {
        "..........", //
        "..DDDDDD..", //
        ".DGWWWWGD.", //
        ".DWWWWWWD.", //
        ".DWWWWWWD.", //
        ".DWWWWWWD.", //
        ".DWWWWSSD.", //
        ".DGWSSSGD.", //
        "..DDDDDD..", //
        "..........", //
    },
    {
        "..........", //
        "..DDDDDD..", //
        ".DGGGGGGD.", //
        ".DGGWWGGD.", //
        ".DGWWWWGD.", //
        ".DGWWWSGD.", //
        ".DGGWSGGD.", //
        ".DGGGGGGD.", //
        "..DDDDDD..", //
        "..........", //
    },
    {
        "..........", //
        "..DDDDDD..", //
        ".DGLGGGGD.", //
        ".DLGGGGGD.", //
        ".DGGWWGGD.", //
        ".DGGWSGGD.", //
        ".DGGGGGGD.", //
        ".DGGGGGGD.", //
        "..DDDDDD..", //
        "..........", //
    },
};

const TPixelArt kBodyArt = {
    "..........", //
    "..DDDDDD..", //
    ".DGLGGGGD.", //
    ".DLGGGGGD.", //
    ".DGGGGGGD.", //
    ".DGGGGGGD.", //
    ".DGGGGGGD.", //
    ".DGGGGGGD.", //
    "..DDDDDD..", //
    "..........", //
};

const TPixelArt kHeadLookingRightArt = {
    "..........", //
    ".DDDDDDD..", //
    "GGGGWWGGD.", //
    "GLGGWDGGGD", //
    "GGGGGGGGGD", //
    "GGGGGGGGGD", //
    "GGGGWDGGGD", //
    "GGGGWWGGD.", //
    ".DDDDDDD..", //
    "..........", //
};

const TPixelArt kTongueRightArt = {
    "..........", //
    "..........", //
    ".......R..", //
    "......R...", //
    "RRRRRR....", //
    "RRRRRR....", //
    "......R...", //
    ".......R..", //
    "..........", //
    "..........", //
};

// Mortar fills the last column and rows 4 and 9, and the lower course has its joint at column 4,
// so placed tiles continue the brick bond across cell edges.
const TPixelArt kWallArt = {
    "BBBBBBBBBM", //
    "BBBBBBBBBM", //
    "BBBBBBBBBM", //
    "BBBBBBBBBM", //
    "MMMMMMMMMM", //
    "BBBBMBBBBB", //
    "BBBBMBBBBB", //
    "BBBBMBBBBB", //
    "BBBBMBBBBB", //
    "MMMMMMMMMM", //
};

} // namespace

QImage DrawSnakeTiles() {
    // One row of kTileCount tiles; its height is a single tile.
    QImage strip(kTileCount * kTileSize, kTileSize, QImage::Format_RGB32);
    QPainter painter(&strip);
    // Draws a finished tile at its slot; for example index 3 lands at x = 30 to 39.
    const auto put = [&](int index, const QImage& tile) { painter.drawImage(index * kTileSize, 0, tile); };
    put(kTileEgg, TileFromArt(kEggArt));
    // Stage 0 goes to the slot right after the plain egg, stage 3 to the fourth slot after it.
    for (int stage = 0; stage < 4; ++stage)
        put(kTileEgg + 1 + stage, TileFromArt(kBodyWithEggArt[stage]));
    put(kTileBody, TileFromArt(kBodyArt));
    // Each direction gets its own head slot and its own tongue slot, in the order right, down,
    // left, up.
    for (int direction = 0; direction < 4; ++direction) {
        put(kTileHead + direction, Turned(TileFromArt(kHeadLookingRightArt), direction));
        put(kTileTongue + direction, Turned(TileFromArt(kTongueRightArt), direction));
    }
    put(kTileWall, TileFromArt(kWallArt));
    return strip;
}
