/*
 * Looks up the row's formula entry through the form and fills the cell with that entry's colour,
 * inset 5 pixels at each side.
 */
#include "swatchDelegate.h"

#include <QPainter>

#include "colors.h"
#include "inputForm.h"

void TSwatchDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const {
    const TFormulaEntry* entry = form_->EntryOfRow(index.row());
    // A row the form has no entry for stays unpainted, since the base class's paint is not called.
    if (!entry) return;
    const QRect cell = option.rect;
    painter->fillRect(QRect(cell.left() + 5, cell.top(), cell.width() - 10, cell.height()),
                      ColorToQColor(entry->color));
}
