#include "optionsFrm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "conversions.h"
#include "errorDisplay.h"
#include "fonts.h"
#include "renderOutputForm.h"
#include "viewLimits.h"
#include "windowLayout.h"

ToptionsFrm* optionsFrm = nullptr;

namespace {

// The renderer cannot map with a scale of 0 nor lay a grid with a spacing of 0 or less; the plot
// window keeps its scales within limits where every pixel has a world position.
double ScaleOf(const QLineEdit* edit) {
    const double scale = StrToFloat(edit->text().toStdString());
    if (scale == 0.0) throw EKorvexError("Die Skalierung darf nicht 0 sein.");
    if (!ScaleWithinLimits(scale))
        throw EKorvexError("Der Betrag der Skalierung muss zwischen " + FormatNumber(kSmallestScale) +
                           " und " + FormatNumber(kLargestScale) + " liegen.");
    return scale;
}

int32_t SpacingOf(const QLineEdit* edit) {
    const int32_t spacing = StrToInt(edit->text().toStdString());
    if (spacing <= 0) throw EKorvexError("Das Intervall muss größer als 0 sein.");
    return spacing;
}

} // namespace

ToptionsFrm::ToptionsFrm(QWidget* owner) : QDialog(owner, Qt::Tool | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("Einstellungen"));
    setFont(DefaultFont());
    move(192, 99);
    setFixedSize(294, 105);

    Label1 = NewLabel(this, QStringLiteral("Skalierung:"), 5, 6);
    Label2 = NewLabel(this, QStringLiteral("x"), 21, 25);
    factorX = NewEdit(this, 37, 22, 108);
    Label3 = NewLabel(this, QStringLiteral("y"), 21, 48);
    factory = NewEdit(this, 37, 46, 108);
    Label4 = NewLabel(this, QStringLiteral("Intervalle:"), 149, 6);
    Label5 = NewLabel(this, QStringLiteral("x"), 165, 25);
    intervalX = NewEdit(this, 181, 22, 108);
    Label6 = NewLabel(this, QStringLiteral("y"), 165, 48);
    intervaly = NewEdit(this, 181, 46, 108);
    // Names for the fields, whose labels stand beside them.
    factorX->setAccessibleName(QStringLiteral("Skalierung x"));
    factory->setAccessibleName(QStringLiteral("Skalierung y"));
    intervalX->setAccessibleName(QStringLiteral("Intervalle x"));
    intervaly->setAccessibleName(QStringLiteral("Intervalle y"));
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setGeometry(119, 78, 75, 25);
    Button1->setDefault(true);

    setTabOrder(factorX, factory);
    setTabOrder(factory, Button1);
    setTabOrder(Button1, intervalX);
    setTabOrder(intervalX, intervaly);

    ConnectHandler(Button1, &QPushButton::clicked, this, &ToptionsFrm::Button1Click);
}

void ToptionsFrm::FormShow() {
    const TZoomSettings zoom = renderOutputForm->ZoomSettings();
    factorX->setText(QString::fromStdString(FormatNumber(zoom.scaleX)));
    factory->setText(QString::fromStdString(FormatNumber(zoom.scaleY)));
    intervalX->setText(QString::number(zoom.gridX));
    intervaly->setText(QString::number(zoom.gridY));
}

void ToptionsFrm::Button1Click() {
    TZoomSettings zoom = renderOutputForm->ZoomSettings();
    try {
        zoom.scaleX = ScaleOf(factorX);
        zoom.scaleY = ScaleOf(factory);
        zoom.gridX = SpacingOf(intervalX);
        zoom.gridY = SpacingOf(intervaly);
    } catch (...) {
        // The values read before the field that failed take effect all the same; the user
        // corrects that field in the open dialog.
        renderOutputForm->SetZoomSettings(zoom);
        throw;
    }
    renderOutputForm->SetZoomSettings(zoom);
    accept();
}

void ToptionsFrm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    RunHandler([this] { FormShow(); });
    factorX->setFocus();
}
