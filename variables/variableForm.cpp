/*
 * Drives the parameter window. Selecting a row copies its texts into the edit fields (LoadRow) and
 * shows its mode and slider (LoadSlider). Applying reads the fields into the variable's record,
 * writes them back to the row and pushes a TSweepCommand. Undo and redo later return through
 * SetSweep. In slider mode, moving the slider passes the value to the plot through
 * renderOutputForm->FollowParameters. A timer moves the slider for the animation, and the position
 * is taken from an elapsed clock. sliding_ names the variable the slider shows, and animated_
 * names the one being animated.
 */
#include "variableForm.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTimer>
#include <QUndoStack>
#include <initializer_list>
#include <utility>

#include "errorDisplay.h"
#include "fonts.h"
#include "inputForm.h"
#include "mathObjects.h"
#include "renderOutputForm.h"
#include "shape.h"
#include "sliderSteps.h"
#include "sweepNumber.h"

TvariableForm* variableForm = nullptr;

namespace {

std::string TextOf(const QLineEdit* edit) {
    return edit->text().toStdString();
}

/// The animation's speed at start, in steps per second.
constexpr int kStartSpeed = 10;
/// The animation looks at its clock this often at most, about once per frame of a screen.
constexpr int kShortestTick = 15;

} // namespace

TvariableForm::TvariableForm() : QWidget(nullptr, Qt::Window), anchors_(QSize(257, 324)) {
    setWindowTitle(QStringLiteral("Variablen"));
    setFont(DefaultFont());
    PlaceToolWindow(this, 33, 315, 265, 348);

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
    rangeMode = new QRadioButton(QStringLiteral("Bereich"), this);
    PlaceControl(rangeMode, 73, 216, 70, 17);
    sliderMode = new QRadioButton(QStringLiteral("Regler"), this);
    PlaceControl(sliderMode, 150, 216, 70, 17);
    slider = new QSlider(Qt::Horizontal, this);
    slider->setGeometry(9, 240, 170, 21);
    slider->setAccessibleName(QStringLiteral("Schieberegler"));
    sliderValue = NewEdit(this, 184, 240, 68);
    sliderValue->setAccessibleName(QStringLiteral("Wert"));
    play = new QPushButton(QStringLiteral("Abspielen"), this);
    PlaceControl(play, 9, 265, 75, 23);
    speed = new QSpinBox(this);
    // A speed of at least 1 keeps 1000 / speed->value() in RestartAnimationClock from dividing by
    // zero.
    speed->setRange(1, 1000);
    speed->setValue(kStartSpeed);
    speed->setSuffix(QStringLiteral(" /s"));
    speed->setGeometry(89, 266, 70, 21);
    speed->setAccessibleName(QStringLiteral("Schritte pro Sekunde"));
    speed->setToolTip(QStringLiteral("Schritte pro Sekunde"));
    loop = new QCheckBox(QStringLiteral("Schleife"), this);
    PlaceControl(loop, 166, 268, 80, 17);
    replace = new QPushButton(QStringLiteral("übernehmen"), this);
    PlaceControl(replace, 12, 290, 75, 25);
    // Apply and reset stay disabled until LoadRow loads a row other than the argument x.
    replace->setEnabled(false);
    reset = new QPushButton(QStringLiteral("zurücksetzen"), this);
    PlaceControl(reset, 92, 290, 75, 25);
    reset->setEnabled(false);
    animationTimer_ = new QTimer(this);
    animationTimer_->setTimerType(Qt::PreciseTimer);
    // With no variable, the mode buttons and slider controls start disabled. sliding_ starts null.
    LoadSlider(nullptr);

    for (QWidget* control :
         std::initializer_list<QWidget*>{Label2, start, Label3, ende, Label4, step, Label5, slider})
        anchors_.Add(control, akLeft | akRight | akBottom);
    // The colour row follows the bottom edge too, so that it stays between the fields above it.
    for (QWidget* control : std::initializer_list<QWidget*>{useColor, colorShapeFrom, colorShapeTo, rangeMode,
                                                            sliderMode, play, speed, loop, replace, reset})
        anchors_.Add(control, akLeft | akBottom);
    // The value field moves with the right edge, while the slider beside it stretches.
    anchors_.Add(sliderValue, akRight | akBottom);

    setTabOrder(start, ende);
    setTabOrder(ende, step);
    setTabOrder(step, rangeMode);
    setTabOrder(rangeMode, sliderMode);
    setTabOrder(sliderMode, slider);
    setTabOrder(slider, sliderValue);
    setTabOrder(sliderValue, play);
    setTabOrder(play, speed);
    setTabOrder(speed, loop);
    setTabOrder(loop, replace);
    setTabOrder(replace, reset);
    setTabOrder(reset, ListView1);
    setTabOrder(ListView1, useColor);

    // selectionChanged passes only the newly selected items. Deselecting therefore gives an empty
    // set, and the fields keep what they show. Only the first selected row is loaded.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                if (!selected.isEmpty())
                    RunHandler([&] { ListView1SelectItem(selected.indexes().first().row()); });
            });
    ConnectHandler(replace, &QPushButton::clicked, this, &TvariableForm::replaceClick);
    ConnectHandler(reset, &QPushButton::clicked, this, &TvariableForm::resetClick);
    // Both shapes share one handler. The captured shape tells it which one gets the chosen colour.
    for (TShape* shape : {colorShapeFrom, colorShapeTo})
        shape->onMouseUp = [this, shape](Qt::MouseButton) { colorShapeFromMouseUp(shape); };
    // clicked fires only when the user acts, not on setChecked. The radio updates in LoadSlider
    // therefore push no undo steps.
    connect(rangeMode, &QRadioButton::clicked, this, [this] { RunHandler([this] { ModeClick(false); }); });
    connect(sliderMode, &QRadioButton::clicked, this, [this] { RunHandler([this] { ModeClick(true); }); });
    // valueChanged also fires on every animation tick, so the plot follows the animation.
    // LoadSlider and SliderValueEntered block it when they place the slider themselves.
    connect(slider, &QSlider::valueChanged, this,
            [this](int position) { RunHandler([&] { SliderMoved(position); }); });
    ConnectHandler(sliderValue, &QLineEdit::editingFinished, this, &TvariableForm::SliderValueEntered);
    ConnectHandler(play, &QPushButton::clicked, this, &TvariableForm::PlayClick);
    ConnectHandler(animationTimer_, &QTimer::timeout, this, &TvariableForm::AnimationTick);
    // The clock restarts from the current position. Otherwise the time already elapsed would be
    // rescaled by the new speed: after 3 s, going from 10 to 20 steps per second would jump from
    // step 30 to step 60.
    connect(speed, &QSpinBox::valueChanged, this, [this] {
        if (Animating()) RunHandler([this] { RestartAnimationClock(); });
    });
    connect(loop, &QCheckBox::toggled, this, [this] {
        if (Animating()) RunHandler([this] { RestartAnimationClock(); });
    });

    // The plot's argument x gets a fixed row. LoadRow keeps it read-only by its caption.
    ListView1->AddItem(QStringLiteral("x"),
                       {QStringLiteral("<auto>"), QStringLiteral("<auto>"), QStringLiteral("<auto>"),
                        QStringLiteral("clBlack"), QStringLiteral("clBlack")});
}

