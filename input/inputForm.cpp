#include "inputForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QUndoStack>
#include <memory>
#include <utility>

#include "QorInfoDialog_component.h"
#include "errorDisplay.h"
#include "fonts.h"
#include "formulaCommands.h"
#include "formulaEditDelegate.h"
#include "formulaItem.h"
#include "mainMenu.h"
#include "renderOutputForm.h"
#include "reportList.h"
#include "swatchDelegate.h"
#include "variableForm.h"

TinputForm* inputForm = nullptr;

namespace {

/// Formula texts longer than this are shortened in the list: laying out megabytes of text in a
/// narrow cell would freeze the window.
constexpr qsizetype kLongestCellText = 300;

QString CellText(const std::string& text) {
    QString cell = QString::fromStdString(text);
    if (cell.size() > kLongestCellText) cell = cell.left(kLongestCellText) + QStringLiteral("…");
    return cell;
}

/// The Enter key of the main keyboard (Return) or of the number pad.
bool IsEnterKey(int key) {
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

QTableWidgetItem* TextItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

std::string VariableNames(const TVariableArray& variables) {
    std::string names;
    for (const tvariable* variable : variables) {
        if (!names.empty()) names += ", ";
        names += variable->name;
    }
    return names;
}

/// What a new parameter sweeps: from -10 to +10 in steps of 1, coloured from blue to red.
struct TNewSweep {
    double start;
    double end;
    double step;
    int32_t colorFrom;
    int32_t colorTo;
};
constexpr TNewSweep kNewSweep{-10.0, 10.0, 1.0, clBlue, clRed};

/// A number of a new parameter's row, written with its sign: "-10", "+10", "+1".
QString SignedText(double value) {
    return QString::asprintf("%+g", value);
}

QString ColorName(int32_t color) {
    return QString::fromStdString(ColorToString(color));
}

void ShowAgain(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TinputForm::TinputForm() : QWidget(nullptr), anchors_(QSize(433, 189)) {
    setWindowTitle(QStringLiteral("Eingabe (Korvex 0.1 Beta by Velmor Quistrand)"));
    setFont(DefaultFont());
    PlaceToolWindow(this, 208, 58, 441, 213);
    client = new QWidget(this);
    client->setGeometry(rect());

    Label1 = new QLabel(QStringLiteral("y ="), client);
    Label1->setGeometry(8, 8, 14, 13);

    formel = new QLineEdit(QStringLiteral("0"), client);
    formel->setGeometry(31, 6, 266, 22);
    formel->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    formel->setAccessibleName(QStringLiteral("Formel"));

    CheckBox1 = new QCheckBox(QStringLiteral("lange Variablen"), client);
    CheckBox1->setGeometry(304, 6, 97, 17);

    ListView1 = new QTableWidget(client);
    ListView1->setGeometry(32, 32, 397, 150);
    ListView1->setFont(PixelFont(QStringLiteral("Courier New"), 11));
    MakeReportList(ListView1,
                   {QStringLiteral("Formel"), QStringLiteral("Variablen"), QStringLiteral("Ableitung"),
                    QStringLiteral("Farbe")},
                   {150, 75, 100, 50});
    ListView1->horizontalHeader()->setFont(DefaultFont());
    ListView1->setAccessibleName(QStringLiteral("Formeln"));
    ListView1->setItemDelegateForColumn(kSwatchColumn, new TSwatchDelegate(this, ListView1));
    ListView1->setItemDelegateForColumn(
        0, new TFormulaEditDelegate([this](int row, const QString& text) { EditFormula(row, text); },
                                    [this](int row) { return QString::fromStdString(EntryOfRow(row)->text); },
                                    ListView1));
    // F2 is the menu's "Formel bearbeiten".
    ListView1->setEditTriggers(QAbstractItemView::DoubleClicked);
    anchors_.Add(ListView1, akLeft | akTop | akRight | akBottom);

    setTabOrder(formel, CheckBox1);
    setTabOrder(CheckBox1, ListView1);

    keyClock_.start();
    formel->installEventFilter(this);
    ListView1->installEventFilter(this);
    ListView1->viewport()->installEventFilter(this);
    ConnectHandler(CheckBox1, &QCheckBox::clicked, this, &TinputForm::CheckBox1Click);
    connect(ListView1->model(), &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& changed, const QModelIndex&, const QList<int>& roles) {
                if (!roles.contains(Qt::CheckStateRole)) return;
                if (!changingRows_) UserCheckedRow(changed.row());
                RunHandler([this] { ListView1Change(); });
            });
    ConnectHandler(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
                   &TinputForm::ListView1Change);
    ConnectHandler(ListView1->selectionModel(), &QItemSelectionModel::currentChanged, this,
                   &TinputForm::ListView1Change);

    // A closed plot or parameter window only hides; these bring it back. The about component adds
    // its entry after them.
    showPlotWindow = new QAction(QStringLiteral("Renderoutput zeigen"), this);
    showParameterWindow = new QAction(QStringLiteral("Variablen zeigen"), this);
    addAction(showPlotWindow);
    addAction(showParameterWindow);
    setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(showPlotWindow, &QAction::triggered, this, [] { ShowAgain(renderOutputForm); });
    connect(showParameterWindow, &QAction::triggered, this, [] { ShowAgain(variableForm); });

    QorAboutDialog1 = new TQorAboutDialog(this);

    undoStack = new QUndoStack(this);
    menu = new TMainMenu(this);
    const auto updateRowCommands = [this] {
        const bool selected = ListView1->selectionModel()->hasSelection();
        menu->editFormula->setEnabled(selected);
        menu->deleteFormula->setEnabled(selected);
    };
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateRowCommands);
    updateRowCommands();
    // The window grows by the menu bar, so that the controls keep their places below it.
    const int barHeight = menu->sizeHint().height();
    resize(width(), height() + barHeight);

    FormCreate();
    formel->setFocus();
}

TinputForm::~TinputForm() {
    // No tooltip's answer may outlive the formulas and the engine it reads.
    if (renderOutputForm) renderOutputForm->StopTooltip();
    // The undone rows' derivatives are terms of the engine too.
    undoStack->clear();
    // The rows go with the list after this window's own parts; their removal must not call back.
    disconnect(ListView1->model(), nullptr, this, nullptr);
    disconnect(ListView1->selectionModel(), nullptr, this, nullptr);
    engine.OnNewVariable = nullptr;
    // The rows' derivatives are terms of the engine, which goes before the list.
    ListView1->setRowCount(0);
}

void TinputForm::FormCreate() {
    engine.OnNewVariable = [this](TKorvex& sender, tvariable* variable) {
        AddParameterRow(sender, variable);
    };
    longVariables = false;
    formulaCount = 0;
}

TFormulaEntry* TinputForm::EntryOfRow(int row) const {
    const auto* item = dynamic_cast<const TFormulaItem*>(ListView1->item(row, 0));
    return item ? item->entry.get() : nullptr;
}

std::vector<TFormulaEntry> TinputForm::CheckedEntries() const {
    std::vector<TFormulaEntry> entries;
    for (int row = 0; row < ListView1->rowCount(); ++row) {
        const TFormulaEntry* entry = EntryOfRow(row);
        if (entry && ListView1->item(row, 0)->checkState() == Qt::Checked) entries.push_back(*entry);
    }
    return entries;
}

void TinputForm::ComboBox1KeyUp(int key) {
    if (IsEnterKey(key)) AddFormula();
}

void TinputForm::AddFormula() {
    TFormulaRow row =
        MakeRow(formel->text().toStdString(), longVariables, kPalette[formulaCount % kPalette.size()]);
    undoStack->push(
        new TFormulaRowCommand(*this, TFormulaRowCommand::kAdd, ListView1->rowCount(), std::move(row)));
    ++formulaCount;
}

TFormulaRow TinputForm::MakeRow(const std::string& text, bool longVariableMode, int32_t color) {
    // Parsing registers variables, which the tooltip's answer reads.
    renderOutputForm->StopTooltip();
    TTerm* term = engine.Parse(text, longVariableMode ? kLongVariables : 0);
    TFormulaRow row;
    row.entry = std::make_unique<TFormulaEntry>();
    TFormulaEntry& entry = *row.entry;
    entry.formula = engine.MakeFormula("x", term);
    entry.formula->derivative = engine.DeriveFormula(entry.formula);
    entry.derivatives = std::make_shared<const TFormulaDerivatives>(engine, entry.formula);
    entry.color = color;
    entry.text = text;
    entry.longVariables = longVariableMode;
    // The texts first: nothing may fail once the row is in the list.
    row.formulaText = CellText(engine.TermToString(term));
    row.variableNames = CellText(VariableNames(entry.formula->parameters));
    row.derivativeText = CellText(engine.TermToString(entry.formula->derivative->body));
    return row;
}

void TinputForm::AppendFormula(const std::string& text, bool longNames, int32_t color,
                               Qt::CheckState checked) {
    TFormulaRow row = MakeRow(text, longNames, color);
    row.checked = checked == Qt::Checked;
    InsertRow(ListView1->rowCount(), std::move(row));
}

void TinputForm::InsertRow(int row, TFormulaRow formulaRow) {
    renderOutputForm->StopTooltip();
    const QScopedValueRollback changing(changingRows_, true);
    auto* caption = new TFormulaItem(formulaRow.formulaText);
    caption->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable |
                      Qt::ItemIsEditable);
    caption->entry = std::move(formulaRow.entry);
    ListView1->insertRow(row);
    ListView1->setItem(row, 1, TextItem(formulaRow.variableNames));
    ListView1->setItem(row, 2, TextItem(formulaRow.derivativeText));
    ListView1->setItem(row, kSwatchColumn, TextItem(QString()));
    ListView1->setItem(row, 0, caption);
    // Checking is a change of state that repaints the plot, so the entry is attached before.
    caption->setCheckState(formulaRow.checked ? Qt::Checked : Qt::Unchecked);
    renderOutputForm->PaintPlot();
}

