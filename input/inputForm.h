#pragma once

// The main window: the formula edit field and the list of formulas with their variables,
// derivatives and colours. It owns the program's engine.

#include <QElapsedTimer>
#include <QWidget>
#include <array>
#include <cstdint>
#include <vector>

#include "colorText.h"
#include "dialogs.h"
#include "formulaEntry.h"
#include "formulaRow.h"
#include "mathObjects.h"
#include "windowLayout.h"

class QAction;
class QCheckBox;
class QKeyEvent;
class QLabel;
class TQorAboutDialog;
class QLineEdit;
class QTableWidget;
class QUndoStack;
class TMainMenu;

class TinputForm : public QWidget {
  public:
    TinputForm();
    ~TinputForm() override;

    QUndoStack* undoStack = nullptr; ///< the steps of the formula and parameter lists, to undo and redo
    TMainMenu* menu = nullptr;
    QWidget* client = nullptr; ///< the area below the menu bar, which holds the controls at their places
    QLabel* Label1 = nullptr;
    QLineEdit* formel = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QTableWidget* ListView1 = nullptr;
    TColorDialog ColorDialog1;
    TQorAboutDialog* QorAboutDialog1 = nullptr; ///< the caption and the "&About" entry
    QAction* showPlotWindow = nullptr;          ///< right-click menu: shows the plot window again
    QAction* showParameterWindow = nullptr;     ///< right-click menu: shows the parameter window again

    int32_t formulaCount = 0; ///< formulas added so far; never decreases, so colours are not handed out twice
    TKorvex engine;
    bool longVariables = false; ///< every identifier of several letters is one variable

    /// The colours handed out to new formulas in turn.
    static constexpr std::array<int32_t, 10> kPalette = {clBlack, clRed,    clBlue, clFuchsia, clAqua,
                                                         clGray,  clMaroon, clNavy, clOlive,   clTeal};
    static constexpr int kSwatchColumn = 3;

    /// The entry of a row of ListView1; none while the row is still being added.
    TFormulaEntry* EntryOfRow(int row) const;
    /// The entries of the checked rows in list order: the formulas the plot draws, with their colours.
    std::vector<TFormulaEntry> CheckedEntries() const;

    void FormCreate();
    void ComboBox1KeyUp(int key);
    void CheckBox1Click();
    void ListView1KeyUp(int key);
    void ListView1Change();
    void ListView1MouseUp(Qt::MouseButton button, int x, int y);
    void AddParameterRow(TKorvex& sender, tvariable* variable);
    /// Parses text as a formula read with or without long variables and appends its row with the
    /// colour and check mark given; raises the parser's errors, and then adds no row.
    void AppendFormula(const std::string& text, bool longNames, int32_t color, Qt::CheckState checked);

    /// Opens the formula of the selected row for editing in its cell.
    void EditSelectedFormula();
    /// Deletes the selected row, as Delete in the list does.
    void DeleteSelectedFormula();
    /// Replaces the formula of a row by the text, read as the row's formula was, keeping its colour
    /// and check mark; raises the parser's error for a text that is no formula.
    void EditFormula(int row, const QString& text);

    // The changes of the list that the undo history makes. Each stops the tooltip's answer first.
    /// Parses the text and makes a row of it with the colour, not yet in the list.
    TFormulaRow MakeRow(const std::string& text, bool longVariableMode, int32_t color);
    void InsertRow(int row, TFormulaRow formulaRow);
    TFormulaRow TakeRow(int row);
    /// Exchanges the formula of a row with that of formulaRow; the row keeps its check mark.
    void ExchangeFormula(int row, TFormulaRow& formulaRow);
    void SetRowColor(int row, int32_t color);
    void SetRowChecked(int row, bool checked);

    /// A press this many milliseconds after the release of the same key is the key still held.
    static constexpr qint64 kRepeatGapMs = 50;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void AddFormula();
    void DeleteRow(int row);
    void UserCheckedRow(int row);

    TAnchorLayout anchors_;
    bool changingRows_ = false;        ///< the program changes the list: its check marks are not the user's
    bool enterPressedInField_ = false; ///< Enter went down in formel and has not come up yet
    /// When a key event happened, in milliseconds; 0 for keys that the program makes itself.
    qint64 KeyTime(const QKeyEvent* key) const;
    void KeyReleased(QObject* watched, const QKeyEvent* key);
    QElapsedTimer keyClock_;
    /// The key and time of the last key that came up in formel.
    int lastReleasedKey_ = 0;
    qint64 lastReleaseTime_ = 0;
};

extern TinputForm* inputForm;
