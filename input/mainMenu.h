#pragma once

// The formula window's menu bar: the program's commands, each with its standard shortcut where there
// is one and a mnemonic everywhere. An entry runs the same code as the right-click entry it stands
// for; the plot's switches show the plot window's check marks. The menus are built here, in one
// place, and further commands add their entries to them.

#include <QMenuBar>

class QAction;
class QMenu;
class QUndoStack;
class TinputForm;
class TrenderOutputForm;

class TMainMenu : public QMenuBar {
  public:
    explicit TMainMenu(TinputForm* window);

    /// Connects the entries of the plot window's commands, which is made after the formula window.
    void FollowPlotWindow(TrenderOutputForm& plot);

    QMenu* fileMenu = nullptr;
    QAction* savePicture = nullptr;
    QAction* printPreview = nullptr;
    QAction* print = nullptr;
    QAction* quit = nullptr;

    QMenu* editMenu = nullptr;
    QAction* undo = nullptr;
    QAction* redo = nullptr;
    QAction* editFormula = nullptr;
    QAction* deleteFormula = nullptr;

    QMenu* viewMenu = nullptr;
    QAction* showPlot = nullptr;
    QAction* showParameters = nullptr;
    QAction* grid = nullptr;
    QAction* derivatives = nullptr;
    QAction* extrema = nullptr;
    QAction* extremaLocus = nullptr;
    QAction* skipJumps = nullptr;
    QAction* legend = nullptr;
    QAction* resetView = nullptr;
    QAction* previousView = nullptr;

    QMenu* helpMenu = nullptr;

  private:
    void AddUndoEntries(QUndoStack* stack);
};
