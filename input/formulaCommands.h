#pragma once

// The steps of the formula list that can be undone. Rows are known by their place: every change of
// the list's rows is one of these steps, so the places hold whenever a step is undone or redone.

#include <QUndoCommand>
#include <cstdint>

#include "formulaRow.h"

class TinputForm;

/// Adds a row, or deletes one.
class TFormulaRowCommand : public QUndoCommand {
  public:
    enum TKind { kAdd, kDelete };

    /// For kAdd, row is the row to add; for kDelete, the row is taken from the list when the step
    /// is done.
    TFormulaRowCommand(TinputForm& window, TKind kind, int place, TFormulaRow row = {});

    void redo() override;
    void undo() override;

  private:
    void Insert();
    void Take();

    TinputForm& window_;
    TKind kind_;
    int place_;
    TFormulaRow row_; ///< the row while it is out of the list
};

/// Replaces a row's formula by another, keeping the row's colour and check mark.
class TEditFormulaCommand : public QUndoCommand {
  public:
    TEditFormulaCommand(TinputForm& window, int place, TFormulaRow edited);

    void redo() override;
    void undo() override;

  private:
    TinputForm& window_;
    int place_;
    TFormulaRow other_; ///< the formula that is not in the list
};

/// Gives a row another colour.
class TRecolorFormulaCommand : public QUndoCommand {
  public:
    TRecolorFormulaCommand(TinputForm& window, int place, int32_t before, int32_t after);

    void redo() override;
    void undo() override;

  private:
    TinputForm& window_;
    int place_;
    int32_t before_;
    int32_t after_;
};

/// Checks or unchecks a row. The user's click has checked it already when the step is made.
class TCheckFormulaCommand : public QUndoCommand {
  public:
    TCheckFormulaCommand(TinputForm& window, int place, bool checked);

    void redo() override;
    void undo() override;

  private:
    TinputForm& window_;
    int place_;
    bool checked_;
    bool done_ = true; ///< the first redo finds the row checked already
};
