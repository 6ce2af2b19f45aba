#pragma once

// The parameter window: the sweep range and colours of every variable, edited one row at a time.

#include <QElapsedTimer>
#include <QWidget>

#include "colors.h"
#include "dialogs.h"
#include "parameterList.h"
#include "sweepCommand.h"
#include "windowLayout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QSpinBox;
class QTimer;
class TShape;

class TvariableForm : public QWidget {
  public:
    /// A window of its own beside the formula window.
    TvariableForm();

    TParameterList* ListView1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* start = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* ende = nullptr;
    QLabel* Label4 = nullptr;
    QLineEdit* step = nullptr;
    QLabel* Label5 = nullptr;
    QCheckBox* useColor = nullptr;
    TShape* colorShapeFrom = nullptr;
    TShape* colorShapeTo = nullptr;
    // A parameter sweeps its range ("Bereich") or stands at the value of its slider ("Regler"),
    // which its animation can run through the range.
    QRadioButton* rangeMode = nullptr;
    QRadioButton* sliderMode = nullptr;
    QSlider* slider = nullptr;
    QLineEdit* sliderValue = nullptr;
    QPushButton* play = nullptr; ///< "Abspielen", "Anhalten" while the animation runs
    QSpinBox* speed = nullptr;   ///< the animation's steps per second
    QCheckBox* loop = nullptr;   ///< "Schleife": from the end on to the start, else back and forth
    QPushButton* replace = nullptr;
    QPushButton* reset = nullptr;
    TColorDialog ColorDialog1{clRed};

    void FormResize();
    void ListView1SelectItem(int row);
    void replaceClick();
    void resetClick();
    void colorShapeFromMouseUp(TShape* sender);
    /// Copies a row into the edit fields, the colour check box and the two shapes.
    void LoadRow(int row);
    /// The variable's sweep as its record and its row hold it.
    TSweep SweepOf(const tvariable* variable, int row) const;
    /// Gives the variable the sweep, in its record and its row, and repaints the plot: what undoing
    /// and redoing an apply do.
    void SetSweep(tvariable* variable, const TSweep& sweep);
    /// Puts the selected parameter on its slider or back to its range, as a step to undo.
    void ModeClick(bool onSlider);
    /// The slider moved (by the hand, the keys or the animation): the plot follows.
    void SliderMoved(int position);
    /// The value typed beside the slider, held within the range; a text that is no number brings
    /// the value back.
    void SliderValueEntered();
    void PlayClick();
    /// Ends the animation; the value stays where it stands.
    void StopAnimation();
    bool Animating() const;
    /// Shows the variable's mode and slider; none (after a plot is emptied) disables them.
    void LoadSlider(tvariable* variable);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void AnimationTick();
    /// Starts the animation's clock from the slider's position.
    void RestartAnimationClock();

    TAnchorLayout anchors_;
    tvariable* sliding_ = nullptr;  ///< the variable the slider shows
    tvariable* animated_ = nullptr; ///< the variable of the running animation
    QTimer* animationTimer_ = nullptr;
    QElapsedTimer animationClock_;
    int animationFirst_ = 0; ///< the slider's position when the clock started
};

extern TvariableForm* variableForm;
