/*
 * Builds the formula window's menu bar: file, edit, view and help menus whose entries trigger
 * actions owned by other objects instead of carrying code of their own. The constructor reads the
 * window's undo stack, its two right-click "show" actions and its about dialog, so these must
 * exist before the menu is made. The plot window's commands are hooked up later through
 * FollowPlotWindow, once that window exists; until then the picture, printing and view-switch
 * entries run nothing. The undo and redo entries rename and enable themselves from the stack's
 * current step.
 */
#include "mainMenu.h"

#include <QAction>
#include <QMenu>
#include <QUndoStack>
#include <initializer_list>
#include <utility>

#include "QorInfoDialog_component.h"
#include "errorDisplay.h"
#include "inputForm.h"
#include "renderOutputForm.h"

namespace {

// An empty list of keys leaves the entry without a shortcut, because setShortcuts with an empty
// list clears them.
QAction* AddEntry(QMenu* menu, const QString& text, std::initializer_list<QKeySequence> keys = {}) {
    QAction* entry = menu->addAction(text);
    entry->setShortcuts(QList<QKeySequence>(keys));
    return entry;
}

// A checkable entry with no shortcut; its mark is then driven by Follow.
QAction* AddSwitch(QMenu* menu, const QString& text) {
    QAction* entry = menu->addAction(text);
    entry->setCheckable(true);
    return entry;
}

/// The entry runs the plot window's command, and a switch shows the command's check mark.
void Follow(QAction* entry, QAction* command) {
    // Calling trigger on the command runs the command's own triggered handlers, and on a checkable
    // command it also turns its mark; using command as the context ends the connection when the
    // command is destroyed.
    QObject::connect(entry, &QAction::triggered, command, [command] { command->trigger(); });
    if (!command->isCheckable()) return;
    // The switch starts with the command's current mark, not unchecked.
    entry->setChecked(command->isChecked());
    // The entry has turned its own mark already: it takes the command's again.
    QObject::connect(command, &QAction::toggled, entry, &QAction::setChecked);
}

/// "Rückgängig" alone, or with the step it undoes: "Rückgängig: Formel löschen".
QString StepText(const QString& verb, const QString& step) {
    // For example, StepText("&Wiederholen", "") gives just "&Wiederholen", with no trailing colon.
    return step.isEmpty() ? verb : verb + QStringLiteral(": ") + step;
}

} // namespace

// window->undoStack, showPlotWindow, showParameterWindow and QorAboutDialog1 are all dereferenced
// here, so the window must have made them first.
TMainMenu::TMainMenu(TinputForm* window) : QMenuBar(window) {
    // In the window on every desktop, where the controls below it were laid out for it.
    setNativeMenuBar(false);

    fileMenu = addMenu(QStringLiteral("&Datei"));
    savePicture = AddEntry(fileMenu, QStringLiteral("&Bild speichern …"));
    printPreview = AddEntry(fileMenu, QStringLiteral("Druck&vorschau"));
    print = AddEntry(fileMenu, QStringLiteral("&Drucken …"), {QKeySequence::Print});
    fileMenu->addSeparator();
    quit = AddEntry(fileMenu, QStringLiteral("B&eenden"), {QKeySequence::Quit});
    // Quitting goes through close, so the window's closeEvent runs as it does for the title bar's
    // close button.
    connect(quit, &QAction::triggered, window, &QWidget::close);

    editMenu = addMenu(QStringLiteral("&Bearbeiten"));
    // The undo and redo entries head the edit menu, above the separator.
    AddUndoEntries(window->undoStack);
    editMenu->addSeparator();
    editFormula = AddEntry(editMenu, QStringLiteral("Formel &bearbeiten"), {Qt::Key_F2});
    deleteFormula = AddEntry(editMenu, QStringLiteral("Formel &löschen"), {QKeySequence::Delete});
    ConnectHandler(editFormula, &QAction::triggered, window, &TinputForm::EditSelectedFormula);
    ConnectHandler(deleteFormula, &QAction::triggered, window, &TinputForm::DeleteSelectedFormula);

    viewMenu = addMenu(QStringLiteral("&Ansicht"));
    showPlot = AddEntry(viewMenu, QStringLiteral("&Renderoutput"));
    showParameters = AddEntry(viewMenu, QStringLiteral("&Variablen"));
    // The view entries fire the right-click actions, so both paths run the same code.
    connect(showPlot, &QAction::triggered, window->showPlotWindow, &QAction::trigger);
    connect(showParameters, &QAction::triggered, window->showParameterWindow, &QAction::trigger);
    viewMenu->addSeparator();
    grid = AddSwitch(viewMenu, QStringLiteral("&Gitter"));
    derivatives = AddSwitch(viewMenu, QStringLiteral("Ab&leitung zeigen"));
    extrema = AddSwitch(viewMenu, QStringLiteral("&Extrema zeigen"));
    extremaLocus = AddSwitch(viewMenu, QStringLiteral("&Ortskurve der Extrema"));
    skipJumps = AddSwitch(viewMenu, QStringLiteral("&Sprünge auslassen"));
    legend = AddSwitch(viewMenu, QStringLiteral("Lege&nde"));
    viewMenu->addSeparator();
    resetView = AddEntry(viewMenu, QStringLiteral("Rese&t"));
    // Without the plot window's keys: Backspace edits the formula here.
    previousView = AddEntry(viewMenu, QStringLiteral("&Zurück"));

    helpMenu = addMenu(QStringLiteral("&Hilfe"));
    // The entry of the right-click menu itself, with its F1.
    helpMenu->addAction(window->QorAboutDialog1->AboutAction());
}

