/*
 * Drives the formula input window, its undo stack and its menu bar with simulated clicks, keys and
 * action triggers, then checks what the formula list, the parameter list and the plot show. The
 * helpers read the list back as plain rows of formula text, colour and check mark, so a whole
 * state compares with one equality and prints compactly when it differs. The random history test
 * keeps its own model: a vector of list states and an index into it. A new step drops every state
 * after the index, undo moves the index back and redo moves it forward. The tests share the window
 * objects and helpers such as EnterFormula, ProcessEvents, messages and colorAnswers.
 */
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUndoStack>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "QorInfoDialog_component.h"
#include "inputForm.h"
#include "mainMenu.h"
#include "parameterList.h"
#include "renderOutputForm.h"
#include "shape.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

/// What a row of the formula list shows: its formula, its colour and its check mark.
struct TShownRow {
    QString formula;
    // The colour comes from the form's entry for the row (EntryOfRow), not from the table cell.
    int32_t color;
    bool checked;

    // The defaulted comparison compares all three members, so whole vectors of rows work with
    // ASSERT_EQ.
    bool operator==(const TShownRow&) const = default;
};

// Reads the text and check state of the column 0 item in every table row, so each row must have
// such an item and an entry.
std::vector<TShownRow> ShownRows() {
    std::vector<TShownRow> rows;
    QTableWidget* list = inputForm->ListView1;
    for (int row = 0; row < list->rowCount(); ++row)
        rows.push_back({list->item(row, 0)->text(), inputForm->EntryOfRow(row)->color,
                        list->item(row, 0)->checkState() == Qt::Checked});
    return rows;
}

// Gives the failure-message form of a state: a checked row "x" of colour 255 becomes "x/255+ ", an
// unchecked one "x/255- ".
std::string Describe(const std::vector<TShownRow>& rows) {
    std::string text;
    for (const TShownRow& row : rows)
        text += row.formula.toStdString() + "/" + std::to_string(row.color) + (row.checked ? "+ " : "- ");
    return text;
}

/// The formula as the list prints it, from an engine of its own.
QString Printed(const std::string& text) {
    // Uses a TKorvex engine of its own rather than the form's, and frees the parsed term once its
    // text has been taken.
    TKorvex engine;
    TTerm* term = engine.Parse(text, 0);
    const QString printed = QString::fromStdString(engine.TermToString(term));
    engine.FreeTerm(term);
    return printed;
}

QRect SwatchCellOf(int row) {
    QTableWidget* list = inputForm->ListView1;
    // The centre of this swatch cell is where the tests release the mouse to open the colour
    // choice, which answers from colorAnswers.
    return list->visualRect(list->model()->index(row, TinputForm::kSwatchColumn));
}

/// The field in which a formula is edited in its row, or none.
QLineEdit* RowEditor() {
    // An inline editor is a QLineEdit child of the table's viewport. Only a visible one counts as
    // an open edit.
    for (QLineEdit* field : inputForm->ListView1->viewport()->findChildren<QLineEdit*>())
        if (field->isVisible()) return field;
    return nullptr;
}

} // namespace

using UndoHistory = WindowsTest;

