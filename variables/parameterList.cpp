#include "parameterList.h"

#include <QCollator>

#include "colorBarDelegate.h"
#include "reportList.h"

namespace {

/// The name cell; rows sort by it with the German collation, whatever the machine's language.
class TNameItem : public QTableWidgetItem {
  public:
    using QTableWidgetItem::QTableWidgetItem;

    bool operator<(const QTableWidgetItem& other) const override {
        static const QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
        return collator.compare(text(), other.text()) < 0;
    }

    tvariable* variable = nullptr;
};

QTableWidgetItem* ReadOnly(QTableWidgetItem* item) {
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

} // namespace

TParameterList::TParameterList(QWidget* parent) : QTableWidget(parent) {
    MakeReportList(this,
                   {QStringLiteral("Name"), QStringLiteral("Start"), QStringLiteral("Ende"),
                    QStringLiteral("Schritt"), QStringLiteral("Farbe")},
                   {44, 50, 50, 50, 50});
    horizontalHeaderItem(0)->setTextAlignment(Qt::AlignCenter);
    setItemDelegateForColumn(kColorColumn, new TColorBarDelegate(this));
}

int TParameterList::AddItem(const QString& caption, const std::array<QString, 5>& texts) {
    const int row = rowCount();
    insertRow(row);
    auto* name = new TNameItem(caption);
    name->setTextAlignment(Qt::AlignCenter);
    setItem(row, 0, ReadOnly(name));
    for (int column = 1; column <= kColorColumn; ++column)
        setItem(row, column, ReadOnly(new QTableWidgetItem));
    for (int index = 0; index < 5; ++index)
        SetText(row, index, texts[index]);
    return row;
}

void TParameterList::Attach(int row, tvariable* variable) {
    static_cast<TNameItem*>(item(row, 0))->variable = variable;
    MoveToSortedPlace(row);
}

// The other rows are in order already, since every row is attached once, right after it is added.
// So the row is moved to its place, found by halving, instead of sorting the whole list: a formula
// with thousands of names would otherwise sort thousands of times. Like a stable sort, the row goes
// behind rows of the same caption.
void TParameterList::MoveToSortedPlace(int row) {
    QList<QTableWidgetItem*> cells;
    for (int column = 0; column < columnCount(); ++column)
        cells.append(takeItem(row, column));
    removeRow(row);

    const QTableWidgetItem& name = *cells.front();
    int first = 0;
    int last = rowCount();
    while (first < last) {
        const int middle = first + (last - first) / 2;
        if (name < *item(middle, 0))
            last = middle;
        else
            first = middle + 1;
    }
    insertRow(first);
    for (int column = 0; column < columnCount(); ++column)
        setItem(first, column, cells[column]);
}

QString TParameterList::Caption(int row) const {
    return item(row, 0)->text();
}

QString TParameterList::Text(int row, int index) const {
    if (index == 3) return item(row, kColorColumn)->data(kFromColorRole).toString();
    if (index == 4) return item(row, kColorColumn)->data(kToColorRole).toString();
    return item(row, index + 1)->text();
}

void TParameterList::SetText(int row, int index, const QString& text) {
    if (index == 3)
        item(row, kColorColumn)->setData(kFromColorRole, text);
    else if (index == 4)
        item(row, kColorColumn)->setData(kToColorRole, text);
    else
        item(row, index + 1)->setText(text);
}

tvariable* TParameterList::Variable(int row) const {
    return static_cast<TNameItem*>(item(row, 0))->variable;
}

int TParameterList::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.first().row();
}