TFormulaRow TinputForm::TakeRow(int row) {
    // The tooltip's answer may be reading the row's formula.
    renderOutputForm->StopTooltip();
    auto* caption = static_cast<TFormulaItem*>(ListView1->item(row, 0));
    TFormulaRow formulaRow;
    formulaRow.formulaText = caption->text();
    formulaRow.variableNames = ListView1->item(row, 1)->text();
    formulaRow.derivativeText = ListView1->item(row, 2)->text();
    formulaRow.checked = caption->checkState() == Qt::Checked;
    formulaRow.entry = std::move(caption->entry);
    ListView1->removeRow(row);
    // Qt would select the next row, and a second Delete would remove it too: the next Delete waits
    // until the user selects again.
    ListView1->setCurrentIndex(QModelIndex());
    ListView1->clearSelection();
    renderOutputForm->PaintPlot();
    return formulaRow;
}

void TinputForm::ExchangeFormula(int row, TFormulaRow& formulaRow) {
    renderOutputForm->StopTooltip();
    auto* caption = static_cast<TFormulaItem*>(ListView1->item(row, 0));
    std::swap(caption->entry, formulaRow.entry);
    const QString formulaText = caption->text();
    const QString variableNames = ListView1->item(row, 1)->text();
    const QString derivativeText = ListView1->item(row, 2)->text();
    caption->setText(std::exchange(formulaRow.formulaText, formulaText));
    ListView1->item(row, 1)->setText(std::exchange(formulaRow.variableNames, variableNames));
    ListView1->item(row, 2)->setText(std::exchange(formulaRow.derivativeText, derivativeText));
    renderOutputForm->PaintPlot();
}

