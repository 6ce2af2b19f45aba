/*
 * Routes the program's modal dialogs through replaceable function objects and picks their owner:
 * the modal dialog in front, then the active window, then the main window given to SetMainWindow.
 * TColorDialog wraps pickColor and keeps the colour last confirmed.
 */
#include "dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QMessageBox>
#include <QPointer>

#include "colors.h"

namespace {

// A QPointer, so a main window that has been destroyed reads back as null rather than dangling.
QPointer<QWidget>& MainWindow() {
    static QPointer<QWidget> window;
    return window;
}

} // namespace

void SetMainWindow(QWidget* window) {
    MainWindow() = window;
}

QWidget* DialogParent() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return MainWindow();
}

std::function<void(const QString& title, const QString& text)> messageBox = [](const QString& title,
                                                                               const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, DialogParent());
    box.setTextFormat(Qt::PlainText); // messages may quote what the user typed, tags included
    box.exec();
};

std::function<std::optional<int32_t>(QWidget* parent, int32_t initial)> pickColor =
    [](QWidget* parent, int32_t initial) -> std::optional<int32_t> {
    const QColor chosen =
        QColorDialog::getColor(ColorToQColor(initial), parent, QString(), QColorDialog::DontUseNativeDialog);
    // The dialog returns an invalid colour when it is cancelled.
    if (!chosen.isValid()) return std::nullopt;
    return QColorToColor(chosen);
};

bool TColorDialog::Execute(QWidget* parent) {
    const std::optional<int32_t> chosen = pickColor(parent, Color);
    // On cancel, Color keeps its old value.
    if (chosen) Color = *chosen;
    return chosen.has_value();
}
