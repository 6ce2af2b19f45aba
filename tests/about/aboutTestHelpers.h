#pragma once

// Drives the about window's puzzle the way a user does: press on a letter of a label, drop it on the puzzle.

#include "QorInfoDialog.h"
#include "qtPrinters.h"
#include "snakeTiles.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

inline std::unique_ptr<QMimeData> LetterFrom(const QString& labelName) {
    auto data = std::make_unique<QMimeData>();
    data->setData(TQorAboutDialogfrm::kLetterMimeType, labelName.toUtf8());
    return data;
}

/// Lets a drag enter the puzzle at x; when the puzzle accepts it, drops it there if asked to, else leaves.
/// As in a real drag, a drop reaches only a widget that accepted the drag's entering.
inline bool DragOntoPuzzle(TQorAboutDialogfrm& window, const QMimeData& data, int x, bool drop) {
    QDragEnterEvent enter(QPoint(x, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window._eeAccess1, &enter);
    if (!enter.isAccepted()) return false;
    if (drop) {
        QDropEvent dropped(QPointF(x, 8), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(window._eeAccess1, &dropped);
    } else {
        QDragLeaveEvent leave;
        QApplication::sendEvent(window._eeAccess1, &leave);
    }
    return true;
}

inline bool DragEnters(TQorAboutDialogfrm& window, const QMimeData& data, int x) {
    return DragOntoPuzzle(window, data, x, false);
}

inline void DropOnPuzzle(TQorAboutDialogfrm& window, const QMimeData& data, int x) {
    DragOntoPuzzle(window, data, x, true);
}

/// An x inside the drop zone of puzzle position target (counted from 1).
inline int DropXFor(const TQorAboutDialogfrm& window, int target) {
    return (target - 1) * window._eeAccess1->fontMetrics().horizontalAdvance(u'A');
}

/// The right edge of the index-th character (from 1) of a label's caption, in the label's pixels.
inline int RightEdgeOf(const QLabel* label, int index) {
    return label->fontMetrics().horizontalAdvance(label->text().left(index));
}

/// Presses on a label at x (a letter drag would start from here), then drops that label's letter on target.
inline void DragLetter(TQorAboutDialogfrm& window, QLabel* source, int pressX, int target) {
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(pressX, source->height() / 2));
    QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(pressX, source->height() / 2));
    DropOnPuzzle(window, *LetterFrom(source->objectName()), DropXFor(window, target));
}

/// Fills every hidden letter of the open puzzle with a letter dragged out of some label.
inline void SolvePuzzle(TQorAboutDialogfrm& window) {
    for (int target = 1; target <= TQorAboutDialogfrm::kPuzzleTarget.size(); ++target) {
        if (window._eeAccess1->text()[target - 1] != u'-') continue;
        const QChar wanted = TQorAboutDialogfrm::kPuzzleTarget[target - 1];
        bool found = false;
        for (QLabel* label : window.Labels()) {
            const int index = label->text().toUpper().indexOf(wanted) + 1;
            if (label == window._eeAccess1 || index == 0) continue;
            DragLetter(window, label, RightEdgeOf(label, index) - 1, target);
            found = true;
            break;
        }
        ASSERT_TRUE(found) << "no label offers " << wanted.toLatin1();
    }
}

/// Cell (x, y) of a board picture.
inline QImage CellOf(const QImage& picture, int x, int y) {
    return picture.copy(x * kTileSize, y * kTileSize, kTileSize, kTileSize)
        .convertToFormat(QImage::Format_RGB32);
}

inline QImage TileOf(const QImage& strip, int tile) {
    return strip.copy(tile * kTileSize, 0, kTileSize, kTileSize);
}

inline QImage BlackCell() {
    QImage cell(kTileSize, kTileSize, QImage::Format_RGB32);
    cell.fill(Qt::black);
    return cell;
}