void TvariableForm::FormResize() {
    // The list fills the width less 4 px on the left and 5 px on the right, and reaches down to 5
    // px above the start field. At width 265 it is 256 wide.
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
    // The check box is set only by whether the row holds a start colour. When it is unchecked, the
    // shapes keep the colours they showed before.
    useColor->setChecked(!ListView1->Text(row, 3).isEmpty());
    if (useColor->isChecked()) {
        colorShapeFrom->SetBrushColor(StringToColor(ListView1->Text(row, 3).toStdString()));
        colorShapeTo->SetBrushColor(StringToColor(ListView1->Text(row, 4).toStdString()));
    }
    LoadSlider(ListView1->Variable(row));
}

void TvariableForm::LoadSlider(tvariable* variable) {
    // A running animation survives a reload of its own variable, for example after applying. It
    // stops when another variable, or none, is shown.
    if (variable != animated_) StopAnimation();
    sliding_ = variable;
    rangeMode->setEnabled(variable);
    sliderMode->setEnabled(variable);
    // With no variable, "Bereich" shows checked and both buttons are disabled.
    rangeMode->setChecked(!variable || !variable->onSlider);
    sliderMode->setChecked(variable && variable->onSlider);
    const bool onSlider = variable && variable->onSlider;
    for (QWidget* control : std::initializer_list<QWidget*>{slider, sliderValue, play, speed, loop})
        control->setEnabled(onSlider);
    // Without the blocker, setRange and setValue would call SliderMoved and write a stepped value
    // back to the variable.
    const QSignalBlocker quiet(slider);
    if (!onSlider) {
        slider->setRange(0, 0);
        sliderValue->clear();
        return;
    }
    const TSliderSteps steps(*variable);
    slider->setRange(0, steps.Last());
    // A page step is a tenth of the steps, at least 1. Last 100 gives 10, and Last 5 gives 1.
    slider->setPageStep(std::max(1, steps.Last() / 10));
    slider->setValue(steps.Position(variable->sliderValue));
    sliderValue->setText(QString::fromStdString(FormatNumber(variable->sliderValue)));
}

