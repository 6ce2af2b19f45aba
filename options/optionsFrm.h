#pragma once

// The zoom settings dialog: the plot's two scales and two grid spacings as numbers.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class ToptionsFrm : public QDialog {
  public:
    /// owner is the window the dialog belongs to and stays above.
    explicit ToptionsFrm(QWidget* owner = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* factorX = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* factory = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLineEdit* intervalX = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* intervaly = nullptr;
    QPushButton* Button1 = nullptr;

    /// Fills the fields with the plot's scales and grid spacings.
    void FormShow();
    /// Sets the plot's scales and grid spacings from the fields and closes; a field that does not
    /// convert raises its error, and the fields before it are set all the same.
    void Button1Click();

  protected:
    void showEvent(QShowEvent* event) override;
};

extern ToptionsFrm* optionsFrm;
