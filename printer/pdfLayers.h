#pragma once

// A page printed to a PDF file in layers. Qt's PDF engine holds the whole description of a page in
// memory until the page ends, which for a large family of curves is hundreds of megabytes; drawn as
// a run of pages instead, each page is compressed into the file as soon as the next one starts.
// Afterwards the pages are stacked into the first one: an update appended to the file gives the
// first page the content streams of all pages in order, each within its own saved graphics state,
// and leaves the others out of the document. The page reads exactly as if it had been drawn whole.

#include <QString>

/// Stacks the pages of the PDF file that Qt wrote at path into its first page. False when the file
/// cannot be read or written or is not laid out as Qt writes it.
bool StackPdfPages(const QString& path);
