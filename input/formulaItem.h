#pragma once

#include <QTableWidgetItem>
#include <memory>

#include "formulaEntry.h"

/// The first cell of a formula row: the formula's text and check box, and the row's entry, which
/// goes when the row is removed.
class TFormulaItem : public QTableWidgetItem {
  public:
    using QTableWidgetItem::QTableWidgetItem;

    std::unique_ptr<TFormulaEntry> entry;
};
