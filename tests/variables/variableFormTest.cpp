#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <optional>
#include <random>

#include "inputForm.h"
#include "renderOutputForm.h"
#include "shape.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

class ParameterWindow : public WindowsTest {
  protected:
    static TParameterList& List() { return *variableForm->ListView1; }

    /// The row of a caption.
    static int RowOf(const QString& caption) {
        for (int row = 0; row < List().rowCount(); ++row)
            if (List().Caption(row) == caption) return row;
        return -1;
    }

    static QStringList Texts(int row) {
        QStringList texts;
        for (int index = 0; index < 5; ++index)
            texts << List().Text(row, index);
        return texts;
    }

    /// Selects the row of a caption, types the three fields and presses "übernehmen".
    static void Apply(const QString& caption, const QString& start, const QString& end, const QString& step) {
        List().selectRow(RowOf(caption));
        variableForm->start->setText(start);
        variableForm->ende->setText(end);
        variableForm->step->setText(step);
        QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    }

    static tvariable& Variable(const QString& caption) { return *List().Variable(RowOf(caption)); }
};

} // namespace

TEST_F(ParameterWindow, StartsWithTheRowOfXWhichCannotBeApplied) {
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(List().Caption(0), "x");
    EXPECT_EQ(Texts(0), (QStringList{"<auto>", "<auto>", "<auto>", "clBlack", "clBlack"}));
    EXPECT_FALSE(variableForm->replace->isEnabled());
    EXPECT_FALSE(variableForm->useColor->isChecked());
    EXPECT_EQ(variableForm->colorShapeFrom->BrushColor(), 0x0000FF);

    List().selectRow(0);
    EXPECT_FALSE(variableForm->replace->isEnabled());
    EXPECT_EQ(variableForm->start->text(), "<auto>");
    EXPECT_EQ(variableForm->ende->text(), "<auto>");
    EXPECT_EQ(variableForm->step->text(), "<auto>");
    EXPECT_TRUE(variableForm->useColor->isChecked());
    EXPECT_EQ(variableForm->colorShapeFrom->BrushColor(), 0x000000);
    EXPECT_EQ(variableForm->colorShapeTo->BrushColor(), 0x000000);
}

TEST_F(ParameterWindow, RowsStaySortedByName) {
    EnterFormula("b");
    EnterFormula("a");
    ASSERT_EQ(List().rowCount(), 3);
    EXPECT_EQ(List().Caption(0), "a");
    EXPECT_EQ(List().Caption(1), "b");
    EXPECT_EQ(List().Caption(2), "x");
    EXPECT_EQ(List().Variable(0)->name, "a") << "records move with their rows";
}

TEST_F(ParameterWindow, NewParameterShowsItsDefaultsAndABarFromBlueToRed) {
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    EXPECT_TRUE(variableForm->replace->isEnabled());
    EXPECT_EQ(variableForm->start->text(), "-10");
    EXPECT_EQ(variableForm->ende->text(), "+10");
    EXPECT_EQ(variableForm->step->text(), "+1");

    const QRect cell = List().visualRect(List().model()->index(RowOf("a"), TParameterList::kColorColumn));
    const QImage list = List().viewport()->grab().toImage();
    const int y = cell.center().y();
    EXPECT_EQ(list.pixel(cell.left(), y), qRgb(0, 0, 255));
    const QColor right = list.pixelColor(cell.right(), y);
    EXPECT_GT(right.red(), 200);
    EXPECT_LT(right.blue(), 55);
    const QColor middle = list.pixelColor(cell.center().x(), y);
    EXPECT_NEAR(middle.red(), 127, 8);
    EXPECT_NEAR(middle.blue(), 127, 8);
}

TEST_F(ParameterWindow, ApplyingWritesTheRecordAndShowsStartAndEndAsNumbers) {
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Texts(RowOf("a")), (QStringList{"-10", "10", "+1", "clBlue", "clRed"}));

    Apply("a", "5", "2", "0.25");
    EXPECT_EQ(Variable("a").sweepStart, 2);
    EXPECT_EQ(Variable("a").sweepEnd, 5);
    EXPECT_EQ(Variable("a").sweepStep, 0.25);
    EXPECT_EQ(variableForm->start->text(), "2");
    EXPECT_EQ(variableForm->ende->text(), "5");
    EXPECT_EQ(Texts(RowOf("a")).mid(0, 3), (QStringList{"2", "5", "0.25"}));

    Apply("a", "1.50", "3", "0.50");
    EXPECT_EQ(Texts(RowOf("a")).mid(0, 3), (QStringList{"1.5", "3", "0.50"})) << "the step stays as typed";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParameterWindow, BadInputFallsBackSilentlyAndKeepsWhatWasWritten) {
    EnterFormula("a*x");
    Apply("a", "4", "zehn", "1");
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(variableForm->start->text(), "-10") << "the row's texts come back";
    EXPECT_EQ(Texts(RowOf("a")).mid(0, 3), (QStringList{"-10", "+10", "+1"}));
    EXPECT_EQ(Variable("a").sweepStart, 4) << "the start was written before the end failed";
    EXPECT_EQ(Variable("a").sweepEnd, 10);
}