void TvariableForm::ModeClick(bool onSlider) {
    const int row = ListView1->SelectedRow();
    tvariable* variable = row < 0 ? nullptr : ListView1->Variable(row);
    // Clicking the button that is already checked, or having no variable selected, changes nothing
    // and records no step.
    if (!variable || variable->onSlider == onSlider) return;
    const TSweep before = SweepOf(variable, row);
    TSweep after = before;
    after.onSlider = onSlider;
    // The change is applied before the push, which is why the command skips its first redo.
    SetSweep(variable, after);
    inputForm->undoStack->push(new TSweepCommand(*this, variable, before, std::move(after)));
}

void TvariableForm::SliderMoved(int position) {
    // The slider acts on the variable it shows, not on the selected row.
    tvariable* variable = sliding_;
    if (!variable || !variable->onSlider) return;
    const double value = TSliderSteps(*variable).Value(position);
    sliderValue->setText(QString::fromStdString(FormatNumber(value)));
    renderOutputForm->FollowParameters([variable, value] { variable->sliderValue = value; });
}

void TvariableForm::SliderValueEntered() {
    tvariable* variable = sliding_;
    if (!variable || !variable->onSlider) return;
    const TSliderSteps steps(*variable);
    // If the text cannot be read, the current value is kept, and the field is rewritten with it
    // below.
    double value = variable->sliderValue;
    try {
        value = steps.Clamped(ReadSweepNumber(TextOf(sliderValue)));
    } catch (const std::exception&) {
        // the value stays
    }
    sliderValue->setText(QString::fromStdString(FormatNumber(value)));
    {
        // The slider can only land on a step. Letting SliderMoved run would replace a typed value
        // that lies between steps with the step's value.
        const QSignalBlocker quiet(slider);
        slider->setValue(steps.Position(value));
    }
    // The plot is only told when the value actually changed.
    if (value != variable->sliderValue)
        renderOutputForm->FollowParameters([variable, value] { variable->sliderValue = value; });
}

void TvariableForm::PlayClick() {
    if (Animating()) {
        StopAnimation();
        return;
    }
    // Play works only for a variable in slider mode.
    if (!sliding_ || !sliding_->onSlider) return;
    // The animated variable is remembered, so that LoadSlider can stop the animation when another
    // row is shown.
    animated_ = sliding_;
    play->setText(QStringLiteral("Anhalten"));
    RestartAnimationClock();
    animationTimer_->start();
}

void TvariableForm::StopAnimation() {
    animationTimer_->stop();
    animated_ = nullptr;
    play->setText(QStringLiteral("Abspielen"));
}

bool TvariableForm::Animating() const {
    return animated_ != nullptr;
}

// The position follows the clock, not the ticks: where a frame comes late, the steps it missed are
// skipped, and the animation keeps its speed.
void TvariableForm::RestartAnimationClock() {
    animationFirst_ = slider->value();
    animationClock_.start();
    // At 10 steps per second a tick comes every 100 ms. At 200 per second, 5 ms is raised to 15
    // ms, and each tick moves about 3 steps.
    animationTimer_->setInterval(std::max(kShortestTick, 1000 / speed->value()));
}

void TvariableForm::AnimationTick() {
    // The number of steps is the elapsed milliseconds times the speed, divided by 1000. For
    // example, 2500 ms at 10 per second gives 25.
    const long long steps = animationClock_.elapsed() * speed->value() / 1000;
    // Setting the value fires valueChanged, so SliderMoved updates the plot.
    slider->setValue(AnimatedPosition(animationFirst_, slider->maximum(), steps, loop->isChecked()));
}

