#pragma once

// Hands a finished PDF page to the printer service, as a job for the printer chosen in the print
// dialog with the dialog's paper, orientation and copies.

class QPrinter;
class QString;

/// Sends the PDF file at path to printer's queue. False when the printer service does not take it.
bool HandToPrinter(const QPrinter& printer, const QString& path);
