/*
 * Undo steps of the formula list, each applying itself through the window by row place. Add and
 * delete share one command whose redo and undo call Insert or Take in opposite order. The row
 * lives in the command while it is out of the list.
 */
#include "formulaCommands.h"

#include <utility>

#include "inputForm.h"

TFormulaRowCommand::TFormulaRowCommand(TinputForm& window, TKind kind, int place, TFormulaRow row)
    : QUndoCommand(kind == kAdd ? QStringLiteral("Formel hinzufügen") : QStringLiteral("Formel löschen")),
      window_(window), kind_(kind), place_(place), row_(std::move(row)) {}

void TFormulaRowCommand::redo() {
    if (kind_ == kAdd)
        Insert();
    else
        Take();
}

void TFormulaRowCommand::undo() {
    if (kind_ == kAdd)
        Take();
    else
        Insert();
}

void TFormulaRowCommand::Insert() {
    window_.InsertRow(place_, std::move(row_));
    // Empties the moved-from row, so the command holds nothing while the row is in the list.
    row_ = {};
}

void TFormulaRowCommand::Take() {
    row_ = window_.TakeRow(place_);
}

TEditFormulaCommand::TEditFormulaCommand(TinputForm& window, int place, TFormulaRow edited)
    : QUndoCommand(QStringLiteral("Formel bearbeiten")), window_(window), place_(place),
      other_(std::move(edited)) {}

// Exchanging is its own inverse: redo and undo both swap, and other_ always holds the formula that
// is not in the list.
void TEditFormulaCommand::redo() {
    window_.ExchangeFormula(place_, other_);
}

void TEditFormulaCommand::undo() {
    window_.ExchangeFormula(place_, other_);
}

TRecolorFormulaCommand::TRecolorFormulaCommand(TinputForm& window, int place, int32_t before, int32_t after)
    : QUndoCommand(QStringLiteral("Farbe ändern")), window_(window), place_(place), before_(before),
      after_(after) {}

void TRecolorFormulaCommand::redo() {
    window_.SetRowColor(place_, after_);
}

void TRecolorFormulaCommand::undo() {
    window_.SetRowColor(place_, before_);
}

TCheckFormulaCommand::TCheckFormulaCommand(TinputForm& window, int place, bool checked)
    : QUndoCommand(checked ? QStringLiteral("Formel anzeigen") : QStringLiteral("Formel ausblenden")),
      window_(window), place_(place), checked_(checked) {}

void TCheckFormulaCommand::redo() {
    // QUndoStack::push calls redo at once, when the user's click has already set the state; only
    // that first call is skipped.
    if (!std::exchange(done_, false)) window_.SetRowChecked(place_, checked_);
}

void TCheckFormulaCommand::undo() {
    window_.SetRowChecked(place_, !checked_);
}
