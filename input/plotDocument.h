#pragma once

// The plot as a document: what the formula, parameter and plot windows hold, saved to and opened
// from a plot file, with the commands "Neu", "Öffnen …", "Speichern" and "Speichern unter …" and the
// formula window's title, which names the file and marks unsaved changes, and the list of the files
// opened or saved last.

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "plotFile.h"

class QAction;
class TRecentFiles;
class QWidget;

enum class TPlotFileDialog { Open, Save };

/// Asks for the plot file to open or to save to; nothing when the user cancels.
extern std::function<std::optional<QString>(QWidget* parent, TPlotFileDialog purpose)> choosePlotFile;

/// The plot file at path, read and checked; any fault raises one error that names the file and what
/// is wrong.
TPlotFile ReadPlotFileAt(const QString& path);

class TPlotDocument : public QObject {
  public:
    /// Made after the windows; its commands head the menu bar's "Datei".
    TPlotDocument();

    QAction* newAction = nullptr;        ///< "Neu", Ctrl+N
    QAction* openAction = nullptr;       ///< "Öffnen …", Ctrl+O
    QAction* saveAction = nullptr;       ///< "Speichern", Ctrl+S
    QAction* saveAsAction = nullptr;     ///< "Speichern unter …", Ctrl+Shift+S
    TRecentFiles* recentFiles = nullptr; ///< "Zuletzt geöffnet": files opened or saved here

    /// The plot as the windows show it now, without a session.
    TPlotFile CurrentPlot() const;
    /// Replaces everything the windows show by the plot, which CheckPlotFile has passed: the formula
    /// and parameter lists and the steps to undo start empty, the engine forgets every variable,
    /// and the formulas are entered again in their order.
    void ApplyPlot(const TPlotFile& plot);

    /// The empty plot of the program's start, with no file.
    void NewPlot();
    /// Reads, checks and applies the file; any fault raises one error that names the file and what
    /// is wrong, and changes nothing.
    void Open(const QString& path);
    /// Writes the plot whole, or leaves the file as it was and raises an error.
    void Save(const QString& path);

    /// The plot's file; empty for a plot never saved or opened.
    const QString& Path() const { return path_; }
    /// Whether the plot differs from its file; a plot without a file has nothing to differ from.
    bool Modified() const;
    /// Takes the file and its state as the session kept them.
    void SetPath(const QString& path, bool saved);
    /// Names the file in the formula window's title and marks unsaved changes.
    void UpdateTitle();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OpenClick();
    void SaveClick();
    void SaveAsClick();
    /// The title is brought up to date once the events of a change are handled.
    void TitleLater();

    QString path_;
    std::optional<TPlotFile> saved_; ///< the plot as it is in its file
    bool titlePending_ = false;
};

extern TPlotDocument* plotDocument;