void TvariableForm::replaceClick() {
    const int row = ListView1->SelectedRow();
    if (row < 0) return;
    tvariable* variable = ListView1->Variable(row);
    if (!variable) return;
    // The tooltip's answer reads the ranges.
    renderOutputForm->StopTooltip();
    // The snapshot is taken before any field is read, so the undo step restores the old record and
    // row texts.
    const TSweep before = SweepOf(variable, row);

    // Bad input is not reported: the row's texts come back, and what was stored before the bad
    // text stays stored.
    try {
        variable->sweepStart = ReadSweepNumber(TextOf(start));
        // The fields are read in order, and each value is stored as soon as it is read. A bad end
        // text leaves the new start stored, and a bad step leaves start, end and colours stored.
        variable->sweepEnd = ReadSweepNumber(TextOf(ende));
        // Start and end are put in order: texts "5" and "1" are stored as 1 and 5, and the fields
        // are rewritten to match.
        if (variable->sweepStart > variable->sweepEnd) std::swap(variable->sweepStart, variable->sweepEnd);
        start->setText(QString::fromStdString(FormatNumber(variable->sweepStart)));
        ende->setText(QString::fromStdString(FormatNumber(variable->sweepEnd)));
        // The colours are stored even when the check box is off. In that case the row's colour
        // texts become empty below.
        variable->colorFrom = colorShapeFrom->BrushColor();
        variable->colorTo = colorShapeTo->BrushColor();
        variable->sweepStep = ReadSweepNumber(TextOf(step));
    } catch (const std::exception&) {
        // The fields are refilled from the row, so the lines below write the row's old texts back
        // to it.
        LoadRow(row);
    }
    // The slider's value is held within the new range, the same way SetSweep does.
    variable->sliderValue = TSliderSteps(*variable).Clamped(variable->sliderValue);

    ListView1->SetText(row, 0, start->text());
    ListView1->SetText(row, 1, ende->text());
    ListView1->SetText(row, 2, step->text());
    const bool withColors = useColor->isChecked();
    ListView1->SetText(
        row, 3, withColors ? QString::fromStdString(ColorToString(colorShapeFrom->BrushColor())) : QString());
    ListView1->SetText(
        row, 4, withColors ? QString::fromStdString(ColorToString(colorShapeTo->BrushColor())) : QString());
    // No step is recorded when nothing changed. The comparison includes the five row texts.
    if (TSweep after = SweepOf(variable, row); !(after == before))
        inputForm->undoStack->push(new TSweepCommand(*this, variable, before, std::move(after)));
    // The slider's range and position are rebuilt when it shows this variable.
    if (variable == sliding_) LoadSlider(variable);
    renderOutputForm->repaint();
}

TSweep TvariableForm::SweepOf(const tvariable* variable, int row) const {
    // The texts are left empty here and filled from the row's five columns below.
    TSweep sweep{variable->sweepStart, variable->sweepEnd, variable->sweepStep,
                 variable->colorFrom,  variable->colorTo,  {},
                 variable->onSlider};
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
    variable->onSlider = sweep.onSlider;
    // An undone or redone range can exclude the slider's value, so it is clamped again.
    variable->sliderValue = TSliderSteps(*variable).Clamped(variable->sliderValue);
    // Leaving slider mode ends that variable's animation.
    if (variable == animated_ && !variable->onSlider) StopAnimation();
    // The row is found by the variable's record, not by its index, because the rows are sorted by
    // name.
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        if (ListView1->Variable(row) != variable) continue;
        for (int index = 0; index < 5; ++index)
            ListView1->SetText(row, index, sweep.texts[index]);
        // Reloading the selected row also refreshes the fields and, through LoadSlider, the mode
        // and slider.
        if (ListView1->SelectedRow() == row) LoadRow(row);
    }
    renderOutputForm->repaint();
}

void TvariableForm::resetClick() {
    const int row = ListView1->SelectedRow();
    // Discards the edits by reloading the selected row's stored texts.
    if (row >= 0) LoadRow(row);
}

void TvariableForm::colorShapeFromMouseUp(TShape* sender) {
    // One dialog serves both shapes. Only the shape that was clicked takes the chosen colour.
    if (ColorDialog1.Execute(this)) sender->SetBrushColor(ColorDialog1.Color);
}

void TvariableForm::resizeEvent(QResizeEvent*) {
    // The anchors are applied first, because FormResize reads the start field's new position.
    anchors_.Apply(size());
    FormResize();
}

void TvariableForm::keyPressEvent(QKeyEvent* event) {
    // "übernehmen" is the window's default button; Enter in the slider's value takes the value only.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && focusWidget() == sliderValue)
        return;
    // Enter anywhere else in the window applies the fields, but only while applying is enabled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && replace->isEnabled()) {
        replace->click();
        return;
    }
    // Every other key gets the default handling.
    QWidget::keyPressEvent(event);
}
