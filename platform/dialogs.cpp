#include "dialogs.h"

#include <QColorDialog>
#include <QMessageBox>

#include "colors.h"

std::function<void(const QString& title, const QString& text)> messageBox = [](const QString& title,
                                                                               const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText); // messages may quote what the user typed, tags included
    box.exec();
};

std::function<std::optional<int32_t>(QWidget* parent, int32_t initial)> pickColor =
    [](QWidget* parent, int32_t initial) -> std::optional<int32_t> {
    const QColor chosen =
        QColorDialog::getColor(ColorToQColor(initial), parent, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid()) return std::nullopt;
    return QColorToColor(chosen);
};

bool TColorDialog::Execute(QWidget* parent) {
    const std::optional<int32_t> chosen = pickColor(parent, Color);
    if (chosen) Color = *chosen;
    return chosen.has_value();
}