void TinputForm::SetRowColor(int row, int32_t color) {
    renderOutputForm->StopTooltip();
    EntryOfRow(row)->color = color;
    ListView1->viewport()->update();
    renderOutputForm->PaintPlot();
}

void TinputForm::SetRowChecked(int row, bool checked) {
    const QScopedValueRollback changing(changingRows_, true);
    // A change of state: the list repaints the plot.
    ListView1->item(row, 0)->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
}

void TinputForm::UserCheckedRow(int row) {
    const QTableWidgetItem* caption = ListView1->item(row, 0);
    if (!caption || !EntryOfRow(row)) return;
    undoStack->push(new TCheckFormulaCommand(*this, row, caption->checkState() == Qt::Checked));
}

void TinputForm::EditSelectedFormula() {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (selected.isEmpty()) return;
    ListView1->setFocus();
    ListView1->edit(selected.first().siblingAtColumn(0));
}

void TinputForm::DeleteSelectedFormula() {
    ListView1KeyUp(Qt::Key_Delete);
}

void TinputForm::EditFormula(int row, const QString& text) {
    const TFormulaEntry* entry = EntryOfRow(row);
    if (!entry || text.toStdString() == entry->text) return;
    TFormulaRow edited = MakeRow(text.toStdString(), entry->longVariables, entry->color);
    undoStack->push(new TEditFormulaCommand(*this, row, std::move(edited)));
}

void TinputForm::CheckBox1Click() {
    longVariables = CheckBox1->isChecked();
}

void TinputForm::ListView1KeyUp(int key) {
    if (key != Qt::Key_Delete) return;
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    if (!selected.isEmpty()) DeleteRow(selected.first().row());
}

void TinputForm::DeleteRow(int row) {
    undoStack->push(new TFormulaRowCommand(*this, TFormulaRowCommand::kDelete, row));
}

void TinputForm::ListView1Change() {
    renderOutputForm->PaintPlot();
}

