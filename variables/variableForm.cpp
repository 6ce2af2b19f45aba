#include "variableForm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUndoStack>
#include <initializer_list>
#include <utility>

#include "errorDisplay.h"
#include "fonts.h"
#include "inputForm.h"
#include "mathObjects.h"
#include "renderOutputForm.h"
#include "shape.h"
#include "sweepNumber.h"

TvariableForm* variableForm = nullptr;

namespace {

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

} // namespace

TvariableForm::TvariableForm() : QWidget(nullptr, Qt::Window), anchors_(QSize(257, 252)) {
    setWindowTitle(QStringLiteral("Variablen"));
    setFont(DefaultFont());
    PlaceToolWindow(this, 33, 315, 265, 276);

    ListView1 = new TParameterList(this);
    ListView1->setGeometry(4, 7, 248, 102);
    Label2 = NewLabel(this, QStringLiteral("Startwert:"), 8, 118);
    start = NewEdit(this, 73, 116, 179);
    Label3 = NewLabel(this, QStringLiteral("Endwert:"), 9, 144);
    ende = NewEdit(this, 73, 140, 179);
    Label4 = NewLabel(this, QStringLiteral("Schrittweite:"), 9, 168);
    step = NewEdit(this, 73, 164, 179);
    Label5 = NewLabel(this, QStringLiteral("Farbe:"), 9, 192);
    useColor = new QCheckBox(this);
    useColor->setGeometry(73, 191, 16, 17);
    colorShapeFrom = new TShape(this);
    colorShapeFrom->setGeometry(96, 189, 73, 22);
    colorShapeFrom->SetBrushColor(clRed);
    colorShapeTo = new TShape(this);
    colorShapeTo->setGeometry(176, 189, 73, 22);
    colorShapeTo->SetBrushColor(clRed);
    // Names for the controls whose label stands beside them, or that have none.
    ListView1->setAccessibleName(QStringLiteral("Parameter"));
    start->setAccessibleName(QStringLiteral("Startwert"));
    ende->setAccessibleName(QStringLiteral("Endwert"));
    step->setAccessibleName(QStringLiteral("Schrittweite"));
    useColor->setAccessibleName(QStringLiteral("Farbe"));
    colorShapeFrom->setAccessibleName(QStringLiteral("Farbe von"));
    colorShapeTo->setAccessibleName(QStringLiteral("Farbe bis"));
    replace = new QPushButton(QStringLiteral("übernehmen"), this);
    PlaceControl(replace, 12, 216, 75, 25);
    replace->setEnabled(false);
    reset = new QPushButton(QStringLiteral("zurücksetzen"), this);
    PlaceControl(reset, 92, 216, 75, 25);
    reset->setEnabled(false);

    for (QWidget* control :
         std::initializer_list<QWidget*>{Label2, start, Label3, ende, Label4, step, Label5})
        anchors_.Add(control, akLeft | akRight | akBottom);
    // The colour row follows the bottom edge too, so that it stays between the fields above it.
    for (QWidget* control :
         std::initializer_list<QWidget*>{useColor, colorShapeFrom, colorShapeTo, replace, reset})
        anchors_.Add(control, akLeft | akBottom);

    setTabOrder(start, ende);
    setTabOrder(ende, step);
    setTabOrder(step, replace);
    setTabOrder(replace, reset);
    setTabOrder(reset, ListView1);
    setTabOrder(ListView1, useColor);

    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty())
                    RunHandler([&] { ListView1SelectItem(selected.indexes().first().row()); });
            });
    ConnectHandler(replace, &QPushButton::clicked, this, &TvariableForm::replaceClick);
    ConnectHandler(reset, &QPushButton::clicked, this, &TvariableForm::resetClick);
    for (TShape* shape : {colorShapeFrom, colorShapeTo})
        shape->onMouseUp = [this, shape](Qt::MouseButton) { colorShapeFromMouseUp(shape); };

    ListView1->AddItem(QStringLiteral("x"),
                       {QStringLiteral("<auto>"), QStringLiteral("<auto>"), QStringLiteral("<auto>"),
                        QStringLiteral("clBlack"), QStringLiteral("clBlack")});
}

void TvariableForm::FormResize() {
    ListView1->resize(width() - ListView1->x() - 5, start->y() - ListView1->y() - 5);
}

