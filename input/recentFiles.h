#pragma once

// "Zuletzt geöffnet": the plot files opened or saved last, newest first, in a submenu of "Datei".
// The list is the user's, not the plot's: it is kept in a file of its own beside the session, written
// at every change, so that neither "Neu" nor a start with --neu forgets it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

class TRecentFiles : public QObject {
  public:
    /// The most files the list keeps; each has a digit of its own as its mnemonic.
    static constexpr int kLongest = 9;

    /// Reads the kept list and fills the submenu; an entry opens its file through `open`.
    TRecentFiles(QMenu* menu, std::function<void(const QString& path)> open);

    /// Puts the file at the head of the list.
    void Remember(const QString& path);
    /// Takes the file out of the list.
    void Forget(const QString& path);
    void Clear();

    const QStringList& Paths() const { return paths_; }

  private:
    void Changed();
    void FillMenu();
    void OpenEntry(const QString& path);

    QMenu* menu_;
    std::function<void(const QString& path)> open_;
    QStringList paths_;
};

/// Where the list is kept: recent-files in the user's folder for the program's data.
QString RecentFilesFile();
