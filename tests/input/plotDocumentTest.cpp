/*
 * Checks that a plot survives saving and opening through TPlotDocument, and that the file commands
 * behave as users see them. The commands cover bad files, the title's unsaved mark, New, the File
 * menu, the recent files list, undo and failed saves. A TShown snapshot gathers everything visible
 * of a plot, so a round trip is shown by comparing a snapshot taken before a restart with one
 * taken after opening. The fixture PlotDocumentTest creates a TPlotDocument for the current
 * windows and rebuilds both on Restart. It writes files into a temporary folder and builds a plot
 * holding something of every kind a file keeps. Errors reach the tests as texts collected in
 * messages.
 */
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <chrono>
#include <vector>

#include "errorDisplay.h"
#include "inputForm.h"
#include "mainMenu.h"
#include "parameterList.h"
#include "plotDocument.h"
#include "recentFiles.h"
#include "renderOutputForm.h"
#include "shape.h"
#include "startup.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

/// Everything the user sees of a plot: both lists cell by cell, the check marks and colours, the
/// picture and the formula window's title.
struct TShown {
    // One list per formula row: its cells, then its check state and its entry colour in hex.
    std::vector<QStringList> formulaRows;
    // One list per parameter row: caption, the five texts and, for rows with a variable record,
    // the slider flag and value.
    std::vector<QStringList> parameterRows;
    QImage picture;
    QString title;

    // The defaulted comparison checks every field; the pictures are compared by QImage's equality.
    bool operator==(const TShown&) const = default;
};

TShown Shown() {
    TShown shown;
    const QTableWidget* formulas = inputForm->ListView1;
    for (int row = 0; row < formulas->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < formulas->columnCount(); ++column)
            cells << formulas->item(row, column)->text();
        // The check state and the colour are added because the cell texts alone do not show them.
        cells << QString::number(formulas->item(row, 0)->checkState());
        cells << QString::number(inputForm->EntryOfRow(row)->color, 16);
        shown.formulaRows.push_back(cells);
    }
    const TParameterList* parameters = variableForm->ListView1;
    for (int row = 0; row < parameters->rowCount(); ++row) {
        QStringList cells{parameters->Caption(row)};
        for (int index = 0; index < 5; ++index)
            cells << parameters->Text(row, index);
        if (const tvariable* variable = parameters->Variable(row))
            cells << QString::number(variable->onSlider) << QString::number(variable->sliderValue, 'g', 17);
        shown.parameterRows.push_back(cells);
    }
    // Both grabs are converted to one format, so they compare by pixels alone.
    shown.picture = renderOutputForm->grab().toImage().convertToFormat(QImage::Format_RGB32);
    shown.title = inputForm->windowTitle();
    return shown;
}

// GoogleTest prints a TShown this way when a comparison fails; the picture is left out.
void PrintTo(const TShown& shown, std::ostream* out) {
    *out << "title " << shown.title.toStdString() << "\nformulas:\n";
    for (const QStringList& row : shown.formulaRows)
        *out << "  " << row.join(QStringLiteral(" | ")).toStdString() << "\n";
    *out << "parameters:\n";
    for (const QStringList& row : shown.parameterRows)
        *out << "  " << row.join(QStringLiteral(" | ")).toStdString() << "\n";
}

class PlotDocumentTest : public WindowsTest {
  protected:
    void SetUp() override {
        WindowsTest::SetUp();
        // Each test starts with no files opened before.
        QFile::remove(RecentFilesFile());
        // The document is made after the base SetUp, which creates the windows it works on.
        plotDocument = new TPlotDocument();
        ASSERT_TRUE(folder.isValid());
    }

    void TearDown() override {
        // The document goes with the formula window.
        plotDocument = nullptr;
        WindowsTest::TearDown();
    }

    /// The program as a fresh start makes it.
    void Restart() {
        // The pointer is cleared first, so no pointer to the old document remains while its
        // windows are destroyed.
        plotDocument = nullptr;
        DestroyWindows();
        // Pending events run between destroying the old windows and creating the new ones.
        ProcessEvents();
        CreateWindows();
        renderOutputForm->pictureWait = std::chrono::hours(1);
        // Waits until the new plot window is exposed before the new document is made.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(renderOutputForm));
        plotDocument = new TPlotDocument();
    }

    QString PathOf(const QString& name) const { return folder.filePath(name); }

    void WriteFile(const QString& name, const QByteArray& text) const {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // An ASSERT in a void helper returns only from the helper; a short write still fails the
        // test.
        ASSERT_EQ(file.write(text), text.size());
    }

