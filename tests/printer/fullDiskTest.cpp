#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "errorDisplay.h"
#include "pictureExport.h"
#include "plotDocument.h"
#include "printPreviewFrm.h"
#include "printerTestSupport.h"
#include "renderOutputForm.h"

namespace {

/// A file system of 1 MiB of its own, mounted for the test; none where this user may not mount one.
class TSmallDisk {
  public:
    TSmallDisk() {
        mounted_ = folder_.isValid() && Run({"-t", "tmpfs", "-o", "size=1m", "tmpfs", folder_.path()});
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;
    ~TSmallDisk() {
        if (mounted_) Run({"-o", "remount,rw", folder_.path()}) && Unmount();
    }

    bool Mounted() const { return mounted_; }
    QString FilePath(const QString& name) const { return folder_.filePath(name); }
    QStringList Files() const { return QDir(folder_.path()).entryList(QDir::Files); }

    /// Fills the disk up to its last few kilobytes.
    void Fill() {
        QFile filler(FilePath(QStringLiteral("filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size()) {
        }
        filler.close();
        ASSERT_TRUE(filler.resize(filler.size() - 8192));
    }

    void MakeReadOnly() { ASSERT_TRUE(Run({"-o", "remount,ro", folder_.path()})); }

  private:
    static bool Run(const QStringList& arguments) {
        const QString mount = QStandardPaths::findExecutable(QStringLiteral("mount"));
        if (mount.isEmpty()) return false;
        QProcess process;
        process.start(mount, arguments);
        return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit &&
               process.exitCode() == 0;
    }

    bool Unmount() {
        QProcess process;
        process.start(QStandardPaths::findExecutable(QStringLiteral("umount")), {folder_.path()});
        return process.waitForFinished(10000) && process.exitCode() == 0;
    }

    QTemporaryDir folder_;
    bool mounted_ = false;
};

/// While it lives, leaks of allocations made on this thread are not reported.
class TQtLeaksIgnored {
#ifdef __SANITIZE_ADDRESS__
    __lsan::ScopedDisabler disabler_;
#endif
};

/// How a file is written from the plot window: saved as a picture or printed to a PDF file.
struct TWriting {
    const char* name;
    std::optional<TPictureFormat> picture; ///< none: printed
};

constexpr TWriting kWritings[] = {
    {"plot.png", TPictureFormat::Png}, {"plot.png", TPictureFormat::DoublePng},
    {"plot.svg", TPictureFormat::Svg}, {"plot.pdf", TPictureFormat::Pdf},
    {"printed.pdf", std::nullopt},
};

/// Writing files from the plot window where the file cannot be written whole.
class WritingFails : public PrintingTest {
  protected:
    void SetUp() override {
        PrintingTest::SetUp();
        savedChooser_ = choosePictureFile;
        ResizePlot(600, 400);
        EnterSineFamily(20);
    }

    void TearDown() override {
        choosePictureFile = savedChooser_;
        PrintingTest::TearDown();
    }

    /// Writes path the way writing says, through the window's menu as the user does.
    void Write(const TWriting& writing, const QString& path) {
        // Qt's PNG writer does not free its row buffer when the disk refuses a write; that leak is
        // Qt's, not the program's.
        const TQtLeaksIgnored qtLeaksIgnored;
        if (writing.picture) {
            choosePictureFile = [&](QWidget*) {
                return std::optional<TPictureFile>({path, *writing.picture});
            };
            renderOutputForm->Bildspeichern1->trigger();
        } else {
            pdfFile = path;
            setupAnswers = {true};
            renderOutputForm->drucken1->trigger();
        }
        ProcessEvents();
    }

    /// Puts a file of old contents at path.
    static QByteArray WriteOldFile(const QString& path) {
        const QByteArray old = QByteArray("old contents ").repeated(1000);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write(old), old.size());
        return old;
    }

    static QByteArray Contents(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
    }

    static void ExpectWhole(const QString& path, const QByteArray& old) {
        const QByteArray now = Contents(path);
        EXPECT_TRUE(now == old) << "the old file of " << old.size() << " bytes is now one of " << now.size();
    }

    /// The one message box shown names path as a file that was not written.
    void ExpectRefusalShown(const QString& path) {
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_TRUE(messages.front() ==
                        QStringLiteral("Die Datei \"%1\" kann nicht geschrieben werden.").arg(path) ||
                    messages.front() ==
                        QStringLiteral("Die Datei \"%1\" konnte nicht fertig geschrieben werden.").arg(path))
            << messages.front().toStdString();
        messages.clear();
    }

  private:
    std::function<std::optional<TPictureFile>(QWidget*)> savedChooser_;
};

TEST_F(WritingFails, AFullDiskLeavesTheOldFileWholeAndSaysSo) {
    TSmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    for (const TWriting& writing : kWritings) {
        SCOPED_TRACE(writing.name);
        const QString path = disk.FilePath(writing.name);
        const QByteArray old = WriteOldFile(path);
        disk.Fill();
        Write(writing, path);
        ExpectRefusalShown(path);
        ExpectWhole(path, old);
        EXPECT_EQ(disk.Files(), QStringList({"filler", writing.name})) << "no temporary file left";
        QFile::remove(disk.FilePath("filler"));
        QFile::remove(path);
    }
}

TEST_F(WritingFails, AFullTemporaryFolderLeavesTheOldFileWholeAndSaysSo) {
    TSmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    disk.Fill();
    // PDF pages are drawn in layers into a file of the temporary folder first.
    const QByteArray temporaryFolder = qgetenv("TMPDIR");
    qputenv("TMPDIR", disk.FilePath(QString()).toLocal8Bit());
    for (const TWriting& writing : {TWriting{"plot.pdf", TPictureFormat::Pdf}, TWriting{"printed.pdf", {}}}) {
        SCOPED_TRACE(writing.name);
        const QString path = folder.filePath(writing.name);
        const QByteArray old = WriteOldFile(path);
        Write(writing, path);
        ExpectRefusalShown(path);
        ExpectWhole(path, old);
        EXPECT_EQ(disk.Files(), QStringList{"filler"}) << "no temporary file left";
    }
    if (temporaryFolder.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", temporaryFolder);
}

TEST_F(WritingFails, AReadOnlyDiskLeavesTheOldFileWholeAndSaysSo) {
    TSmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    for (const TWriting& writing : kWritings)
        WriteOldFile(disk.FilePath(writing.name));
    disk.MakeReadOnly();
    for (const TWriting& writing : kWritings) {
        SCOPED_TRACE(writing.name);
        const QString path = disk.FilePath(writing.name);
        const QByteArray old = Contents(path);
        Write(writing, path);
        ExpectRefusalShown(path);
        ExpectWhole(path, old);
    }
}

TEST_F(WritingFails, AVanishedFolderIsRefused) {
    for (const TWriting& writing : kWritings) {
        SCOPED_TRACE(writing.name);
        const QString path = folder.filePath(QStringLiteral("gone/") + writing.name);
        Write(writing, path);
        ExpectRefusalShown(path);
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_FALSE(QDir(folder.filePath("gone")).exists());
    }
}

TEST_F(WritingFails, APlotFileOnAFullOrReadOnlyDiskLeavesTheOldFileWholeAndSaysSo) {
    TSmallDisk disk;
    if (!disk.Mounted()) GTEST_SKIP() << "no file system of its own can be mounted here";
    plotDocument = new TPlotDocument();
    // A plot file larger than the room the full disk has left.
    for (int formula = 0; formula < 20; ++formula)
        EnterFormula(QStringLiteral("sin(x)+").repeated(100) + "1");
    const QString path = disk.FilePath("plot.korvex");
    const QByteArray old = WriteOldFile(path);
    disk.Fill();
    RunHandler([&] { plotDocument->Save(path); });
    ProcessEvents();
    ExpectRefusalShown(path);
    ExpectWhole(path, old);
    EXPECT_EQ(disk.Files(), QStringList({"filler", "plot.korvex"})) << "no temporary file left";

    QFile::remove(disk.FilePath("filler"));
    disk.MakeReadOnly();
    RunHandler([&] { plotDocument->Save(path); });
    ProcessEvents();
    ExpectRefusalShown(path);
    ExpectWhole(path, old);
    EXPECT_TRUE(plotDocument->Path().isEmpty()) << "a plot file that was not written is not the plot's file";
    // The document goes with the formula window.
    plotDocument = nullptr;
}

} // namespace
