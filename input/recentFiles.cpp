#include "recentFiles.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSaveFile>
#include <QStandardPaths>
#include <utility>

#include "errorDisplay.h"
#include "savedFile.h"

namespace {

/// A list longer than this is no list the program wrote.
constexpr qint64 kLargestListFile = 64 * 1024;

QStringList ReadList() {
    QFile file(RecentFilesFile());
    if (file.size() > kLargestListFile || !file.open(QIODevice::ReadOnly)) return {};
    QStringList paths;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (line.isEmpty() || !QFileInfo(line).isAbsolute() || paths.contains(line)) continue;
        paths << line;
        if (paths.size() == TRecentFiles::kLongest) break;
    }
    return paths;
}

/// "&1 /home/anna/kurven.korvex": an ampersand of the path is shown, not taken for a mnemonic.
QString EntryText(int index, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

} // namespace

QString RecentFilesFile() {
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
           QStringLiteral("/recent-files");
}

TRecentFiles::TRecentFiles(QMenu* menu, std::function<void(const QString& path)> open)
    : QObject(menu), menu_(menu), open_(std::move(open)), paths_(ReadList()) {
    FillMenu();
}

void TRecentFiles::Remember(const QString& path) {
    const QString absolute = QFileInfo(path).absoluteFilePath();
    paths_.removeAll(absolute);
    paths_.prepend(absolute);
    while (paths_.size() > kLongest)
        paths_.removeLast();
    Changed();
}

void TRecentFiles::Forget(const QString& path) {
    if (paths_.removeAll(QFileInfo(path).absoluteFilePath()) > 0) Changed();
}

void TRecentFiles::Clear() {
    paths_.clear();
    Changed();
}

void TRecentFiles::Changed() {
    FillMenu();
    // The list is a convenience: a folder that cannot be written keeps it for this run only, and
    // the file the user opened or saved is not spoiled by a message about it.
    QDir().mkpath(QFileInfo(RecentFilesFile()).path());
    QSaveFile file(RecentFilesFile());
    WriteWhole(file, (paths_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
}

void TRecentFiles::FillMenu() {
    menu_->clear();
    for (int index = 0; index < paths_.size(); ++index) {
        const QString path = paths_[index];
        QAction* entry = menu_->addAction(EntryText(index, path));
        entry->setToolTip(path);
        // Queued: the list is refilled when an entry is used, and the entry must outlive its signal.
        connect(
            entry, &QAction::triggered, this, [this, path] { RunHandler([&] { OpenEntry(path); }); },
            Qt::QueuedConnection);
    }
    if (!paths_.isEmpty()) menu_->addSeparator();
    QAction* clear = menu_->addAction(QStringLiteral("&Liste leeren"));
    clear->setEnabled(!paths_.isEmpty());
    connect(
        clear, &QAction::triggered, this, [this] { Clear(); }, Qt::QueuedConnection);
    menu_->setEnabled(!paths_.isEmpty());
}

void TRecentFiles::OpenEntry(const QString& path) {
    // A file that is gone leaves the list; one that cannot be read now may be readable later.
    if (!QFileInfo::exists(path)) Forget(path);
    open_(path);
}
