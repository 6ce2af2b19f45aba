/*
 * Sets up a QTableWidget as a read-only report list in one pass. The row height is taken from the
 * list's font at the time of the call.
 */
#include "reportList.h"

#include <QHeaderView>
#include <QTableWidget>

void MakeReportList(QTableWidget* list, const QStringList& captions, std::initializer_list<int> widths) {
    list->setColumnCount(static_cast<int>(captions.size()));
    list->setHorizontalHeaderLabels(captions);
    int column = 0;
    // Widths go to columns in order from 0, and columns left without a width keep their default.
    for (int width : widths)
        list->setColumnWidth(column++, width);
    list->verticalHeader()->hide();
    list->verticalHeader()->setMinimumSectionSize(1);
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 4);
    list->setShowGrid(true);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setWordWrap(false);
}
