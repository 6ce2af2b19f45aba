/*
 * Drives the formula window through its real widgets and checks what it shows and keeps. It covers
 * entering formulas in the field, the list's cells, the palette colours given to new rows, and the
 * parameter rows that new identifiers create. It also covers error messages, Enter with held and
 * repeated keys, the colour swatch and the curves drawn on the plot. The fixture WindowsTest
 * supplies the global windows inputForm and variableForm, the helpers EnterFormula, FormulaRows,
 * Entry and PlotImage, and the messages vector that records each message box text. The helpers
 * below read list cells, send key events as the window system would, and count pixels of one
 * colour.
 */
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <set>
#include <vector>

#include "inputForm.h"
#include "parameterList.h"
#include "renderOutputForm.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

// Reads the text a formula list cell shows; the row and column must hold an item.
QString Cell(int row, int column) {
    return inputForm->ListView1->item(row, column)->text();
}

// The identifier list of column 1 is compared as a set, so the order the window writes the names
// in does not matter: "b, x, a" gives {a, b, x}.
std::set<QString> NamesIn(const QString& text) {
    const QStringList names = text.split(QStringLiteral(", "));
    return {names.begin(), names.end()};
}

/// The message of the error that parsing text raises in a fresh engine.
std::string ParseError(const std::string& text) {
    // A fresh engine knows none of the window's variables, so the message is the one the text
    // alone produces; a text that parses gives "no error" instead.
    TKorvex engine;
    try {
        engine.Parse(text, 0);
    } catch (const std::exception& error) {
        return error.what();
    }
    return "no error";
}

// The rectangle is in the viewport's coordinates, which is where the tests send mouse events and
// grab pixels.
QRect SwatchCell(int row) {
    QTableWidget* list = inputForm->ListView1;
    return list->visualRect(list->model()->index(row, TinputForm::kSwatchColumn));
}

// Counts exact matches only, pixel by pixel over the whole image.
int PixelsOfColor(const QImage& image, QRgb color) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == color) ++count;
    return count;
}

/// A key event as the window system sends it: with its time, or without one (time 0) as the
/// accessibility bridge passes it on; a real key has a scan code.
void SendKey(QWidget* target, QEvent::Type type, Qt::Key key, bool autoRepeat, ulong time = 0,
             quint32 scanCode = 0) {
    // The scan code goes in as the native scan code; the native virtual key and native modifiers
    // stay 0 and the text is empty.
    QKeyEvent event(type, key, Qt::NoModifier, scanCode, 0, 0, QString(), autoRepeat);
    event.setTimestamp(time);
    QCoreApplication::sendEvent(target, &event);
}

/// A key held down: the first press, then the repeats the system sends, then the release.
void HoldKey(QWidget* target, Qt::Key key, int repeats) {
    SendKey(target, QEvent::KeyPress, key, false);
    // Each repeat is a release and a press, both marked as auto-repeat; with repeats 0 the key is
    // a plain press and release.
    for (int repeat = 0; repeat < repeats; ++repeat) {
        SendKey(target, QEvent::KeyRelease, key, true);
        SendKey(target, QEvent::KeyPress, key, true);
    }
    SendKey(target, QEvent::KeyRelease, key, false);
}

} // namespace

using FormulaWindow = WindowsTest;

