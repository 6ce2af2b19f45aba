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

inline std::unique_ptr<QMimeData> letterFrom(const QString& labelName) {
    auto data = std::make_unique<QMimeData>();
    data->setData(TQorAboutDialogfrm::letterMimeType, labelName.toUtf8());
    return data;
}

/// Lets a drag enter the puzzle at x; when the puzzle accepts it, drops it there if asked to, else leaves.
/// As in a real drag, a drop reaches only a widget that accepted the drag's entering.
inline bool dragOntoPuzzle(TQorAboutDialogfrm& window, const QMimeData& data, int x, bool drop) {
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

inline bool dragEnters(TQorAboutDialogfrm& window, const QMimeData& data, int x) {
    return dragOntoPuzzle(window, data, x, false);
}

inline void dropOnPuzzle(TQorAboutDialogfrm& window, const QMimeData& data, int x) {
    dragOntoPuzzle(window, data, x, true);
}

/// An x inside the drop zone of puzzle position target (counted from 1).
inline int dropXFor(const TQorAboutDialogfrm& window, int target) {
    return (target - 1) * window._eeAccess1->fontMetrics().horizontalAdvance(u'A');
}

/// The right edge of the index-th character (from 1) of a label's caption, in the label's pixels.
inline int rightEdgeOf(const QLabel* label, int index) {
    return label->fontMetrics().horizontalAdvance(label->text().left(index));
}

/// Presses on a label at x (a letter drag would start from here), then drops that label's letter on target.
inline void dragLetter(TQorAboutDialogfrm& window, QLabel* source, int pressX, int target) {
    QTest::mousePress(source, Qt::LeftButton, {}, QPoint(pressX, source->height() / 2));
    QTest::mouseRelease(source, Qt::LeftButton, {}, QPoint(pressX, source->height() / 2));
    dropOnPuzzle(window, *letterFrom(source->objectName()), dropXFor(window, target));
}

/// Fills every hidden letter of the open puzzle with a letter dragged out of some label.
inline void solvePuzzle(TQorAboutDialogfrm& window) {
    for (int target = 1; target <= TQorAboutDialogfrm::puzzleTarget.size(); ++target) {
        if (window._eeAccess1->text()[target - 1] != u'-') continue;
        const QChar wanted = TQorAboutDialogfrm::puzzleTarget[target - 1];
        bool found = false;
        for (QLabel* label : window.labels()) {
            const int index = label->text().toUpper().indexOf(wanted) + 1;
            if (label == window._eeAccess1 || index == 0) continue;
            dragLetter(window, label, rightEdgeOf(label, index) - 1, target);
            found = true;
            break;
        }
        ASSERT_TRUE(found) << "no label offers " << wanted.toLatin1();
    }
}

/// Cell (x, y) of a board picture.
inline QImage cellOf(const QImage& picture, int x, int y) {
    return picture.copy(x * tileSize, y * tileSize, tileSize, tileSize).convertToFormat(QImage::Format_RGB32);
}

inline QImage tileOf(const QImage& strip, int tile) {
    return strip.copy(tile * tileSize, 0, tileSize, tileSize);
}

inline QImage blackCell() {
    QImage cell(tileSize, tileSize, QImage::Format_RGB32);
    cell.fill(Qt::black);
    return cell;
}
