#pragma once

// The printer set-up dialog: the user chooses the printer and its paper. Where no printer is
// installed, the one choice is printing to a PDF file, whose name is chosen in the same dialog.

#include <functional>

class QPrinter;
class QWidget;

/// What confirming the dialog does: print the page now, or only keep the choice for later jobs.
enum class TSetupPurpose { Print, Choose };

/// Opens the set-up dialog for printer; true when the user confirms, with printer set as chosen.
/// Replaceable, so that tests can answer it without a person.
extern std::function<bool(QWidget* parent, QPrinter& printer, TSetupPurpose purpose)> setupPrinter;

class TPrinterSetupDialog {
  public:
    /// Opens the dialog for printer; true when the user confirms.
    bool Execute(QWidget* parent, QPrinter& printer, TSetupPurpose purpose) {
        return setupPrinter(parent, printer, purpose);
    }
};