TEST_F(ParameterWindow, ColoursComeFromTheShapesAndShowWhenUseColorIsChecked) {
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    ASSERT_TRUE(variableForm->useColor->isChecked());
    colorAnswers = {0x00FF00, RGBColor(64, 128, 64)};
    QTest::mouseClick(variableForm->colorShapeFrom, Qt::LeftButton);
    QTest::mouseClick(variableForm->colorShapeTo, Qt::RightButton);
    EXPECT_EQ(colorPickerOpenedWith, (std::vector<int32_t>{0x0000FF, 0x00FF00}))
        << "red at first, then the last pick";
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Texts(RowOf("a")).mid(3), (QStringList{"clLime", "$00408040"}));
    EXPECT_EQ(Variable("a").colorFrom, 0x00FF00);
    EXPECT_EQ(Variable("a").colorTo, RGBColor(64, 128, 64));

    // Unchecked, the row forgets its colours but the record still takes the shapes' colours.
    variableForm->useColor->setChecked(false);
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Texts(RowOf("a")).mid(3), (QStringList{"", ""}));
    List().clearSelection();
    List().selectRow(RowOf("a"));
    EXPECT_FALSE(variableForm->useColor->isChecked());
    EXPECT_EQ(variableForm->colorShapeFrom->BrushColor(), 0x00FF00) << "the shapes keep their colours";
    Variable("a").colorFrom = 0;
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Variable("a").colorFrom, 0x00FF00);
}

TEST_F(ParameterWindow, EnterInAFieldApplies) {
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    variableForm->start->setText("-3");
    QTest::keyClick(variableForm->start, Qt::Key_Return);
    EXPECT_EQ(Variable("a").sweepStart, -3);
}

TEST_F(ParameterWindow, NewRowsDoNotTouchTheFieldsBeingEdited) {
    EnterFormula("m*x");
    List().selectRow(RowOf("m"));
    variableForm->start->setText("7");
    EnterFormula("a*x");
    EXPECT_EQ(variableForm->start->text(), "7");
    EXPECT_EQ(List().Caption(List().SelectedRow()), "m") << "the selection moves with its row";
}

TEST_F(ParameterWindow, ResizingKeepsTheListFivePixelsFromTheEdgeAndTheStartField) {
    variableForm->resize(400, 350);
    ProcessEvents();
    EXPECT_EQ(List().geometry().right() + 1, 400 - 5);
    EXPECT_EQ(List().geometry().bottom() + 1, variableForm->start->y() - 5);
    EXPECT_EQ(variableForm->replace->geometry().bottom(), 350 - 252 + 240)
        << "the buttons follow the bottom edge";
}

TEST_F(ParameterWindow, HostileFieldTextsAreReadOrFallBackSilently) {
    struct TCase {
        QString typed;
        std::optional<double> read; ///< nothing: the text is refused and the row's texts come back
    };
    const std::vector<TCase> cases = {
        {"-", std::nullopt},
        {"+ ", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"1,5", 1},  // the number ends at the comma
        {"0x10", 0}, // and at the x
        {"12 cm", 12},
        {"- 3", -3},
        {"1e5", 1e5}, // an exponent belongs to the number
        {"2.5E2x", 250},
        {" - 1.5E3", -1500}, // spaces and a sign before a number with an exponent
        {"+2e+2", 200},
        {"-1E308", -1e308},
        {"1e", 1}, // no exponent digits: the rest is ignored
        {"1e999", std::nullopt},
        {"1e-999", 0},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"2147483648", std::nullopt}, // integers have 32 bits; 2147483648.0 is read
        {"2147483648.0", 2147483648.0},
        {"\uFF11\uFF12", std::nullopt}, // fullwidth digits
    };
    ResizePlot(60, 40); // each apply repaints the plot
    EnterFormula("a*x");
    const QString end = "3000000000.0"; // above every start read, so that start and end stay
    const QString bigStep = "1000000000";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        Apply("a", "-10", end, bigStep);
        Apply("a", c.typed, end, bigStep);
        EXPECT_EQ(Variable("a").sweepStart, c.read.value_or(-10));
        EXPECT_EQ(Texts(RowOf("a"))[0], c.read ? QString::fromStdString(FormatNumber(*c.read)) : "-10");

        Apply("a", "-10", "10", "1");
        Apply("a", "-10", "10", c.typed);
        EXPECT_EQ(Variable("a").sweepStep, c.read.value_or(1));
        EXPECT_EQ(Texts(RowOf("a"))[2], c.read ? c.typed : "1") << "the step stays as typed";
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParameterWindow, HugeRangesAndTinyStepsDrawABoundedFamilyAndReadBackAsWritten) {
    ResizePlot(100, 60);
    EnterFormula("a*x");
    const QString huge = "1" + QString(308, '0') + ".0";
    const QString tiny = "0." + QString(299, '0') + "1";
    Apply("a", "-" + huge, huge, tiny);
    EXPECT_EQ(Variable("a").sweepStart, -1e308);
    EXPECT_EQ(Variable("a").sweepEnd, 1e308);
    EXPECT_EQ(Variable("a").sweepStep, 1e-300);
    EXPECT_EQ(Texts(RowOf("a")).mid(0, 2), (QStringList{"-1E308", "1E308"}));

    // Applying the shown texts again keeps the values.
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Variable("a").sweepStart, -1e308);
    EXPECT_EQ(Variable("a").sweepEnd, 1e308);
    Apply("a", "0.00001", "2", "1");
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Variable("a").sweepStart, 1e-5) << Texts(RowOf("a"))[0].toStdString();
    ProcessEvents();
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParameterWindow, ThousandsOfNewParametersAreAddedInOrder) {
    // As the engine registers the names of a long formula, in the order in which they occur.
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("p" + std::to_string(i));
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    TKorvex& engine = inputForm->engine;
    for (const std::string& name : names)
        engine.FreeTerm(engine.NewVariableTerm(name));

    ASSERT_EQ(List().rowCount(), 3001);
    std::sort(names.begin(), names.end());
    names.push_back("x");
    for (int row = 0; row < List().rowCount(); ++row) {
        ASSERT_EQ(List().Caption(row).toStdString(), names[row]) << "row " << row;
        const tvariable* variable = List().Variable(row);
        ASSERT_EQ(variable ? variable->name : "x", names[row]) << "records move with their rows";
    }
}
