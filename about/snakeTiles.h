#pragma once

#include <QImage>

#include "snakeGame.h"

/// Edge of a tile and of a board cell, in pixels.
constexpr int kTileSize = 10;

/// The game's tile strip, kTileCount tiles side by side; tile k covers x = 10·k to 10·k + 9. Tiles 1 to 4
/// show a body segment with a swallowed egg that gets smaller on its way toward the tail.
QImage DrawSnakeTiles();
