#pragma once

#include <QStringList>
#include <initializer_list>

class QTableWidget;

/// Turns a table into a read-only report list: one column per caption with the given widths, grid
/// lines, whole rows selected one at a time, and rows as high as a line of its font.
void MakeReportList(QTableWidget* list, const QStringList& captions, std::initializer_list<int> widths);
