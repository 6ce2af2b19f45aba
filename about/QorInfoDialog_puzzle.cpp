// The letter puzzle of the about window: letters dragged out of its own labels complete "EASTER EGG".

#include "QorInfoDialog.h"

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QSet>

#include <cstdlib>

namespace {

// Maps only a to z, so accented letters keep their case and never match a target letter.
QChar UpperAscii(QChar c) {
    return c >= u'a' && c <= u'z' ? QChar(c.unicode() - u'a' + u'A') : c;
}

} // namespace

void TQorAboutDialogfrm::Image1DblClick() {
    // Collects every character of all eight captions in upper case. This includes _eeAccess1's own
    // text, which is empty the first time and is the partly solved puzzle on a later double-click.
    QSet<QChar> captionCharacters;
    for (QLabel* label : Labels())
        for (QChar c : label->text())
            captionCharacters.insert(UpperAscii(c));
    // From here on, WatchedEvent sends label events to LetterLabelEvent.
    puzzleOpen_ = true;
    _eeAccess1->show();

    // The first and the last letter always show, and so do letters that no caption offers.
    QString puzzle = kPuzzleTarget;
    // Masks each inner letter that some caption can supply. For example, "Mail:" supplies A, so
    // the A at index 1 becomes '-'. Index 0, the last index and the space are never touched.
    for (qsizetype i = 1; i < puzzle.size() - 1; ++i)
        if (puzzle[i] != u' ' && captionCharacters.contains(puzzle[i])) puzzle[i] = u'-';
    _eeAccess1->setText(puzzle);
}

void TQorAboutDialogfrm::StartLetterDrag(QLabel* label, QPoint position) {
    // The drop happens later and uses pressX to find which letter of the caption was pressed.
    pressX = position.x();
    pressedLabel_ = label;
    pressPosition_ = position;
}

bool TQorAboutDialogfrm::LetterLabelEvent(QLabel* label, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) StartLetterDrag(label, mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Moves with no left button, or over a label other than the pressed one, pass on
        // unhandled.
        if (label != pressedLabel_ || !(mouse->buttons() & Qt::LeftButton)) return false;
        // The drag starts only after the pointer has moved the platform's drag distance, so a
        // plain click starts no drag.
        if ((mouse->position().toPoint() - pressPosition_).manhattanLength() >=
            QApplication::startDragDistance())
            RunLetterDrag(label);
        return true;
    }
    case QEvent::MouseButtonRelease: pressedLabel_ = nullptr; return true;
    default: return false;
    }
}

void TQorAboutDialogfrm::RunLetterDrag(QLabel* label) {
    // Cleared before exec, which runs until the drag ends, so later moves cannot start a second
    // drag.
    pressedLabel_ = nullptr;
    auto* mimeData = new QMimeData;
    // Only the label's name travels in the drag; the letter is worked out at the drop from the
    // name and pressX.
    mimeData->setData(kLetterMimeType, label->objectName().toUtf8());
    auto* drag = new QDrag(label);
    drag->setMimeData(mimeData);
    drag->exec(Qt::CopyAction);
}

QLabel* TQorAboutDialogfrm::DraggedLabel(const QMimeData* mimeData) const {
    // A drag of any other kind gives null, so _eeAccess1DragOver rejects it.
    if (!mimeData->hasFormat(kLetterMimeType)) return nullptr;
    const QString name = QString::fromUtf8(mimeData->data(kLetterMimeType));
    for (QLabel* label : Labels())
        if (label->objectName() == name) return label;
    return nullptr;
}

bool TQorAboutDialogfrm::_eeAccess1DragOver(const QMimeData* mimeData) const {
    return DraggedLabel(mimeData) != nullptr;
}

void TQorAboutDialogfrm::_eeAccess1DragDrop(const QMimeData* mimeData, QPoint position) {
    QLabel* source = DraggedLabel(mimeData);
    if (!source) return;
    // Positions count from 1; each letter's drop zone begins half a letter before the letter.
    const int letterWidth = _eeAccess1->fontMetrics().horizontalAdvance(u'A');
    // This computes floor(x / w + 1.5). With w = 10, a drop at x 4 gives (4 + 15) / 10 = 1 and a
    // drop at x 14 gives 2, so letter n's zone starts at (n − 1) × w − w / 2.
    const int target = (position.x() + (3 * letterWidth) / 2) / letterWidth;
    QString puzzle = _eeAccess1->text();
    // Drops before the first letter or beyond the text's length are ignored.
    if (target < 1 || target > puzzle.size()) return;

    const QString caption = source->text();
    const QFontMetrics captionMetrics = source->fontMetrics();
    // Only the letter that belongs at this position is placed; a wrong letter changes nothing.
    const QChar wanted = kPuzzleTarget[target - 1];
    // Walks each prefix of the caption. A press at x 23 can pick only a letter whose right edge
    // lies between 14 and 32.
    for (qsizetype i = 1; i <= caption.size(); ++i) {
        // The letter picked is the one whose right edge lies within 10 pixels of the press.
        const int rightEdge = captionMetrics.horizontalAdvance(caption.left(i));
        if (std::abs(rightEdge - pressX) < 10 && UpperAscii(caption[i - 1]) == wanted) {
            puzzle[target - 1] = wanted;
            break;
        }
    }
    _eeAccess1->setText(puzzle);
    // The puzzle counts as solved only when the whole text equals the target. The blue set below
    // is what _eeAccess1Click checks for.
    if (puzzle != kPuzzleTarget) return;

    QPalette palette = _eeAccess1->palette();
    palette.setColor(QPalette::WindowText, Qt::blue);
    _eeAccess1->setPalette(palette);
    QFont font = _eeAccess1->font();
    font.setBold(true);
    font.setUnderline(true);
    _eeAccess1->setFont(font);
    _eeAccess1->setCursor(Qt::PointingHandCursor);
}

bool TQorAboutDialogfrm::PuzzleEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both event types.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (_eeAccess1DragOver(drag->mimeData()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        _eeAccess1DragDrop(drop->mimeData(), drop->position().toPoint());
        // The drop is accepted even when no letter was placed.
        drop->acceptProposedAction();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (puzzleOpen_ && mouse->button() == Qt::LeftButton &&
            _eeAccess1->rect().contains(mouse->position().toPoint()))
            _eeAccess1Click();
        return true;
    }
    default: return false;
    }
}
