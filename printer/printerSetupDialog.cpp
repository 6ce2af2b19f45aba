#include "printerSetupDialog.h"

#include <QPrintDialog>
#include <QPrinter>

std::function<bool(QWidget* parent, QPrinter& printer)> setupPrinter = [](QWidget* parent,
                                                                          QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // A job has one page: there is nothing to choose about pages or copies.
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    return dialog.exec() == QDialog::Accepted;
};
