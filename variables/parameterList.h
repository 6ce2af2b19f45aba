#pragma once

// The list of the parameter window: one row per variable, with a caption (the name), five texts
// (start, end, step and the names of the two colours) and the variable's record. Texts 0 to 2 are
// shown in the columns "Start", "Ende" and "Schritt"; texts 3 and 4 give the colour bar.

#include <QTableWidget>
#include <array>

#include "mathObjects.h"

class TParameterList : public QTableWidget {
  public:
    static constexpr int kColorColumn = 4;
    static constexpr int kFromColorRole = Qt::UserRole;   ///< text 3, kept in the colour cell
    static constexpr int kToColorRole = Qt::UserRole + 1; ///< text 4, kept in the colour cell

    explicit TParameterList(QWidget* parent);

    /// Appends a row and returns its index.
    int AddItem(const QString& caption, const std::array<QString, 5>& texts);
    /// Attaches the record to the row and sorts the rows by caption.
    void Attach(int row, tvariable* variable);

    QString Caption(int row) const;
    QString Text(int row, int index) const;
    void SetText(int row, int index, const QString& text);
    /// The row's record; none for the row of the plot's argument.
    tvariable* Variable(int row) const;
    /// The selected row, or -1.
    int SelectedRow() const;

  private:
    void MoveToSortedPlace(int row);
};
