#pragma once

#include <QStyledItemDelegate>

/// Draws the colour cell of a parameter row: a bar running from the from-colour at the left edge
/// to the to-colour at the right edge. A row without colours, or with two equal ones, shows none.
class TColorBarDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