    /// Runs a command as its menu entry does: an error is shown in a message box.
    void Run(const std::function<void()>& command) {
        RunHandler(command);
        // Queued work finishes before the test looks at messages or the windows.
        ProcessEvents();
    }

    /// Applies the parameter window's fields to the parameter's row, as "übernehmen" does.
    static void SetParameter(const QString& name, const QString& start, const QString& end,
                             const QString& step, std::optional<std::pair<int32_t, int32_t>> colors) {
        TParameterList* list = variableForm->ListView1;
        // The last row with that caption ends up selected, and the fields below are applied to it.
        for (int row = 0; row < list->rowCount(); ++row)
            if (list->Caption(row) == name) list->selectRow(row);
        variableForm->start->setText(start);
        variableForm->ende->setText(end);
        variableForm->step->setText(step);
        // Without colours the colour box is cleared and the two swatches keep what they had.
        variableForm->useColor->setChecked(colors.has_value());
        if (colors) {
            variableForm->colorShapeFrom->SetBrushColor(colors->first);
            variableForm->colorShapeTo->SetBrushColor(colors->second);
        }
        QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    }

    /// A plot with something of everything a file keeps.
    void BuildPlot() {
        // The rows in turn are sin(a x)/a, then breite*x^2 - b with long variables on so breite is
        // one identifier, then c x and cos(x) + 1.
        EnterFormula("sin(a x)/a");
        inputForm->CheckBox1->click();
        EnterFormula("breite*x^2 - b");
        inputForm->CheckBox1->click();
        EnterFormula("c x");
        EnterFormula("cos(x) + 1");
        // The third row goes; its parameter c stays in the parameter window.
        inputForm->ListView1->selectRow(2);
        QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
        // After the deletion cos(x) + 1 is row 2, and it is unchecked.
        inputForm->ListView1->item(2, 0)->setCheckState(Qt::Unchecked);
        // The dialog answers 0x408040 when the swatch of row 0 is clicked.
        colorAnswers.push_back(0x408040);
        const QRect swatch = inputForm->ListView1->visualRect(
            inputForm->ListView1->model()->index(0, TinputForm::kSwatchColumn));
        QTest::mouseClick(inputForm->ListView1->viewport(), Qt::LeftButton, {}, swatch.center());
        SetParameter("a", "-3", "3", "0.5", std::pair{clLime, clFuchsia});
        SetParameter("b", "1.50", "2", "+1", std::nullopt);
        // a stands on its slider, at a value typed beside it.
        SetParameter("a", "-3", "3", "0.5", std::pair{clLime, clFuchsia});
        QTest::mouseClick(variableForm->sliderMode, Qt::LeftButton);
        variableForm->sliderValue->setText(QStringLiteral("1.25"));
        QTest::keyClick(variableForm->sliderValue, Qt::Key_Return);
        // Panned and zoomed, with the grid, the derivatives, the locus, the legend and without jumps.
        renderOutputForm->FormMouseDown(Qt::LeftButton, Qt::NoModifier, 100, 100);
        renderOutputForm->FormMouseMove(Qt::LeftButton, 140, 77);
        renderOutputForm->FormMouseWheel(120, {}, QPoint(200, 150));
        for (QAction* toggle : {renderOutputForm->Gitter1, renderOutputForm->Ableitungzeigen1,
                                renderOutputForm->Ortskurve1, renderOutputForm->Spruengeauslassen1,
                                renderOutputForm->Legende1})
            toggle->trigger();
        ProcessEvents();
    }

    // Each test's files go here; QTemporaryDir removes the folder with the fixture.
    QTemporaryDir folder;
};

} // namespace