void TinputForm::ListView1MouseUp(Qt::MouseButton button, int x, int y) {
    if (button != Qt::LeftButton) return;
    const QModelIndex hit = ListView1->indexAt(QPoint(x, y));
    if (!hit.isValid()) return;
    const QRect swatchCell = ListView1->visualRect(hit.siblingAtColumn(kSwatchColumn));
    TFormulaEntry* entry = EntryOfRow(hit.row());
    if (swatchCell.contains(x, y) && entry && ColorDialog1.Execute(this) &&
        ColorDialog1.Color != entry->color)
        undoStack->push(new TRecolorFormulaCommand(*this, hit.row(), entry->color, ColorDialog1.Color));
    ListView1->viewport()->repaint();
    renderOutputForm->PaintPlot();
}

void TinputForm::AddParameterRow(TKorvex&, tvariable* variable) {
    if (variable->name == "x") return;
    TParameterList* list = variableForm->ListView1;
    const int row =
        list->AddItem(QString::fromStdString(variable->name),
                      {SignedText(kNewSweep.start), SignedText(kNewSweep.end), SignedText(kNewSweep.step),
                       ColorName(kNewSweep.colorFrom), ColorName(kNewSweep.colorTo)});
    list->Attach(row, variable);
    variable->sweepStart = kNewSweep.start;
    variable->sweepEnd = kNewSweep.end;
    variable->sweepStep = kNewSweep.step;
    variable->colorFrom = kNewSweep.colorFrom;
    variable->colorTo = kNewSweep.colorTo;
}

qint64 TinputForm::KeyTime(const QKeyEvent* key) const {
    if (key->timestamp() != 0) return static_cast<qint64>(key->timestamp());
    // The accessibility bridge passes keys on without their time: the time they come in stands in.
    // Keys that the program makes itself carry neither a time nor a scan code.
    return key->nativeScanCode() != 0 ? keyClock_.elapsed() + 1 : 0;
}

void TinputForm::KeyReleased(QObject* watched, const QKeyEvent* key) {
    // A held key repeats presses and releases; like the key itself, the handler runs once.
    if (key->isAutoRepeat()) return;
    if (watched == formel) {
        // Enter that closed a message box is released in the field: it is not the field's key,
        // and taking it would show the same error again at once.
        if (IsEnterKey(key->key()) && !std::exchange(enterPressedInField_, false)) return;
        RunHandler([&] { ComboBox1KeyUp(key->key()); });
    }
    // A key of the formula being edited in its cell comes up through the list.
    const QWidget* focus = QApplication::focusWidget();
    if (watched == ListView1 && !(focus && ListView1->viewport()->isAncestorOf(focus)))
        RunHandler([&] { ListView1KeyUp(key->key()); });
}

bool TinputForm::eventFilter(QObject* watched, QEvent* event) {
    // Delete in the list is the list's own key, taken when it comes up, not the menu's shortcut.
    if (event->type() == QEvent::ShortcutOverride && watched == ListView1 &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        event->accept();
        return false;
    }
    if (event->type() == QEvent::KeyPress && watched == formel) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Qt marks only some of the repeats of a held key. X repeats it as a release and a press at
        // one time; without X's time, the two come in one right after the other. Only the first
        // press of a held Enter counts.
        const qint64 time = KeyTime(key);
        const bool repeat =
            key->isAutoRepeat() || (time != 0 && key->key() == lastReleasedKey_ && time >= lastReleaseTime_ &&
                                    time - lastReleaseTime_ <= kRepeatGapMs);
        if (IsEnterKey(key->key()) && !repeat) enterPressedInField_ = true;
    } else if (event->type() == QEvent::KeyRelease) {
        const auto* key = static_cast<QKeyEvent*>(event);
        KeyReleased(watched, key);
        // Taken after the handler: a repeat's press waits in the queue while the handler runs.
        if (watched == formel) {
            lastReleasedKey_ = key->key();
            lastReleaseTime_ = KeyTime(key);
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched == ListView1->viewport()) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint position = mouse->position().toPoint();
        RunHandler([&] { ListView1MouseUp(mouse->button(), position.x(), position.y()); });
    }
    return false;
}

void TinputForm::resizeEvent(QResizeEvent*) {
    const int barHeight = menu->sizeHint().height();
    menu->setGeometry(0, 0, width(), barHeight);
    client->setGeometry(0, barHeight, width(), height() - barHeight);
    anchors_.Apply(client->size());
}

void TinputForm::closeEvent(QCloseEvent* event) {
    // The formula window is the main window: closing it ends the program.
    event->accept();
    QCoreApplication::quit();
}
