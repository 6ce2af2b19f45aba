#include "savedFile.h"

#include <QByteArray>
#include <QSaveFile>

// The commit's own last flush may fail and the commit still put the file in place, with only the
// error set; everything is flushed and looked at before.
bool CommitWhole(QSaveFile& file) {
    return file.flush() && file.error() == QFileDevice::NoError && file.commit();
}

bool WriteWhole(QSaveFile& file, const QByteArray& bytes) {
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && CommitWhole(file);
}