TEST_F(PlotDocumentTest, OpeningASavedPlotShowsExactlyItsListsAndPicture) {
    BuildPlot();
    const QString path = PathOf("plot.korvex");
    Run([&] { plotDocument->Save(path); });
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    const TShown saved = Shown();
    // [*] is Qt's placeholder for the window-modified mark.
    EXPECT_EQ(saved.title, "plot.korvex[*] – Korvex 0.13 BETA");

    Restart();
    // The restarted program must differ from the saved plot, or the comparison after opening would
    // prove nothing.
    ASSERT_NE(Shown(), saved);
    Run([&] { plotDocument->Open(path); });
    ASSERT_TRUE(messages.empty()) << messages.front().toStdString();
    EXPECT_EQ(Shown(), saved);
    // A plot just opened counts as unchanged.
    EXPECT_FALSE(inputForm->isWindowModified());
    // Moving the slider changes the plot, and moving it back takes the mark back.
    for (int row = 0; row < variableForm->ListView1->rowCount(); ++row)
        if (variableForm->ListView1->Caption(row) == "a") variableForm->ListView1->selectRow(row);
    EXPECT_EQ(variableForm->sliderValue->text(), "1.25");
    // One arrow step moves a away from 1.25.
    QTest::keyClick(variableForm->slider, Qt::Key_Right);
    ProcessEvents();
    EXPECT_TRUE(inputForm->isWindowModified());
    variableForm->sliderValue->setText(QStringLiteral("1.25"));
    QTest::keyClick(variableForm->sliderValue, Qt::Key_Return);
    ProcessEvents();
    EXPECT_FALSE(inputForm->isWindowModified());

    // Into a program that holds a plot of its own, with parameters the file does not name.
    Restart();
    EnterFormula("tan(q x)");
    renderOutputForm->Gitter1->trigger();
    // Opening replaces this program's formula, its grid and its parameter q.
    Run([&] { plotDocument->Open(path); });
    EXPECT_EQ(Shown(), saved);
    // The engine knows only the file's variables: q comes again as a new parameter.
    EnterFormula("q");
    EXPECT_EQ(variableForm->ListView1->rowCount(), static_cast<int>(saved.parameterRows.size()) + 1);
}

TEST_F(PlotDocumentTest, ABadFileShowsOneMessageNamingItAndChangesNothing) {
    EnterFormula("sin(a x)");
    SetParameter("a", "1", "4", "1", std::pair{clRed, clBlue});
    const QString good = PathOf("good.korvex");
    Run([&] { plotDocument->Save(good); });
    const TShown before = Shown();

    QFile goodFile(good);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray valid = goodFile.readAll();
    // replaced first checks that the text to change is in the saved file, so a changed format
    // fails here instead of testing the unchanged good file.
    const auto replaced = [&](const char* from, const char* to) {
        QByteArray text = valid;
        EXPECT_TRUE(text.contains(from)) << from;
        return text.replace(from, to);
    };
    // The second formula fails: the first must not have been entered either.
    const QByteArray twoFormulas = replaced("\"formulas\": [", R"json("formulas": [
        {"text": "x^2", "longVariables": false, "checked": true, "color": "clRed"},
        {"text": "sin()", "longVariables": false, "checked": true, "color": "clRed"},)json");
    // A directory named like a plot file, for the directory case.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("folder.korvex")));
    struct TCase {
        const char* name;
        QString file;
        QByteArray text; ///< written to the file unless empty
        QString message; ///< after "kann nicht geöffnet werden: "
    };
    // The cases are a file cut in half, a newer format number, a formula error, a view value out
    // of range, a missing file, a directory, and a file one byte over kLargestPlotFile.
    const TCase cases[] = {
        {"malformed", "malformed.korvex", valid.left(valid.size() / 2), "Zeile "},
        {"newer", "newer.korvex", replaced("\"korvex\": 1", "\"korvex\": 7"),
         "Die Datei ist von einer neueren Version von Korvex geschrieben (Format 7)"},
        {"formula that does not parse", "formula.korvex", twoFormulas,
         "Formel 2 (\"sin()\"): \"Value\" expected"},
        {"out of range", "range.korvex", replaced("\"gridX\": 50", "\"gridX\": -5"),
         "\"view\": \"gridX\" muss"},
        {"missing", "missing.korvex", {}, "sie ist nicht da."},
        {"directory", "folder.korvex", {}, "das ist ein Ordner."},
        {"too large", "large.korvex", QByteArray(kLargestPlotFile + 1, ' '), "sie ist größer als 16 MB"},
    };
    for (const TCase& c : cases) {
        // The missing and directory cases have no text, so nothing is written for them.
        if (!c.text.isEmpty()) WriteFile(c.file, c.text);
        messages.clear();
        Run([&] { plotDocument->Open(PathOf(c.file)); });
        ASSERT_EQ(messages.size(), 1u) << c.name;
        const QString start =
            QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: ").arg(PathOf(c.file));
        EXPECT_TRUE(messages[0].startsWith(start + c.message)) << c.name << ": " << messages[0].toStdString();
        // Every failure leaves the shown plot and the document's path as they were after
        // good.korvex was saved.
        EXPECT_EQ(Shown(), before) << c.name;
        EXPECT_EQ(plotDocument->Path(), good) << c.name;
    }
}

