#pragma once

// The parameter window: the sweep range and colours of every variable, edited one row at a time.

#include <QWidget>

#include "colors.h"
#include "dialogs.h"
#include "parameterList.h"
#include "windowLayout.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TShape;

class TvariableForm : public QWidget {
  public:
    /// owner is the main window: the parameter window is a tool window that stays above it.
    explicit TvariableForm(QWidget* owner = nullptr);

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

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    TAnchorLayout anchors_;
};

extern TvariableForm* variableForm;