// Random steps of every kind on the list, undone and redone at random, while pictures are drawn
// away from the window: after each step the list shows what a plain history of the list's states
// says it must.
TEST_F(UndoHistory, RandomStepsUndoAndRedoToTheStatesTheyLeft) {
    // With no wait, each step's picture can be drawn before the checks at the end of the step
    // compare the drawn colours.
    renderOutputForm->pictureWait = std::chrono::milliseconds(0);
    const std::vector<std::string> texts = {"x", "x^2", "a*x", "sin(a x)/a", "2x+1", "b-x"};
    // The fixed seed makes the same 160 steps run every time, so a failing step number can be
    // reproduced.
    std::mt19937 random(20);
    // The history starts with the empty list, and now indexes the state the list must show.
    std::vector<std::vector<TShownRow>> history{{}};
    std::size_t now = 0;
    // Works like a push on an undo stack. With four states and now at 1 after two undos, the
    // history is cut to two states, the new one becomes the third, and now becomes 2.
    const auto done = [&](std::vector<TShownRow> state) {
        history.resize(now + 1);
        history.push_back(std::move(state));
        ++now;
    };
    for (int step = 0; step < 160; ++step) {
        std::vector<TShownRow> state = history[now];
        const int rows = static_cast<int>(state.size());
        // Row is -1 on an empty list. The row-based cases then continue, which also skips the
        // checks for that step.
        const int row = rows ? static_cast<int>(random() % rows) : -1;
        const std::string text = texts[random() % texts.size()];
        std::string what;
        switch (random() % 7) {
        case 0:
            what = "add " + text;
            EnterFormula(QString::fromStdString(text));
            // The palette index is read after the entry, from formulaCount, which undo does not
            // lower. If formulaCount is 11, the entry gets kPalette[0].
            state.push_back({Printed(text), TinputForm::kPalette[(inputForm->formulaCount - 1) % 10], true});
            done(state);
            break;
        case 1:
            if (row < 0) continue;
            what = "delete " + std::to_string(row);
            inputForm->ListView1->selectRow(row);
            QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
            state.erase(state.begin() + row);
            done(state);
            break;
        case 2: {
            if (row < 0) continue;
            what = "recolour " + std::to_string(row);
            // A random colour in 0..0xFFFFFF, queued in colorAnswers so the colour choice opened
            // by the release below returns it.
            const int32_t color = static_cast<int32_t>(random() % 0x1000000);
            colorAnswers = {color};
            QTest::mouseRelease(inputForm->ListView1->viewport(), Qt::LeftButton, {},
                                SwatchCellOf(row).center());
            // Picking the colour a row already has adds no state to the model, so the form must
            // add no undo step either.
            if (state[row].color == color) continue;
            state[row].color = color;
            done(state);
            break;
        }
        case 3:
            if (row < 0) continue;
            what = "check " + std::to_string(row);
            state[row].checked = !state[row].checked;
            inputForm->ListView1->item(row, 0)->setCheckState(state[row].checked ? Qt::Checked
                                                                                 : Qt::Unchecked);
            done(state);
            break;
        case 4:
            if (row < 0) continue;
            what = "edit " + std::to_string(row) + " to " + text;
            inputForm->EditFormula(row, QString::fromStdString(text));
            // The edit adds no state when the printed formula stays the same and the entry already
            // holds exactly the new text.
            if (Printed(text) == state[row].formula && inputForm->EntryOfRow(row)->text == text) continue;
            state[row].formula = Printed(text);
            done(state);
            break;
        case 5:
            what = "undo";
            inputForm->menu->undo->trigger();
            // Undo with nothing to undo leaves now at 0, matching a disabled undo entry.
            if (now > 0) --now;
            break;
        case 6:
            what = "redo";
            inputForm->menu->redo->trigger();
            // Redo past the newest state leaves now unchanged.
            if (now + 1 < history.size()) ++now;
            break;
        }
        // Lets the queued updates of the step finish before the list is read back.
        ProcessEvents();
        ASSERT_EQ(ShownRows(), history[now]) << "step " << step << ", " << what << ": shows "
                                             << Describe(ShownRows()) << " for " << Describe(history[now]);
        // Any collected message means the step reported an error.
        ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
        // The plot's checked entries must carry the colours of the model's checked rows, in the
        // same order.
        std::vector<int32_t> drawn, wanted;
        for (const TFormulaEntry& entry : inputForm->CheckedEntries())
            drawn.push_back(entry.color);
        for (const TShownRow& shown : history[now])
            if (shown.checked) wanted.push_back(shown.color);
        ASSERT_EQ(drawn, wanted) << "step " << step << ", " << what << ": the plot draws other rows";
    }
}

