/*
 * Saves and loads the whole state of the formula, parameter and plot windows as a plot file, and
 * keeps the formula window's title in step with it. CurrentPlot gathers the formula rows,
 * parameter rows, view and switches into a TPlotFile; ApplyPlot empties the lists, the undo stack
 * and the engine and rebuilds them from one. Open and Save both end in SetPath, which stores a
 * comparable copy of what the windows show; Modified compares the present plot with that copy. The
 * title is refreshed lazily: each repaint of the plot window, or a change of the two switches that
 * do not repaint, schedules one update after the current events. The inputForm, variableForm and
 * renderOutputForm globals must exist before a TPlotDocument is made.
 */
#include "plotDocument.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSaveFile>
#include <QTableWidget>
#include <QTimer>
#include <QUndoStack>
#include <utility>

#include "errorDisplay.h"
#include "inputForm.h"
#include "korvexError.h"
#include "mainMenu.h"
#include "recentFiles.h"
#include "renderOutputForm.h"
#include "savedFile.h"
#include "shape.h"
#include "sliderSteps.h"
#include "variableForm.h"

TPlotDocument* plotDocument = nullptr;

namespace {

// The first filter is the one the dialog selects at first.
const QString kPlotFilter = QStringLiteral("Korvex-Plot (*.korvex)");
const QString kAllFilter = QStringLiteral("Alle Dateien (*)");

// Marked noreturn because callers such as ReadPlotFileAt's catch block go on as if the call never
// comes back.
[[noreturn]] void RaiseOpenError(const QString& path, const std::string& what) {
    throw EKorvexError(
        QStringLiteral("Die Datei \"%1\" kann nicht geöffnet werden: ").arg(path).toStdString() + what);
}

/// The file's bytes, or an error that says why there are none.
QByteArray ReadWholeFile(const QString& path) {
    // The checks run from the most specific to the most general cause, so a missing file is never
    // reported as unreadable.
    const QFileInfo info(path);
    if (!info.exists()) RaiseOpenError(path, "sie ist nicht da.");
    if (info.isDir()) RaiseOpenError(path, "das ist ein Ordner.");
    // The megabyte figure comes from an integer division, so a limit that is not a whole number of
    // MiB is rounded down in the message.
    if (info.size() > kLargestPlotFile)
        RaiseOpenError(path, "sie ist größer als " + std::to_string(kLargestPlotFile / (1024 * 1024)) +
                                 " MB und damit keine Plotdatei.");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        RaiseOpenError(path, "sie kann nicht gelesen werden (" + file.errorString().toStdString() + ").");
    // A file that grows while it is read is cut at the limit, and then refused as too large.
    const QByteArray text = file.read(kLargestPlotFile + 1);
    // Catches read failures that only show up after the file has opened.
    if (file.error() != QFileDevice::NoError)
        RaiseOpenError(path, "sie kann nicht gelesen werden (" + file.errorString().toStdString() + ").");
    if (text.size() > kLargestPlotFile) RaiseOpenError(path, "sie ist zu groß.");
    return text;
}

/// Where the origin stands does not matter while it keeps to the window's centre.
TPlotFile Comparable(TPlotFile plot) {
    // A centred view with its origin at (312, 240) and one at (400, 300) compare equal once both
    // are zeroed, so resizing a centred window does not count as a change.
    if (plot.view.centered) plot.view.originX = plot.view.originY = 0;
    return plot;
}

/// The parameter window as at the program's start: the row of x alone and empty fields.
void ClearParameterWindow() {
    // Rows without a variable, such as the row of x, stay; going from the last row back keeps
    // removals from shifting rows not yet visited.
    TParameterList* list = variableForm->ListView1;
    for (int row = list->rowCount() - 1; row >= 0; --row)
        if (list->Variable(row)) list->removeRow(row);
    list->clearSelection();
    for (QLineEdit* field : {variableForm->start, variableForm->ende, variableForm->step})
        field->clear();
    variableForm->useColor->setChecked(false);
    variableForm->colorShapeFrom->SetBrushColor(clRed);
    variableForm->colorShapeTo->SetBrushColor(clRed);
    variableForm->replace->setEnabled(false);
    variableForm->reset->setEnabled(false);
    variableForm->LoadSlider(nullptr);
}

void ApplyParameter(const TPlotParameter& parameter) {
    TKorvex& engine = inputForm->engine;
    tvariable* variable = engine.FindVariable(parameter.name);
    // A parameter that no formula names any more keeps its row, as in the window it came from.
    if (!variable) {
        // The term is freed at once; the lookup after it expects the engine to keep the variable
        // the term named.
        engine.FreeTerm(engine.NewVariableTerm(parameter.name));
        variable = engine.FindVariable(parameter.name);
    }
    variable->sweepStart = parameter.start;
    variable->sweepEnd = parameter.end;
    variable->sweepStep = parameter.step;
    variable->colorFrom = parameter.colorFrom;
    variable->colorTo = parameter.colorTo;
    variable->onSlider = parameter.slider;
    // The sweep fields are set first because the slider steps are built from them before the saved
    // value is clamped into their range.
    variable->sliderValue = TSliderSteps(*variable).Clamped(parameter.value);

    TParameterList* list = variableForm->ListView1;
    // If no row holds the variable, only its fields in the engine change and no text is written.
    for (int row = 0; row < list->rowCount(); ++row) {
        if (list->Variable(row) != variable) continue;
        list->SetText(row, 0, QString::fromStdString(parameter.startText));
        list->SetText(row, 1, QString::fromStdString(parameter.endText));
        list->SetText(row, 2, QString::fromStdString(parameter.stepText));
        // Without a gradient both colour cells are left empty, and CurrentPlot reads an empty
        // column 3 back as no gradient, so the choice survives a save and a reload.
        const auto colorText = [&](int32_t color) {
            return parameter.gradient ? QString::fromStdString(ColorToString(color)) : QString();
        };
        list->SetText(row, 3, colorText(parameter.colorFrom));
        list->SetText(row, 4, colorText(parameter.colorTo));
    }
}

void ApplyView(const TPlotView& view, const TPlotToggles& toggles) {
    TrenderOutputForm& window = *renderOutputForm;
    TVirtualRenderer& renderer = *window.renderer;
    window.SetZoomSettings({view.scaleX, view.scaleY, view.gridX, view.gridY});
    window.wheelSteps = view.zoomSteps;
    window.centerOnResize = view.centered;
    renderer.originX = view.originX;
    renderer.originY = view.originY;

    // The menu marks are set for all eight switches, and four of them are also written straight
    // into the renderer's fields.
    window.Gitter1->setChecked(toggles.grid);
    window.Ableitungzeigen1->setChecked(toggles.derivatives);
    window.Extremazeigen1->setChecked(toggles.extrema);
    window.Doublebuffer1->setChecked(toggles.doubleBuffer);
    window.simplezoom1->setChecked(toggles.simpleZoom);
    window.Ortskurve1->setChecked(toggles.extremaLocus);
    window.Spruengeauslassen1->setChecked(toggles.skipJumps);
    window.Legende1->setChecked(toggles.legend);
    renderer.showGrid = toggles.grid;
    renderer.showExtrema = toggles.extrema;
    renderer.showExtremaLocus = toggles.extremaLocus;
    renderer.skipJumps = toggles.skipJumps;
    // The origin and the back buffer follow the window's size.
    window.FormResize();
}

} // namespace

