#pragma once

#include <QString>
#include <memory>

#include "formulaEntry.h"

/// A formula row out of the list: made and not yet added, or taken out and kept by the undo
/// history. Its entry, the texts of its cells and its check mark.
struct TFormulaRow {
    std::unique_ptr<TFormulaEntry> entry;
    QString formulaText;
    QString variableNames;
    QString derivativeText;
    bool checked = true;
};
