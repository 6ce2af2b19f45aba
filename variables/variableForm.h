#pragma once

// The parameter window: the sweep range and colours of every variable, edited one row at a time.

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

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TAnchorLayout anchors_;
};

extern TvariableForm* variableForm;
