#pragma once

class QByteArray;
class QSaveFile;

/// Puts a file written through QSaveFile in place of the old one, only when every byte of it was
/// written; false leaves the old file as it was. A write that failed on the way, on a full disk, is
/// not always reported by the commit, which would then put the truncated file in place.
bool CommitWhole(QSaveFile& file);

/// Opens the file, writes the bytes and commits them whole; false leaves the old file as it was. A
/// full disk takes part of a large write without an error: the count of bytes written tells.
bool WriteWhole(QSaveFile& file, const QByteArray& bytes);