TEST_F(UndoHistory, MenuEntriesNameTheStepAndCountsOfColoursGoOn) {
    QAction* undo = inputForm->menu->undo;
    QAction* redo = inputForm->menu->redo;
    EXPECT_EQ(undo->text(), "&Rückgängig");
    EXPECT_FALSE(undo->isEnabled());
    EnterFormula("x");
    EnterFormula("x^2");
    inputForm->ListView1->selectRow(0);
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    EXPECT_EQ(undo->text(), "&Rückgängig: Formel löschen");
    undo->trigger();
    EXPECT_EQ(redo->text(), "&Wiederholen: Formel löschen");
    EXPECT_EQ(undo->text(), "&Rückgängig: Formel hinzufügen");
    undo->trigger();
    undo->trigger();
    EXPECT_EQ(FormulaRows(), 0);
    EXPECT_FALSE(undo->isEnabled());
    EnterFormula("x^3");
    // Index 2 because the two formulas entered earlier keep their colours used even after both
    // were undone.
    EXPECT_EQ(Entry(0).color, TinputForm::kPalette[2]) << "colours handed out are not handed out again";
    EXPECT_FALSE(redo->isEnabled()) << "a new step ends what could be redone";
    // Redo answers to two key sequences, while undo has the single one checked below.
    const QList<QKeySequence> redoKeys = redo->shortcuts();
    EXPECT_TRUE(redoKeys.contains(QKeySequence(QStringLiteral("Ctrl+Shift+Z"))));
    EXPECT_TRUE(redoKeys.contains(QKeySequence(QStringLiteral("Ctrl+Y"))));
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
}

TEST_F(UndoHistory, ParameterSweepsAreUndoneAndRedoneInRecordRowAndFields) {
    EnterFormula("b*x");
    TParameterList* list = variableForm->ListView1;
    list->selectRow(0);
    // The variable is kept by pointer, so later checks follow it after its row moves.
    tvariable* b = list->Variable(0);
    variableForm->start->setText("5");
    // Start 5 and end 2 are given in reverse order. After replace, sweepStart is 2 and, after
    // redo, sweepEnd is 5, so the lower bound is stored first.
    variableForm->ende->setText("2");
    variableForm->step->setText("0.5");
    variableForm->colorShapeFrom->SetBrushColor(0x00FF00);
    variableForm->replace->click();
    ASSERT_EQ(b->sweepStart, 2.0);
    EXPECT_EQ(inputForm->menu->undo->text(), "&Rückgängig: Parameter b ändern");

    inputForm->menu->undo->trigger();
    // Undo restores the values the variable had before: -10 to 10 in steps of 1, with colour
    // 0xFF0000.
    EXPECT_EQ(b->sweepStart, -10.0);
    EXPECT_EQ(b->sweepEnd, 10.0);
    EXPECT_EQ(b->sweepStep, 1.0);
    EXPECT_EQ(b->colorFrom, 0xFF0000);
    // The row's cells follow the undo too: column 0 shows the start, column 2 the signed step and
    // column 3 the colour name.
    EXPECT_EQ(list->Text(0, 0), "-10");
    EXPECT_EQ(list->Text(0, 2), "+1");
    EXPECT_EQ(list->Text(0, 3), "clBlue");
    EXPECT_EQ(variableForm->start->text(), "-10") << "the selected row's fields follow";

    // The row is found by its variable when another one has been sorted in before it.
    inputForm->menu->redo->trigger();
    // The variable a is sorted in before b, so b's row moves to 1, as the assert checks.
    EnterFormula("a");
    ASSERT_EQ(list->Variable(1), b);
    inputForm->menu->undo->trigger(); // the formula a; its variable stays
    // This undoes the sweep change, which must reach b at its new row 1 and leave row 0 untouched.
    inputForm->menu->undo->trigger();
    EXPECT_EQ(list->Text(1, 0), "-10");
    EXPECT_EQ(b->sweepStart, -10.0);
    inputForm->menu->redo->trigger();
    EXPECT_EQ(b->sweepStart, 2.0);
    EXPECT_EQ(b->sweepEnd, 5.0);
    EXPECT_EQ(b->sweepStep, 0.5);
    EXPECT_EQ(b->colorFrom, 0x00FF00);
    EXPECT_EQ(list->Text(1, 1), "5");
    EXPECT_EQ(list->Text(1, 3), "clLime");
    EXPECT_EQ(list->Text(0, 0), "-10") << "the other row stays";
}