// Read errors already name the file; errors from parsing or checking are caught and raised again
// through RaiseOpenError, so they name it too, as in "Die Datei \"p\" kann nicht geöffnet werden:
// " followed by the parser's text.
TPlotFile ReadPlotFileAt(const QString& path) {
    const QByteArray text = ReadWholeFile(path);
    try {
        TPlotFile plot = ReadPlotFile(text);
        CheckPlotFile(plot);
        return plot;
    } catch (const EKorvexError& error) {
        RaiseOpenError(path, error.what());
    }
}

// Held in a variable, so another chooser can be assigned in place of this dialog.
std::function<std::optional<QString>(QWidget* parent, TPlotFileDialog purpose)> choosePlotFile =
    [](QWidget* parent, TPlotFileDialog purpose) -> std::optional<QString> {
    const bool open = purpose == TPlotFileDialog::Open;
    QFileDialog dialog(parent, open ? QStringLiteral("Öffnen") : QStringLiteral("Speichern unter"));
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setNameFilters({kPlotFilter, kAllFilter});
    // A name typed without a suffix, such as "plot", is saved as "plot.korvex".
    dialog.setDefaultSuffix(QStringLiteral("korvex"));
    // Preselects the current file, so "Speichern unter" starts from it.
    if (!plotDocument->Path().isEmpty()) dialog.selectFile(plotDocument->Path());
    // Cancelling, or accepting with nothing selected, gives no path, and the callers then do
    // nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().constFirst();
};