// The first row takes the first palette colour, 0x000000, and is checked when added; formulaCount
// counts the rows added.
TEST_F(FormulaWindow, StartsWithZeroInTheFieldAndEnterAddsIt) {
    EXPECT_EQ(inputForm->windowTitle(), "Korvex 0.13 BETA"); // the about component sets it
    EXPECT_EQ(inputForm->formel->text(), "0");
    EnterFormula("0");
    ASSERT_EQ(FormulaRows(), 1);
    EXPECT_EQ(Cell(0, 0), "0");
    EXPECT_EQ(Cell(0, 1), "");
    EXPECT_EQ(Cell(0, 2), "0");
    EXPECT_EQ(inputForm->ListView1->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(Entry(0).color, 0x000000);
    EXPECT_EQ(inputForm->formulaCount, 1);
    EXPECT_EQ(inputForm->formel->text(), "0") << "the text stays for the next formula";
    EXPECT_TRUE(messages.empty());
}

// Ten colours are handed out in turn and the eleventh row starts again at the first, which is why
// the expected list ends with 0x000000 again.
TEST_F(FormulaWindow, RowsTakeThePaletteInTurn) {
    const std::vector<int32_t> palette = {0x000000, 0x0000FF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0x808080,
                                          0x000080, 0x800000, 0x008080, 0x808000, 0x000000};
    for (std::size_t i = 0; i < palette.size(); ++i)
        EnterFormula("x");
    ASSERT_EQ(FormulaRows(), 11) << "the same text adds a row every time";
    for (int row = 0; row < 11; ++row)
        EXPECT_EQ(Entry(row).color, palette[row]) << "row " << row;
    EXPECT_NE(Entry(0).formula, Entry(1).formula) << "each row has its own formula record";
}

TEST_F(FormulaWindow, DeleteRemovesTheSelectedRowButColoursAreNotHandedOutAgain) {
    EnterFormula("x");
    EnterFormula("x^2");
    EnterFormula("x^3");
    // Deleting row 1 (x^2) leaves x and x^3, so x^3 moves up to row 1.
    inputForm->ListView1->selectRow(1);
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    ASSERT_EQ(FormulaRows(), 2);
    EXPECT_EQ(Cell(1, 0), "x^3");
    EXPECT_TRUE(inputForm->ListView1->selectionModel()->selectedRows().isEmpty())
        << "no other row takes over the selection";
    QTest::keyClick(inputForm->ListView1, Qt::Key_Delete);
    EXPECT_EQ(FormulaRows(), 2) << "a second Delete waits until the user selects again";

    // Only two rows remain, but three colours were handed out, so this row gets the fourth.
    EnterFormula("x^4");
    EXPECT_EQ(Entry(2).color, 0xFF00FF) << "fuchsia, the fourth colour";
}

TEST_F(FormulaWindow, CheckedEntriesAreTheCheckedRowsInListOrder) {
    for (const char* formula : {"x", "x^2", "x^3", "x^4"})
        EnterFormula(formula);
    // With rows 1 and 3 unchecked, the checked entries are rows 0 and 2, which is why entry i is
    // compared with row 2i.
    inputForm->ListView1->item(1, 0)->setCheckState(Qt::Unchecked);
    inputForm->ListView1->item(3, 0)->setCheckState(Qt::Unchecked);
    const std::vector<TFormulaEntry> checked = inputForm->CheckedEntries();
    ASSERT_EQ(checked.size(), 2u);
    for (std::size_t i = 0; i < checked.size(); ++i) {
        const TFormulaEntry& row = Entry(2 * static_cast<int>(i));
        EXPECT_EQ(checked[i].formula, row.formula) << "entry " << i;
        EXPECT_EQ(checked[i].color, row.color) << "entry " << i;
    }
}

TEST_F(FormulaWindow, NewIdentifiersGetParameterRowsExceptX) {
    EnterFormula("a*x+b");
    TParameterList* parameters = variableForm->ListView1;
    ASSERT_EQ(parameters->rowCount(), 3);
    for (int row : {0, 1}) {
        // a and b are new and get the default sweep -10 to +10 by +1 with the colour texts clBlue
        // and clRed; the stored values are 0xFF0000 for clBlue and 0x0000FF for clRed, so blue
        // sits in the top byte.
        EXPECT_EQ(parameters->Text(row, 0), "-10");
        EXPECT_EQ(parameters->Text(row, 1), "+10");
        EXPECT_EQ(parameters->Text(row, 2), "+1");
        EXPECT_EQ(parameters->Text(row, 3), "clBlue");
        EXPECT_EQ(parameters->Text(row, 4), "clRed");
        const tvariable* variable = parameters->Variable(row);
        ASSERT_NE(variable, nullptr);
        EXPECT_EQ(variable->sweepStart, -10.0);
        EXPECT_EQ(variable->sweepEnd, 10.0);
        EXPECT_EQ(variable->sweepStep, 1.0);
        EXPECT_EQ(variable->colorFrom, 0xFF0000);
        EXPECT_EQ(variable->colorTo, 0x0000FF);
    }
    EXPECT_EQ(parameters->Caption(0), "a");
    EXPECT_EQ(parameters->Caption(1), "b");
    EXPECT_EQ(parameters->Caption(2), "x");
    EXPECT_EQ(parameters->Variable(2), nullptr) << "the row of the plot's argument has no record";
    // Column 1 of the formula row lists every identifier of the formula, x included.
    EXPECT_EQ(NamesIn(Cell(0, 1)), (std::set<QString>{"a", "b", "x"})) << Cell(0, 1).toStdString();

    // a is already known and X adds no row, so the count stays at 3.
    EnterFormula("a+X");
    EXPECT_EQ(parameters->rowCount(), 3) << "known identifiers and X add no rows";
}

TEST_F(FormulaWindow, LongVariablesFollowTheCheckBox) {
    // The click turns longVariables on; with it set, "ab" becomes one parameter named ab.
    QTest::mouseClick(inputForm->CheckBox1, Qt::LeftButton);
    EXPECT_TRUE(inputForm->longVariables);
    EnterFormula("ab*x");
    EXPECT_EQ(variableForm->ListView1->Caption(0), "ab");
    QTest::mouseClick(inputForm->CheckBox1, Qt::LeftButton);
    EXPECT_FALSE(inputForm->longVariables);
}

TEST_F(FormulaWindow, ParseErrorShowsTheMessageAndAddsNoRow) {
    // c+ fails to parse; the window shows the engine's own message under the program's title and
    // adds no row.
    EnterFormula("c+");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].toStdString(), ParseError("c+"));
    EXPECT_EQ(lastMessageTitle, "Korvex 0.13 BETA");
    EXPECT_EQ(FormulaRows(), 0);
    EXPECT_EQ(inputForm->formulaCount, 0);
    EXPECT_EQ(inputForm->formel->text(), "c+") << "the text stays for correction";
    EXPECT_EQ(variableForm->ListView1->Caption(0), "c") << "the variable read before the error stays";
}

