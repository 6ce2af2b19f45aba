#pragma once

// The printer set-up dialog: the user chooses the printer and its paper. Where no printer is
// installed, the one choice is printing to a PDF file, whose name is chosen in the same dialog.

#include <functional>

class QPrinter;
class QWidget;

/// Opens the set-up dialog for printer; true when the user confirms, with printer set as chosen.
/// Replaceable, so that tests can answer it without a person.
extern std::function<bool(QWidget* parent, QPrinter& printer)> setupPrinter;

class TPrinterSetupDialog {
  public:
    /// Opens the dialog for printer; true when the user confirms.
    bool Execute(QWidget* parent, QPrinter& printer) { return setupPrinter(parent, printer); }
};
