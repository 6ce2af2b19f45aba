#pragma once

// The session: on closing, the plot, its file and the places of the windows are kept as a plot file
// in the user's folder for the program's data; the next start opens it.

#include <QString>

/// session.korvex in the user's folder for the program's data.
QString SessionFile();

/// Opens the kept session, when there is one: the plot, its file and where the windows were. A
/// session that cannot be opened raises an error that names its file, and changes nothing.
void RestoreSession();

/// Keeps the plot, its file and the windows' places as the session; raises an error when the file
/// cannot be written, and leaves the old session whole.
void KeepSession();

/// Keeps the session when the formula window is closed, before the windows go.
void KeepSessionOnClose();