using RowEditing = WindowsTest;

TEST_F(RowEditing, EnterReplacesTheFormulaInPlaceKeepingColourCheckMarkAndReading) {
    // The option is on only while ab*x is entered. Editing the row must keep that reading, so ab
    // stays a single parameter, as the count taken below shows.
    QTest::mouseClick(inputForm->CheckBox1, Qt::LeftButton);
    EnterFormula("ab*x");
    QTest::mouseClick(inputForm->CheckBox1, Qt::LeftButton); // the row keeps its own reading
    EnterFormula("x");
    colorAnswers = {0x00FF00};
    QTest::mouseRelease(inputForm->ListView1->viewport(), Qt::LeftButton, {}, SwatchCellOf(0).center());
    inputForm->ListView1->item(0, 0)->setCheckState(Qt::Unchecked);
    const int parameters = variableForm->ListView1->rowCount();

    inputForm->ListView1->selectRow(0);
    inputForm->menu->editFormula->trigger();
    QLineEdit* editor = RowEditor();
    ASSERT_NE(editor, nullptr);
    // The editor starts with the text as typed, not the printed "abx".
    EXPECT_EQ(editor->text(), "ab*x") << "the text as it was typed";
    editor->setText("ab*x^2");
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(RowEditor(), nullptr);
    ASSERT_EQ(FormulaRows(), 2);
    EXPECT_EQ(inputForm->ListView1->item(0, 0)->text(), "abx^2");
    // Column 2 follows the new formula as well.
    EXPECT_EQ(inputForm->ListView1->item(0, 2)->text(), "2abx");
    EXPECT_EQ(Entry(0).color, 0x00FF00);
    EXPECT_EQ(inputForm->ListView1->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(variableForm->ListView1->rowCount(), parameters) << "ab is still one variable";
    EXPECT_TRUE(messages.empty());
}

TEST_F(RowEditing, AnErrorKeepsTheTextForCorrectionAndEscapeLeavesTheRow) {
    EnterFormula("x^2");
    inputForm->ListView1->selectRow(0);
    inputForm->menu->editFormula->trigger();
    QLineEdit* editor = RowEditor();
    ASSERT_NE(editor, nullptr);
    // Text that fails to parse yields exactly one message and leaves the editor open with the row
    // unchanged.
    editor->setText("x^+");
    QTest::keyClick(editor, Qt::Key_Return);
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(RowEditor(), editor) << "the text stays in the cell for correction";
    EXPECT_EQ(editor->text(), "x^+");
    EXPECT_EQ(inputForm->ListView1->item(0, 0)->text(), "x^2");

    editor->setText("x^3");
    // Escape drops the typed text without adding an undo step.
    QTest::keyClick(editor, Qt::Key_Escape);
    ProcessEvents();
    EXPECT_EQ(RowEditor(), nullptr);
    EXPECT_EQ(inputForm->ListView1->item(0, 0)->text(), "x^2");
    EXPECT_EQ(inputForm->menu->undo->text(), "&Rückgängig: Formel hinzufügen")
        << "nothing to undo of the edit";

    // Delete while editing is the field's: the row stays.
    inputForm->menu->editFormula->trigger();
    editor = RowEditor();
    ASSERT_NE(editor, nullptr);
    // The key goes to the open field, not to the list's delete command.
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(FormulaRows(), 1);
    QTest::keyClick(editor, Qt::Key_Escape);
}

using MenuBar = WindowsTest;

TEST_F(MenuBar, TheControlsKeepTheirPlacesBelowTheBar) {
    const int bar = inputForm->menu->height();
    EXPECT_GT(bar, 10);
    EXPECT_EQ(inputForm->menu->geometry(), QRect(0, 0, inputForm->width(), bar));
    // The client area sits directly below the bar and keeps a size of 433 by 189, so the window is
    // that much taller than the bar.
    EXPECT_EQ(inputForm->client->geometry(), QRect(0, bar, 433, 189));
    EXPECT_EQ(inputForm->height(), 189 + bar);
    EXPECT_EQ(inputForm->formel->geometry(), QRect(31, 6, 266, 22));
    EXPECT_EQ(inputForm->ListView1->geometry(), QRect(32, 32, 397, 150));
    // Both sides grow by 100, and the list's width and height grow by the same 100.
    inputForm->resize(533, 289 + bar);
    ProcessEvents();
    EXPECT_EQ(inputForm->ListView1->geometry(), QRect(32, 32, 497, 250)) << "the list grows with the window";
}

TEST_F(MenuBar, SwitchesMirrorThePlotWindowsCheckMarksBothWays) {
    TMainMenu& menu = *inputForm->menu;
    // Each pair joins a menu-bar switch with the plot window's command for the same setting.
    const std::vector<std::pair<QAction*, QAction*>> switches = {
        {menu.grid, renderOutputForm->Gitter1},
        {menu.derivatives, renderOutputForm->Ableitungzeigen1},
        {menu.extrema, renderOutputForm->Extremazeigen1},
        {menu.extremaLocus, renderOutputForm->Ortskurve1},
        {menu.skipJumps, renderOutputForm->Spruengeauslassen1}};
    for (const auto& [entry, command] : switches) {
        const std::string name = command->text().toStdString();
        EXPECT_EQ(entry->isChecked(), command->isChecked()) << name << " at start";
        entry->trigger();
        EXPECT_EQ(entry->isChecked(), command->isChecked()) << name << " from the menu bar";
        command->trigger();
        EXPECT_EQ(entry->isChecked(), command->isChecked()) << name << " from the right-click menu";
    }
    // Each switch was toggled twice in the loop and is back where it started, so one more trigger
    // is expected to turn the grid on.
    menu.grid->trigger();
    EXPECT_TRUE(renderOutputForm->renderer->showGrid) << "the menu bar runs the command";
    menu.extremaLocus->trigger();
    EXPECT_TRUE(renderOutputForm->renderer->showExtremaLocus);
}

TEST_F(MenuBar, EveryEntryHasAMnemonicAndTheStandardShortcuts) {
    TMainMenu& menu = *inputForm->menu;
    for (QAction* top : menu.actions()) {
        EXPECT_TRUE(top->text().contains('&')) << top->text().toStdString();
        std::set<QChar> letters;
        for (QAction* entry : top->menu()->actions()) {
            if (entry->isSeparator()) continue;
            // Everything after a tab (the shortcut text) is dropped before looking for the
            // mnemonic.
            const QString text = entry->text().section('\t', 0, 0);
            const qsizetype at = text.indexOf('&');
            ASSERT_GE(at, 0) << text.toStdString();
            // The letter after '&' is lower-cased, so "A" and "a" count as the same mnemonic. A
            // failed set insert means it is used twice in one menu.
            EXPECT_TRUE(letters.insert(text[at + 1].toLower()).second)
                << "mnemonic twice: " << text.toStdString();
        }
    }
    EXPECT_EQ(menu.print->shortcut(), QKeySequence(QKeySequence::Print));
    EXPECT_EQ(menu.quit->shortcut(), QKeySequence(QKeySequence::Quit));
    EXPECT_EQ(menu.deleteFormula->shortcut(), QKeySequence(QKeySequence::Delete));
    EXPECT_EQ(menu.editFormula->shortcut(), QKeySequence(Qt::Key_F2));
    EXPECT_EQ(menu.helpMenu->actions().value(0), inputForm->QorAboutDialog1->AboutAction())
        << "the F1 entry itself";
    // The row commands are for a selected row.
    EXPECT_FALSE(menu.deleteFormula->isEnabled());
    EnterFormula("x");
    inputForm->ListView1->selectRow(0);
    EXPECT_TRUE(menu.deleteFormula->isEnabled());
    menu.deleteFormula->trigger();
    EXPECT_EQ(FormulaRows(), 0);
}
