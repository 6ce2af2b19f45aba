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

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* factorX;
    QLabel* Label3;
    QLineEdit* factory;
    QLabel* Label4;
    QLabel* Label5;
    QLineEdit* intervalX;
    QLabel* Label6;
    QLineEdit* intervaly;
    QPushButton* Button1;

    /// Fills the fields from the plot's renderer.
    void FormShow();
    /// Writes the fields into the plot's renderer, each as soon as it is read, and closes.
    void Button1Click();

  protected:
    void showEvent(QShowEvent* event) override;
};

extern ToptionsFrm* optionsFrm;
