/*
 * Lets a formula be edited in its cell, passing Enter's text to take_ instead of writing it to the
 * model, and filters the editor's keys and focus loss. createEditor records which row is edited,
 * and setEditorData fills the field from the typed text.
 */
#include "formulaEditDelegate.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

#include "errorDisplay.h"

TFormulaEditDelegate::TFormulaEditDelegate(TTake take, TTypedText typedText, QObject* parent)
    : QStyledItemDelegate(parent), take_(std::move(take)), typedText_(std::move(typedText)) {}

QWidget* TFormulaEditDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex& index) const {
    // The index is kept persistent so that the edited row is still found if rows move before
    // Enter.
    editing_ = index;
    auto* editor = new QLineEdit(parent);
    editor->setAccessibleName(QStringLiteral("Formel bearbeiten"));
    return editor;
}

void TFormulaEditDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    auto* field = static_cast<QLineEdit*>(editor);
    // This is the typed text, not the cell's text, which the list may show shortened.
    field->setText(typedText_(index.row()));
    field->selectAll();
}

bool TFormulaEditDelegate::eventFilter(QObject* watched, QEvent* event) {
    auto* editor = qobject_cast<QLineEdit*>(watched);
    if (!editor) return QStyledItemDelegate::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // An index that is no longer valid closes the editor without taking anything.
            if (editing_.isValid()) {
                try {
                    take_(editing_.row(), editor->text());
                } catch (const std::exception& error) {
                    // Returning without closing keeps the editor open with the rejected text, for
                    // correction.
                    ShowErrorMessage(error);
                    return true;
                }
            }
            emit closeEditor(editor, NoHint);
            return true;
        }
        if (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            emit closeEditor(editor, RevertModelCache);
            return true;
        }
    } else if (event->type() == QEvent::FocusOut) {
        // A message box or another window taking the focus leaves the text in the cell; a click
        // elsewhere in the formula window leaves the row as it was.
        const QWidget* focus = QApplication::focusWidget();
        // A modal dialog or another window keeps the editor open, so the text survives a shown
        // error message.
        if (QApplication::activeModalWidget() || !focus || focus->window() != editor->window()) return false;
        if (focus != editor) emit closeEditor(editor, RevertModelCache);
        return false;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
