#pragma once

#include <QPersistentModelIndex>
#include <QStyledItemDelegate>
#include <functional>

/// Edits a formula in its cell. Enter takes the text: a text that is no formula shows its message
/// and stays in the cell for correction. Escape, Tab or going elsewhere in the window leaves the
/// row as it was. The row changes only through `take`, never through the list's model.
class TFormulaEditDelegate : public QStyledItemDelegate {
  public:
    /// Replaces the formula of a row by the text; raises the error of a text that is no formula.
    using TTake = std::function<void(int row, const QString& text)>;
    /// The text a row's formula was typed as.
    using TTypedText = std::function<QString(int row)>;

    TFormulaEditDelegate(TTake take, TTypedText typedText, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const override {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TTake take_;
    TTypedText typedText_;
    mutable QPersistentModelIndex editing_; ///< the cell being edited
};
