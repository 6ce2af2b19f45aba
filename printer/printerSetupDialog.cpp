#include "printerSetupDialog.h"

#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

std::function<bool(QWidget* parent, QPrinter& printer, TSetupPurpose purpose)> setupPrinter =
    [](QWidget* parent, QPrinter& printer, TSetupPurpose purpose) {
        QPrintDialog dialog(&printer, parent);
        // A job has one page: there is nothing to choose about pages or copies.
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        if (purpose == TSetupPurpose::Choose) {
            // Only the choice is kept; a button saying "Drucken" would promise a page that does not come.
            dialog.setWindowTitle(QStringLiteral("Druckereinstellungen"));
            for (auto* buttons : dialog.findChildren<QDialogButtonBox*>())
                if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
                    confirm->setText(QStringLiteral("Übernehmen"));
        }
        return dialog.exec() == QDialog::Accepted;
    };
