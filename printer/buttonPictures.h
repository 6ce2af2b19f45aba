#pragma once

// The small pictures on the preview window's buttons, drawn in code so that they look the same on
// every desktop.

#include <QIcon>

/// 16 × 16: a printer with a sheet in it.
QIcon PrinterPicture();

/// 16 × 16: a sheet of paper with lines of text.
QIcon SheetPicture();
