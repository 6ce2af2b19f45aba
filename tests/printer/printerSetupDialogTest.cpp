/*
 * Opens Qt's print dialog through setupPrinter for each purpose, notes its title and the text of
 * its confirm button, and closes it. A zero-delay timer does the noting because setupPrinter
 * blocks while the dialog runs. Choosing a printer must show its own title and an "Übernehmen"
 * button. Printing must show some other, non-empty label.
 */
#include <QApplication>
#include <QDialogButtonBox>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include "printerSetupDialog.h"

namespace {

struct SeenDialog {
    QString title;
    QString confirmButton;
};

/// Opens Qt's real print dialog for purpose, notes what it shows and cancels it.
SeenDialog OpenAndCancel(TSetupPurpose purpose) {
    SeenDialog seen;
    QTimer::singleShot(0, [&seen] {
        QWidget* dialog = QApplication::activeModalWidget();
        // If no modal widget is found, seen stays empty and the expectations on it fail.
        if (!dialog) return;
        seen.title = dialog->windowTitle();
        // The confirm button's text is taken from whichever button box has an OK button.
        for (auto* buttons : dialog->findChildren<QDialogButtonBox*>())
            if (QPushButton* confirm = buttons->button(QDialogButtonBox::Ok))
                seen.confirmButton = confirm->text();
        dialog->close();
    });
    QPrinter printer;
    EXPECT_FALSE(setupPrinter(nullptr, printer, purpose)) << "closing the dialog cancels it";
    return seen;
}

TEST(PrinterSetUpDialog, ChoosingAPrinterPromisesNoPrint) {
    const SeenDialog choosing = OpenAndCancel(TSetupPurpose::Choose);
    EXPECT_EQ(choosing.title, QStringLiteral("Druckereinstellungen"));
    EXPECT_EQ(choosing.confirmButton, QStringLiteral("Übernehmen"));

    const SeenDialog printing = OpenAndCancel(TSetupPurpose::Print);
    // Printing keeps a confirm label different from the one used for choosing a printer.
    EXPECT_NE(printing.confirmButton, QStringLiteral("Übernehmen"));
    EXPECT_FALSE(printing.confirmButton.isEmpty());
}

} // namespace
