#pragma once

#include <QImage>

/// Edge of a tile and of a board cell, in pixels.
constexpr int tileSize = 10;
constexpr int tileCount = 15;

// Tile indices in the strip. Heads and tongues come in the order of the game's directions: right, down,
// left, up, so that the tile is the first index plus the direction.
constexpr int tileEgg = 0;
constexpr int tileBody = 5;    ///< a plain body segment; 1 to 4 are body segments with a swallowed egg
constexpr int tileHead = 6;    ///< 6 to 9
constexpr int tileTongue = 10; ///< 10 to 13
constexpr int tileWall = 14;

/// The game's tile strip, tileCount tiles side by side; tile k covers x = 10·k to 10·k + 9. Tiles 1 to 4 show
/// a body segment with a swallowed egg that gets smaller on its way toward the tail.
QImage drawSnakeTiles();
