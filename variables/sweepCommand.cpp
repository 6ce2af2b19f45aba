/*
 * An undoable change of a variable's sweep. Redo and undo hand the stored after or before sweep to
 * the window's SetSweep.
 */
#include "sweepCommand.h"

#include <utility>

#include "variableForm.h"

TSweepCommand::TSweepCommand(TvariableForm& window, tvariable* variable, TSweep before, TSweep after)
    : QUndoCommand(QStringLiteral("Parameter %1 ändern").arg(QString::fromStdString(variable->name))),
      window_(window), variable_(variable), before_(std::move(before)), after_(std::move(after)) {}

void TSweepCommand::redo() {
    // QUndoStack::push calls redo at once. That first call only clears done_, because the caller
    // has already applied the sweep.
    if (!std::exchange(done_, false)) window_.SetSweep(variable_, after_);
}

void TSweepCommand::undo() {
    window_.SetSweep(variable_, before_);
}
