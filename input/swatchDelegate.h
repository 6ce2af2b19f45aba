#pragma once

#include <QStyledItemDelegate>

class TinputForm;

/// Draws the colour cell of a formula row: the row's colour with a margin of 5 pixels at the left
/// and right.
class TSwatchDelegate : public QStyledItemDelegate {
  public:
    TSwatchDelegate(const TinputForm* form, QObject* parent) : QStyledItemDelegate(parent), form_(form) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    const TinputForm* form_;
};