void TMainMenu::AddUndoEntries(QUndoStack* stack) {
    undo = AddEntry(editMenu, QStringLiteral("&Rückgängig"), {QKeySequence::Undo});
    // The platform's redo keys come first, then Ctrl+Shift+Z and Ctrl+Y are added where missing; a
    // desktop whose standard is only Ctrl+Y ends up with Ctrl+Y and Ctrl+Shift+Z.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence& key :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key)) redoKeys.append(key);
    redo = AddEntry(editMenu, QStringLiteral("&Wiederholen"));
    redo->setShortcuts(redoKeys);
    // Undoing is the program's: it works from the plot and parameter windows too.
    for (QAction* entry : {undo, redo})
        entry->setShortcutContext(Qt::ApplicationShortcut);
    ConnectHandler(undo, &QAction::triggered, stack, &QUndoStack::undo);
    ConnectHandler(redo, &QAction::triggered, stack, &QUndoStack::redo);
    // The lambda reads the stack afresh on each call, so it needs the stack to outlive this menu
    // bar.
    const auto update = [this, stack] {
        undo->setEnabled(stack->canUndo());
        undo->setText(StepText(QStringLiteral("&Rückgängig"), stack->undoText()));
        redo->setEnabled(stack->canRedo());
        redo->setText(StepText(QStringLiteral("&Wiederholen"), stack->redoText()));
    };
    // Both signals run the same update, so the entries follow every change of the stack's position
    // and clean state.
    connect(stack, &QUndoStack::indexChanged, this, update);
    connect(stack, &QUndoStack::cleanChanged, this, update);
    // Sets the starting texts and enabled state before any signal has come.
    update();
}

void TMainMenu::FollowPlotWindow(TrenderOutputForm& plot) {
    for (const auto& [entry, command] :
         std::initializer_list<std::pair<QAction*, QAction*>>{{savePicture, plot.Bildspeichern1},
                                                              {printPreview, plot.Druckvorschau1},
                                                              {print, plot.drucken1},
                                                              {grid, plot.Gitter1},
                                                              {derivatives, plot.Ableitungzeigen1},
                                                              {extrema, plot.Extremazeigen1},
                                                              {extremaLocus, plot.Ortskurve1},
                                                              {skipJumps, plot.Spruengeauslassen1},
                                                              {legend, plot.Legende1},
                                                              {resetView, plot.Reset1},
                                                              {previousView, plot.Zurueck1}})
        Follow(entry, command);
    // Zurück is not checkable, so Follow mirrors nothing of it; its enabled state is copied now
    // and then kept in step by the connection below.
    previousView->setEnabled(plot.Zurueck1->isEnabled());
    connect(plot.Zurueck1, &QAction::enabledChanged, previousView, &QAction::setEnabled);
}