TEST_F(PlotDocumentTest, TheTitleNamesTheFileAndMarksUnsavedChanges) {
    EXPECT_EQ(inputForm->windowTitle(), "Korvex 0.13 BETA");
    EnterFormula("x^2");
    const QString path = PathOf("parabel.korvex");
    Run([&] { plotDocument->Save(path); });
    EXPECT_EQ(inputForm->windowTitle(), "parabel.korvex[*] – Korvex 0.13 BETA");
    EXPECT_FALSE(inputForm->isWindowModified());

    // Each change must set the modified mark, and saving through the action must clear it again;
    // the action saves to the file already named.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a formula", [this] { EnterFormula("a x"); }},
        {"a check mark", [] { inputForm->ListView1->item(0, 0)->setCheckState(Qt::Unchecked); }},
        {"a parameter", [] { SetParameter("a", "0", "1", "1", std::nullopt); }},
        {"the view",
         [] {
             renderOutputForm->Reset1->trigger();
             // A reset followed by one wheel step out leaves the view changed.
             renderOutputForm->FormMouseWheel(-120, {}, {});
         }},
        {"simple zoom", [] { renderOutputForm->simplezoom1->trigger(); }},
    };
    for (const auto& [what, change] : changes) {
        change();
        ProcessEvents();
        EXPECT_TRUE(inputForm->isWindowModified()) << what;
        Run([&] { plotDocument->saveAction->trigger(); });
        EXPECT_FALSE(inputForm->isWindowModified()) << what;
    }
    // Resizing moves the origin that stays at the centre, and changes nothing kept.
    renderOutputForm->Reset1->trigger();
    // The reset view is saved before the resize, so the check afterwards compares against it.
    Run([&] { plotDocument->saveAction->trigger(); });
    ResizePlot(500, 300);
    EXPECT_FALSE(inputForm->isWindowModified());
}

TEST_F(PlotDocumentTest, NewStartsAsTheProgramDoes) {
    // The snapshot of the freshly started program is what New must return to.
    const TShown start = Shown();
    BuildPlot();
    Run([&] { plotDocument->Save(PathOf("plot.korvex")); });
    // Text typed in the field but never entered is reset to 0 as well.
    inputForm->formel->setText("tan(x)");
    plotDocument->newAction->trigger();
    ProcessEvents();
    EXPECT_EQ(Shown(), start);
    EXPECT_EQ(inputForm->formel->text(), "0");
    EXPECT_FALSE(inputForm->CheckBox1->isChecked());
    EXPECT_TRUE(renderOutputForm->centerOnResize);
    // The palette and the parameters begin again.
    EnterFormula("a x");
    EXPECT_EQ(Entry(0).color, clBlack);
    ASSERT_EQ(variableForm->ListView1->rowCount(), 2);
    EXPECT_EQ(variableForm->ListView1->Text(0, 1), "+10");
}

TEST_F(PlotDocumentTest, TheCommandsHeadTheFileMenuWithTheStandardShortcuts) {
    struct TCommand {
        QAction* action;
        QKeySequence::StandardKey key;
        const char* common; ///< where the desktop has no standard key
    };
    const TCommand commands[] = {{plotDocument->newAction, QKeySequence::New, "Ctrl+N"},
                                 {plotDocument->openAction, QKeySequence::Open, "Ctrl+O"},
                                 {plotDocument->saveAction, QKeySequence::Save, "Ctrl+S"},
                                 {plotDocument->saveAsAction, QKeySequence::SaveAs, "Ctrl+Shift+S"}};
    // "Zuletzt geöffnet" follows "Öffnen …".
    QList<QAction*> entries = inputForm->menu->fileMenu->actions();
    ASSERT_NE(entries.value(2)->menu(), nullptr);
    EXPECT_EQ(entries.takeAt(2)->text(), "&Zuletzt geöffnet");
    for (std::size_t index = 0; index < std::size(commands); ++index) {
        const auto& [action, key, common] = commands[index];
        EXPECT_EQ(entries.value(static_cast<int>(index)), action) << action->text().toStdString();
        const QList<QKeySequence> standard = QKeySequence::keyBindings(key);
        // The desktop's bindings are used where the standard key has any, otherwise the one common
        // sequence.
        EXPECT_EQ(action->shortcuts(), standard.isEmpty() ? QList{QKeySequence(common)} : standard)
            << action->text().toStdString();
        // The right-click menu stays as it was.
        EXPECT_FALSE(inputForm->actions().contains(action)) << action->text().toStdString();
    }
    EXPECT_TRUE(entries.value(static_cast<int>(std::size(commands)))->isSeparator());
}