void TvariableForm::ListView1SelectItem(int row) {
    LoadRow(row);
}

void TvariableForm::LoadRow(int row) {
    // The row of the plot's argument cannot be edited.
    const bool editable = ListView1->Caption(row) != QStringLiteral("x");
    replace->setEnabled(editable);
    reset->setEnabled(editable);
    start->setText(ListView1->Text(row, 0));
    ende->setText(ListView1->Text(row, 1));
    step->setText(ListView1->Text(row, 2));
    useColor->setChecked(!ListView1->Text(row, 3).isEmpty());
    if (useColor->isChecked()) {
        colorShapeFrom->SetBrushColor(StringToColor(ListView1->Text(row, 3).toStdString()));
        colorShapeTo->SetBrushColor(StringToColor(ListView1->Text(row, 4).toStdString()));
    }
}

void TvariableForm::replaceClick() {
    const int row = ListView1->SelectedRow();
    if (row < 0) return;
    tvariable* variable = ListView1->Variable(row);
    if (!variable) return;
    // The tooltip's answer reads the ranges.
    renderOutputForm->StopTooltip();
    const TSweep before = SweepOf(variable, row);

    // Bad input is not reported: the row's texts come back, and what was stored before the bad
    // text stays stored.
    try {
        variable->sweepStart = ReadSweepNumber(TextOf(start));
        variable->sweepEnd = ReadSweepNumber(TextOf(ende));
        if (variable->sweepStart > variable->sweepEnd) std::swap(variable->sweepStart, variable->sweepEnd);
        start->setText(QString::fromStdString(FormatNumber(variable->sweepStart)));
        ende->setText(QString::fromStdString(FormatNumber(variable->sweepEnd)));
        variable->colorFrom = colorShapeFrom->BrushColor();
        variable->colorTo = colorShapeTo->BrushColor();
        variable->sweepStep = ReadSweepNumber(TextOf(step));
    } catch (const std::exception&) {
        LoadRow(row);
    }

    ListView1->SetText(row, 0, start->text());
    ListView1->SetText(row, 1, ende->text());
    ListView1->SetText(row, 2, step->text());
    const bool withColors = useColor->isChecked();
    ListView1->SetText(
        row, 3, withColors ? QString::fromStdString(ColorToString(colorShapeFrom->BrushColor())) : QString());
    ListView1->SetText(
        row, 4, withColors ? QString::fromStdString(ColorToString(colorShapeTo->BrushColor())) : QString());
    if (TSweep after = SweepOf(variable, row); !(after == before))
        inputForm->undoStack->push(new TSweepCommand(*this, variable, before, std::move(after)));
    renderOutputForm->repaint();
}

TSweep TvariableForm::SweepOf(const tvariable* variable, int row) const {
    TSweep sweep{variable->sweepStart, variable->sweepEnd, variable->sweepStep,
                 variable->colorFrom,  variable->colorTo,  {}};
    for (int index = 0; index < 5; ++index)
        sweep.texts[index] = ListView1->Text(row, index);
    return sweep;
}

void TvariableForm::SetSweep(tvariable* variable, const TSweep& sweep) {
    renderOutputForm->StopTooltip();
    variable->sweepStart = sweep.start;
    variable->sweepEnd = sweep.end;
    variable->sweepStep = sweep.step;
    variable->colorFrom = sweep.colorFrom;
    variable->colorTo = sweep.colorTo;
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        if (ListView1->Variable(row) != variable) continue;
        for (int index = 0; index < 5; ++index)
            ListView1->SetText(row, index, sweep.texts[index]);
        if (ListView1->SelectedRow() == row) LoadRow(row);
    }
    renderOutputForm->repaint();
}

void TvariableForm::resetClick() {
    const int row = ListView1->SelectedRow();
    if (row >= 0) LoadRow(row);
}

void TvariableForm::colorShapeFromMouseUp(TShape* sender) {
    if (ColorDialog1.Execute(this)) sender->SetBrushColor(ColorDialog1.Color);
}

void TvariableForm::resizeEvent(QResizeEvent*) {
    anchors_.Apply(size());
    FormResize();
}

void TvariableForm::keyPressEvent(QKeyEvent* event) {
    // "übernehmen" is the window's default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && replace->isEnabled()) {
        replace->click();
        return;
    }
    QWidget::keyPressEvent(event);
}