// Parented to the formula window, so it is deleted with it.
TPlotDocument::TPlotDocument() : QObject(inputForm) {
    // At the head of the menu bar's "Datei", before the picture and printing entries.
    QMenu* fileMenu = inputForm->menu->fileMenu;
    // On an empty menu value(0) gives a null pointer, and inserting before null appends.
    QAction* first = fileMenu->actions().value(0);
    // The desktop's standard keys; a desktop without a standard for a command gets the common one
    // (plain X has none for "Speichern unter").
    const auto makeAction = [&](const QString& text, QKeySequence::StandardKey key, const char* common) {
        auto* action = new QAction(text, fileMenu);
        QList<QKeySequence> keys = QKeySequence::keyBindings(key);
        if (keys.isEmpty()) keys = {QKeySequence(QString::fromLatin1(common))};
        action->setShortcuts(keys);
        // Every entry is inserted before the same old first entry, so they appear in the order
        // they are made: Neu, Öffnen, Zuletzt geöffnet, Speichern, Speichern unter, then a
        // separator.
        fileMenu->insertAction(first, action);
        return action;
    };
    newAction = makeAction(QStringLiteral("&Neu"), QKeySequence::New, "Ctrl+N");
    openAction = makeAction(QStringLiteral("Ö&ffnen …"), QKeySequence::Open, "Ctrl+O");
    auto* recentMenu = new QMenu(QStringLiteral("&Zuletzt geöffnet"), fileMenu);
    fileMenu->insertMenu(first, recentMenu);
    recentFiles = new TRecentFiles(recentMenu, [this](const QString& path) { Open(path); });
    saveAction = makeAction(QStringLiteral("&Speichern"), QKeySequence::Save, "Ctrl+S");
    saveAsAction = makeAction(QStringLiteral("Speichern &unter …"), QKeySequence::SaveAs, "Ctrl+Shift+S");
    fileMenu->insertSeparator(first);
    ConnectHandler(newAction, &QAction::triggered, this, &TPlotDocument::NewPlot);
    ConnectHandler(openAction, &QAction::triggered, this, &TPlotDocument::OpenClick);
    ConnectHandler(saveAction, &QAction::triggered, this, &TPlotDocument::SaveClick);
    ConnectHandler(saveAsAction, &QAction::triggered, this, &TPlotDocument::SaveAsClick);

    // Every change of the plot repaints it; the switches that do not repaint are watched alone.
    renderOutputForm->installEventFilter(this);
    // These two change no picture, so no paint event reports them and they are watched here.
    for (QAction* toggle : {renderOutputForm->Doublebuffer1, renderOutputForm->simplezoom1})
        connect(toggle, &QAction::toggled, this, [this] { TitleLater(); });
    // Sets the title before any file is open.
    UpdateTitle();
}

// Rows are read in list order, so ApplyPlot enters them again in the same order.
TPlotFile TPlotDocument::CurrentPlot() const {
    TPlotFile plot;
    const QTableWidget* formulas = inputForm->ListView1;
    for (int row = 0; row < formulas->rowCount(); ++row) {
        const TFormulaEntry* entry = inputForm->EntryOfRow(row);
        // A row still being added has no entry and is left out.
        if (!entry) continue;
        plot.formulas.push_back({entry->text, entry->longVariables,
                                 formulas->item(row, 0)->checkState() == Qt::Checked, entry->color});
    }
    const TParameterList* parameters = variableForm->ListView1;
    for (int row = 0; row < parameters->rowCount(); ++row) {
        const tvariable* variable = parameters->Variable(row);
        if (!variable) continue;
        plot.parameters.push_back(
            {variable->name, variable->sweepStart, variable->sweepEnd, variable->sweepStep,
             parameters->Text(row, 0).toStdString(), parameters->Text(row, 1).toStdString(),
             parameters->Text(row, 2).toStdString(), variable->colorFrom, variable->colorTo,
             !parameters->Text(row, 3).isEmpty(), variable->onSlider, variable->sliderValue});
    }
    const TrenderOutputForm& window = *renderOutputForm;
    const TVirtualRenderer& renderer = *window.renderer;
    plot.view = {renderer.originX, renderer.originY, renderer.scaleX,   renderer.scaleY,
                 renderer.gridX,   renderer.gridY,   window.wheelSteps, window.centerOnResize};
    plot.toggles = {window.Gitter1->isChecked(),
                    window.Ableitungzeigen1->isChecked(),
                    window.Extremazeigen1->isChecked(),
                    window.Doublebuffer1->isChecked(),
                    window.simplezoom1->isChecked(),
                    window.Ortskurve1->isChecked(),
                    window.Spruengeauslassen1->isChecked(),
                    window.Legende1->isChecked()};
    return plot;
}