TEST_F(FormulaWindow, FailingDerivativeAddsNoRowAndKeepsTheColour) {
    // ln(0) fails with the division-by-zero message; no row is added and no colour is used, so the
    // next row still gets the first colour.
    EnterFormula("ln(0)");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Gleitkommadivision durch Null");
    EXPECT_EQ(FormulaRows(), 0);
    EnterFormula("x");
    EXPECT_EQ(Entry(0).color, 0x000000);
}

TEST_F(FormulaWindow, EnterRunsOnceWhenTheKeyIsReleasedNotWhileItRepeats) {
    inputForm->formel->setText("x");
    // A press alone and a repeat pair add nothing; the formula is entered on the release that is
    // not marked as a repeat.
    SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false);
    SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, true);
    SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, true);
    EXPECT_EQ(FormulaRows(), 0) << "nothing while the key repeats";
    SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false);
    EXPECT_EQ(FormulaRows(), 1);
    // Zero repeats make a plain press and release, here of the number pad's Enter.
    HoldKey(inputForm->formel, Qt::Key_Enter, 0);
    EXPECT_EQ(FormulaRows(), 2) << "the Enter key of the number pad counts too";

    // Holding Enter on a bad formula shows one message, not one per repeat.
    inputForm->formel->setText("x+");
    // Thirty repeats on a failing formula; the messages are counted only after pending events have
    // run.
    HoldKey(inputForm->formel, Qt::Key_Return, 30);
    ProcessEvents();
    EXPECT_EQ(messages.size(), 1u);
    // A press and release of A types into the field and enters nothing.
    QTest::keyClick(inputForm->formel, Qt::Key_A);
    EXPECT_EQ(FormulaRows(), 2) << "other keys add nothing";
}

