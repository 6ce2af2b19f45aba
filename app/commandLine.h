#pragma once

// The command line: korvex [DATEI] [-e FORMEL]… [--neu], with --help and --version.

#include <QString>
#include <QStringList>
#include <optional>

struct TCommandLine {
    QString file;         ///< the plot file to open; empty for none
    QStringList formulas; ///< added after the plot, in this order
    bool fresh = false;   ///< --neu: the session is not opened
    /// With --help, --version or a mistake the program ends at once with this status, after writing
    /// `output` to the standard output (status 0) or the standard error.
    std::optional<int> exitCode;
    QString output;
};

/// Reads the arguments, the program's name first.
TCommandLine ReadCommandLine(const QStringList& arguments);