void TPlotDocument::ApplyPlot(const TPlotFile& plot) {
    {
        // One picture when everything is in place, not one for each row.
        const TrenderOutputForm::TPictureHold hold(*renderOutputForm);
        // The rows and the steps to undo hold terms and variables of the engine, which forgets them.
        inputForm->undoStack->clear();
        // The rows and the undo steps go before engine.Clear, so nothing is left that refers to
        // what the engine forgets.
        inputForm->ListView1->setRowCount(0);
        ClearParameterWindow();
        inputForm->engine.Clear();
        for (const TPlotFormula& formula : plot.formulas)
            inputForm->AppendFormula(formula.text, formula.longVariables, formula.color,
                                     formula.checked ? Qt::Checked : Qt::Unchecked);
        // The count continues from the loaded formulas, as if they had been added one by one.
        inputForm->formulaCount = static_cast<int32_t>(plot.formulas.size());
        // Parameters come after the formulas, so most of their variables already exist and only
        // those no formula names are created.
        for (const TPlotParameter& parameter : plot.parameters)
            ApplyParameter(parameter);
        ApplyView(plot.view, plot.toggles);
    }
    renderOutputForm->PaintPlot();
    // The title waits until the repaint's events have been handled.
    TitleLater();
}

void TPlotDocument::NewPlot() {
    ApplyPlot(TPlotFile{});
    // setChecked does not emit clicked, so the check box's handler is called directly to apply the
    // unchecked state.
    inputForm->formel->setText(QStringLiteral("0"));
    inputForm->CheckBox1->setChecked(false);
    inputForm->CheckBox1Click();
    // No file: the title is the plain program title, and Modified is false.
    SetPath(QString(), false);
}

void TPlotDocument::Open(const QString& path) {
    TPlotFile plot = ReadPlotFileAt(path);
    // The file's session part is dropped and not applied when a file is opened this way.
    plot.session.reset();
    ApplyPlot(plot);
    // SetPath runs after ApplyPlot, so the saved copy is taken from what the windows show once
    // loaded, not from the file's bytes.
    SetPath(path, true);
    recentFiles->Remember(path);
}

void TPlotDocument::Save(const QString& path) {
    const TPlotFile plot = CurrentPlot();
    // QSaveFile replaces the target only on commit, so a failed write leaves the old file as it
    // was.
    QSaveFile file(path);
    if (!WriteWhole(file, WritePlotFile(plot)))
        throw EKorvexError(
            QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path).toStdString());
    SetPath(path, true);
    recentFiles->Remember(path);
}

bool TPlotDocument::Modified() const {
    // With no file the answer is false; with a file but no saved copy (SetPath with saved false)
    // it is true whatever the windows show.
    return !path_.isEmpty() && (!saved_ || Comparable(CurrentPlot()) != *saved_);
}

void TPlotDocument::SetPath(const QString& path, bool saved) {
    // A file named on the command line is named from the folder the program started in.
    path_ = path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
    saved_.reset();
    // The copy is taken only for a file marked as saved; otherwise the plot counts as modified.
    if (!path.isEmpty() && saved) saved_ = Comparable(CurrentPlot());
    UpdateTitle();
}

void TPlotDocument::UpdateTitle() {
    // The flag is cleared first, so a change made while the title updates schedules another
    // update.
    titlePending_ = false;
    if (path_.isEmpty()) {
        inputForm->setWindowTitle(ApplicationTitle());
        inputForm->setWindowModified(false);
        return;
    }
    // "[*]" is where Qt shows the mark of a modified window.
    inputForm->setWindowTitle(
        QStringLiteral("%1[*] – %2").arg(QFileInfo(path_).fileName(), ApplicationTitle()));
    inputForm->setWindowModified(Modified());
}

void TPlotDocument::TitleLater() {
    // Only the first call sets the flag and schedules; a zoom that repaints three times before the
    // timer fires still gives one UpdateTitle.
    if (std::exchange(titlePending_, true)) return;
    QTimer::singleShot(0, this, [this] { UpdateTitle(); });
}

bool TPlotDocument::eventFilter(QObject* watched, QEvent* event) {
    // Returning false passes every event on, so the plot window still paints.
    if (watched == renderOutputForm && event->type() == QEvent::Paint) TitleLater();
    return false;
}

void TPlotDocument::OpenClick() {
    if (const std::optional<QString> path = choosePlotFile(inputForm, TPlotFileDialog::Open)) Open(*path);
}

void TPlotDocument::SaveClick() {
    // A plot without a file asks for one, as "Speichern unter" does.
    if (path_.isEmpty())
        SaveAsClick();
    else
        Save(path_);
}

void TPlotDocument::SaveAsClick() {
    if (const std::optional<QString> path = choosePlotFile(inputForm, TPlotFileDialog::Save)) Save(*path);
}