TEST_F(FormulaWindow, AHeldEnterAddsOneFormulaWhenTheSystemDoesNotMarkItsRepeats) {
    // X repeats a held key as a release and a press at one time; Qt marks only some of them as
    // repeats. Times in milliseconds, as the X server gives them.
    struct Hold {
        const char* what;
        std::vector<bool> marked; ///< for each repeat, whether Qt marked it
    };
    const Hold holds[] = {
        {"no repeat marked", {false, false, false, false, false, false, false, false}},
        {"the first repeat marked", {true, false, false, false}},
        {"the last repeat marked", {false, false, false, true}},
        {"every other repeat marked", {false, true, false, true, false, true}},
    };
    // Times start above 0 because SendKey takes time 0 as an event without a time.
    ulong time = 1000;
    int rows = 0;
    for (const Hold& hold : holds) {
        inputForm->formel->setText("x");
        SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false, time);
        // The first repeat comes 660 ms after the press and the later ones 33 ms apart, each as a
        // release and a press with one time; whatever the marks, each hold adds one row.
        time += 660;
        for (const bool marked : hold.marked) {
            SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, marked, time);
            SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, marked, time);
            time += 33;
        }
        SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false, time);
        // Half a second passes before the next hold, so it starts as a new press.
        time += 500;
        EXPECT_EQ(FormulaRows(), ++rows) << hold.what;
    }

    // Two quick presses of their own, released and pressed again a tenth of a second apart, are two.
    for (int press = 0; press < 2; ++press) {
        SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false, time);
        // The release comes 40 ms after the press and the next press 100 ms after that release;
        // both presses count.
        SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false, time + 40);
        time += 140;
    }
    EXPECT_EQ(FormulaRows(), rows + 2);
    rows += 2;

    // Without the time, as keys come through the accessibility bridge: a release and a press at
    // once are the key still held, a press a while after the release is a new one.
    constexpr quint32 kReturnScanCode = 36;
    for (int press = 0; press < 2; ++press) {
        // With time 0, the window has only the order and spacing of the events to go by; the five
        // release and press pairs sent back to back count as the key still held.
        SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false, 0, kReturnScanCode);
        for (int repeat = 0; repeat < 5; ++repeat) {
            SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false, 0, kReturnScanCode);
            SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false, 0, kReturnScanCode);
        }
        SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false, 0, kReturnScanCode);
        EXPECT_EQ(FormulaRows(), ++rows) << "press " << press << " without the time";
        // qWait lets five repeat gaps of real time pass, so the next press is a new one.
        QTest::qWait(5 * TinputForm::kRepeatGapMs);
    }

    // A held Enter on a bad formula shows one message.
    inputForm->formel->setText("x+");
    // A second after the earlier presses, so this press starts a new hold.
    time += 1000;
    SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false, time);
    for (int repeat = 0; repeat < 20; ++repeat) {
        time += 33;
        SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false, time);
        SendKey(inputForm->formel, QEvent::KeyPress, Qt::Key_Return, false, time);
        // Events run after every repeat, so any message shown for a repeat would be counted.
        ProcessEvents();
    }
    SendKey(inputForm->formel, QEvent::KeyRelease, Qt::Key_Return, false, time + 20);
    ProcessEvents();
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(FormulaWindow, EnterThatClosesTheMessageBoxDoesNotShowTheErrorAgain) {
    // A real message box, closed by pressing Enter, as a user does.
    messageBox = [this](const QString& title, const QString& text) {
        messages.push_back(text);
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
        QTimer::singleShot(0, &box, [&box] { QTest::keyPress(&box, Qt::Key_Return); });
        box.exec();
    };
    inputForm->formel->setText("x+");
    QTest::keyClick(inputForm->formel, Qt::Key_Return);
    ProcessEvents();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(QApplication::activeModalWidget()) << "Enter closed the box";

    // The key comes up after the box has gone, in the field that has the focus again.
    QTest::keyRelease(inputForm->windowHandle(), Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(messages.size(), 1u) << "no second box for the same Enter";

    // A fresh press and release in the field enters the formula again; x+ still fails, so a second
    // message appears and no row is added.
    QTest::keyClick(inputForm->formel, Qt::Key_Return);
    ProcessEvents();
    EXPECT_EQ(messages.size(), 2u) << "the next Enter in the field tries again";
    EXPECT_EQ(FormulaRows(), 0);
}

TEST_F(FormulaWindow, LongFormulaTextsAreShortenedInTheList) {
    // The text is x plus the terms +x^2 to +x^150: 1 + 8·4 + 90·5 + 51·6 = 789 characters, well
    // over the 301 shown.
    QString formula = QStringLiteral("x");
    for (int power = 2; power <= 150; ++power)
        formula += QStringLiteral("+x^%1").arg(power);
    EnterFormula(formula);
    ASSERT_EQ(FormulaRows(), 1);
    for (int column : {0, 2}) {
        // Columns 0 and 2 are cut to 300 characters plus the one-character ellipsis, 301 in all.
        EXPECT_EQ(Cell(0, column).size(), 301);
        EXPECT_TRUE(Cell(0, column).endsWith(QStringLiteral("…")));
    }
}

TEST_F(FormulaWindow, PastedTextsOfTheFieldsFullLengthEndInARowOrAMessage) {
    // 32767 is QLineEdit's default maximum length.
    constexpr int kFieldLength = 32767;
    // Surplus closing brackets only lower the depth, so they fill a text up to the field's length.
    const auto filled = [](QString text) { return text + QString(kFieldLength - text.size(), ')'); };
    QString factors;
    // The loop checks before adding, with ten characters to spare, so the last factor still fits
    // and filled adds at least one closing bracket.
    for (int i = 1; factors.size() + 10 < kFieldLength; ++i)
        factors += QStringLiteral("(x+%1)").arg(i);
    struct TCase {
        const char* name;
        QString text;
        QString message; ///< empty when a row is added
    };
    // Deep brackets and a run of letters are accepted. A long sum and nested function calls hit
    // the nesting limit, and a product of over four thousand sums hits the derivative size limit.
    const std::vector<TCase> cases = {
        {"brackets", filled(QString("(").repeated(16383) + "x"), ""},
        {"letters", QString(kFieldLength, 'q'), ""},
        {"a long sum", "x" + QString("+x").repeated(16383),
         "Formula nested too deeply: more than 1000 levels"},
        {"nested functions", filled(QString("sin(").repeated(6553) + "x"),
         "Formula nested too deeply: more than 1000 levels"},
        {"a product of sums", filled(factors), "Derivative too large: it would need more than 200000 terms"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const int rows = FormulaRows();
        ASSERT_EQ(c.text.size(), kFieldLength);
        // The clipboard text is two characters too long; pasting cuts it at the field's length,
        // which the next check confirms.
        QApplication::clipboard()->setText(c.text + "+x");
        inputForm->formel->clear();
        inputForm->formel->paste();
        EXPECT_EQ(inputForm->formel->text(), c.text) << "the field holds 32767 characters";
        QTest::keyClick(inputForm->formel, Qt::Key_Return);
        ProcessEvents();
        // A case with a message expects exactly that one message; the others expect none and one
        // more row.
        EXPECT_EQ(messages, c.message.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.message});
        EXPECT_EQ(FormulaRows(), rows + (c.message.isEmpty() ? 1 : 0));
    }
}

TEST_F(FormulaWindow, DeletingAndUncheckingRowsWhileThePlotRepaintsDrawsWhatIsLeft) {
    // Removing the current row repaints the plot from within the removal, while the list changes.
    const QRgb palette[] = {qRgb(0, 0, 0), qRgb(255, 0, 0), qRgb(0, 0, 255), qRgb(255, 0, 255)};
    for (const char* formula : {"x+1", "x+2", "x+3", "x+4"})
        EnterFormula(formula);
    QTableWidget* list = inputForm->ListView1;
    list->item(2, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(PixelsOfColor(PlotImage(), palette[2]), 0);
    // Deleting row 3 (x+4), then row 0 twice (x+1, then x+2), leaves only the unchecked x+3; each
    // row is made current as well as selected.
    for (int row : {3, 0, 0}) {
        list->setCurrentCell(row, 1);
        list->selectRow(row);
        QTest::keyClick(list, Qt::Key_Delete);
    }
    ASSERT_EQ(FormulaRows(), 1);
    EXPECT_EQ(Cell(0, 0), "x+3");
    const QImage plot = PlotImage();
    for (const QRgb color : palette)
        EXPECT_EQ(PixelsOfColor(plot, color) > 0, color == palette[0]) << "only the axes are black";
    list->item(0, 0)->setCheckState(Qt::Checked);
    // Checked again, x+3 draws in blue; more than 100 pixels means a curve was drawn.
    EXPECT_GT(PixelsOfColor(PlotImage(), palette[2]), 100);
    list->selectRow(0);
    QTest::keyClick(list, Qt::Key_Delete);
    EXPECT_EQ(FormulaRows(), 0);
    EXPECT_EQ(PixelsOfColor(PlotImage(), palette[2]), 0);
}

TEST_F(FormulaWindow, ReleasingTheLeftButtonOnTheSwatchPicksTheRowColour) {
    EnterFormula("x");
    EnterFormula("x^2");
    QWidget* surface = inputForm->ListView1->viewport();

    // colorAnswers queues what the fixture's colour dialog answers, and colorPickerOpenedWith
    // records the colour each opening starts from.
    colorAnswers = {0x00FF00};
    QTest::mouseRelease(surface, Qt::LeftButton, {}, SwatchCell(1).center());
    EXPECT_EQ(Entry(1).color, 0x00FF00);
    EXPECT_EQ(colorPickerOpenedWith, std::vector<int32_t>{0})
        << "opens with the colour last chosen, black at first";

    // nullopt answers as a cancelled dialog: the row keeps its colour, while the dialog still
    // opened with the last choice, 0x00FF00.
    colorAnswers = {std::nullopt};
    QTest::mouseRelease(surface, Qt::LeftButton, {}, SwatchCell(0).center());
    EXPECT_EQ(Entry(0).color, 0x000000) << "cancelled";
    EXPECT_EQ(colorPickerOpenedWith.back(), 0x00FF00);

    // Outside the swatch, below the last row and with the right button: no picker.
    QTest::mouseRelease(surface, Qt::LeftButton, {}, SwatchCell(0).topLeft() - QPoint(10, 0));
    QTest::mouseRelease(surface, Qt::LeftButton, {}, SwatchCell(1).bottomLeft() + QPoint(0, 20));
    QTest::mouseRelease(surface, Qt::RightButton, {}, SwatchCell(0).center());
    // Of the three releases, one misses the swatch, one falls below the last row and one uses the
    // right button, so the count stays at 2.
    EXPECT_EQ(colorPickerOpenedWith.size(), 2u);
}

TEST_F(FormulaWindow, SwatchLeavesFivePixelsLeftAndRight) {
    EnterFormula("x");
    EnterFormula("x");
    // The viewport is grabbed as drawn; row 1's palette colour 0x0000FF shows as pure red.
    const QImage list = inputForm->ListView1->viewport()->grab().toImage();
    const QRect cell = SwatchCell(1);
    const int y = cell.center().y();
    const QRgb red = qRgb(255, 0, 0);
    // The swatch runs from the cell's top to its bottom and stops five pixels from each side:
    // pixels 5 in are red, pixels 4 in are not.
    EXPECT_EQ(list.pixel(cell.left() + 5, y), red);
    EXPECT_EQ(list.pixel(cell.right() - 5, y), red);
    EXPECT_EQ(list.pixel(cell.left() + 5, cell.top()), red);
    EXPECT_EQ(list.pixel(cell.left() + 5, cell.bottom()), red);
    EXPECT_NE(list.pixel(cell.left() + 4, y), red);
    EXPECT_NE(list.pixel(cell.right() - 4, y), red);
}

TEST_F(FormulaWindow, CheckBoxShowsAndHidesTheCurve) {
    // Row 0 is the constant 0 in black and row 1, x^2, is red, so unchecking row 1 removes every
    // red pixel and checking it again brings them back.
    EnterFormula("0");
    EnterFormula("x^2");
    const QRgb red = qRgb(255, 0, 0);
    EXPECT_GT(PixelsOfColor(PlotImage(), red), 100);
    inputForm->ListView1->item(1, 0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(PixelsOfColor(PlotImage(), red), 0);
    inputForm->ListView1->item(1, 0)->setCheckState(Qt::Checked);
    EXPECT_GT(PixelsOfColor(PlotImage(), red), 100);
}
