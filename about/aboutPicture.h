#pragma once

#include <QPixmap>

/// Edge of the about picture, in pixels.
constexpr int kAboutPictureSize = 100;

/// The about window's picture: a small coordinate system with a family of curves and their envelope. The
/// lower part stays light, since the puzzle's letters lie over it.
QPixmap DrawAboutPicture();