TEST_F(PlotDocumentTest, TheFilesOpenedAndSavedLastAreListedNewestFirstAndKept) {
    const auto recentMenu = [] { return inputForm->menu->fileMenu->actions().value(2)->menu(); };
    const auto menuTexts = [&] {
        QStringList texts;
        for (const QAction* entry : recentMenu()->actions())
            texts << entry->text();
        return texts;
    };
    // The submenu is disabled while the list is empty.
    EXPECT_FALSE(recentMenu()->isEnabled());

    EnterFormula("x");
    const QString first = PathOf("erste.korvex");
    const QString second = PathOf("R&D.korvex");
    Run([&] { plotDocument->Save(first); });
    Run([&] { plotDocument->Save(second); });
    // Save, save, then open: the file used last comes first, and a path already listed moves to
    // the front without being repeated.
    Run([&] { plotDocument->Open(first); });
    EXPECT_EQ(plotDocument->recentFiles->Paths(), (QStringList{first, second}));
    EXPECT_TRUE(recentMenu()->isEnabled());
    // An ampersand of the path is shown as it is, not taken for a mnemonic.
    QString shownSecond = second;
    shownSecond.replace("&", "&&");
    // Entries are numbered &1 and &2 as mnemonics, followed by a separator with empty text and the
    // entry that clears the list.
    EXPECT_EQ(menuTexts(), (QStringList{"&1 " + first, "&2 " + shownSecond, "", "&Liste leeren"}));

    // A new program lists them too, and an entry opens its file.
    Restart();
    ASSERT_EQ(plotDocument->recentFiles->Paths(), (QStringList{first, second}));
    // Entry 1 is the second file; opening it moves it to the front, and the document's path is
    // absolute.
    recentMenu()->actions().value(1)->trigger();
    ProcessEvents();
    EXPECT_EQ(plotDocument->Path(), QFileInfo(second).absoluteFilePath());
    EXPECT_EQ(plotDocument->recentFiles->Paths(), (QStringList{second, first}));

    // A file that is gone says so once and leaves the list.
    ASSERT_TRUE(QFile::remove(first));
    // Entry 1 is now the deleted first file.
    recentMenu()->actions().value(1)->trigger();
    // The entry's command comes from the event loop, and its message after it.
    ProcessEvents();
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].endsWith("sie ist nicht da.")) << messages[0].toStdString();
    EXPECT_EQ(plotDocument->recentFiles->Paths(), QStringList{second});
    // The failed open keeps the second file as the document's path.
    EXPECT_EQ(plotDocument->Path(), second);

    // The newest nine are kept.
    QStringList saved;
    for (int index = 0; index < 12; ++index) {
        // prepend keeps saved newest first, the list's own order; twelve saves are more than are
        // kept, so only the first kLongest are expected.
        saved.prepend(PathOf(QStringLiteral("plot%1.korvex").arg(index)));
        Run([&] { plotDocument->Save(saved.front()); });
    }
    EXPECT_EQ(plotDocument->recentFiles->Paths(), saved.first(TRecentFiles::kLongest));

    // The last entry clears the list, which disables the submenu; the empty list is still empty
    // after a restart.
    recentMenu()->actions().constLast()->trigger();
    ProcessEvents();
    EXPECT_TRUE(plotDocument->recentFiles->Paths().isEmpty());
    EXPECT_FALSE(recentMenu()->isEnabled());
    Restart();
    EXPECT_TRUE(plotDocument->recentFiles->Paths().isEmpty());
}

TEST_F(PlotDocumentTest, OpeningAPlotLeavesNothingToUndo) {
    EnterFormula("x^2");
    Run([&] { plotDocument->Save(PathOf("parabel.korvex")); });
    EnterFormula("a x");
    // Opening clears the undo stack; b x added afterwards is undone back to the single opened row.
    ASSERT_TRUE(inputForm->undoStack->canUndo());
    Run([&] { plotDocument->Open(PathOf("parabel.korvex")); });
    EXPECT_FALSE(inputForm->undoStack->canUndo());
    EXPECT_EQ(FormulaRows(), 1);
    // What is done after it can be undone as before.
    EnterFormula("b x");
    inputForm->undoStack->undo();
    EXPECT_EQ(FormulaRows(), 1);
}

TEST_F(PlotDocumentTest, SavingWhereNoFileCanBeWrittenSaysSoAndKeepsThePath) {
    EnterFormula("x");
    Run([&] { plotDocument->Save(PathOf("first.korvex")); });
    // The folder itself is a directory, so no file can be written at that path.
    Run([&] { plotDocument->Save(folder.path()); });
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(folder.path()));
    EXPECT_EQ(plotDocument->Path(), PathOf("first.korvex"));
}
