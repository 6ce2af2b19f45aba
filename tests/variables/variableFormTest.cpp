/*
 * Drives the parameter window through the fixture's five windows. A test selects rows, types the
 * start, end and step fields and clicks "übernehmen", then checks the row texts, the variable
 * records, the plot and the undo stack. The helpers find rows by caption, so the tests still hold
 * when rows re-sort. Two plain tests check TSliderSteps and AnimatedPosition against values worked
 * out apart from them, in long double and by a step-by-step walk. The slider tests switch a
 * parameter with sliderMode, move it by keys or typed values, and compare curve counts and plot
 * images.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QUndoStack>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <set>

#include "inputForm.h"
#include "renderOutputForm.h"
#include "shape.h"
#include "sliderSteps.h"
#include "variableForm.h"
#include "windowsFixture.h"

namespace {

class ParameterWindow : public WindowsTest {
  protected:
    static TParameterList& List() { return *variableForm->ListView1; }

    /// The row of a caption.
    static int RowOf(const QString& caption) {
        // A linear search, so a caption is found wherever sorting has put it. An unknown caption
        // gives -1.
        for (int row = 0; row < List().rowCount(); ++row)
            if (List().Caption(row) == caption) return row;
        return -1;
    }

    static QStringList Texts(int row) {
        QStringList texts;
        // Indices 0 to 2 are the start, end and step texts. 3 and 4 are the two colour names,
        // which TParameterList keeps in roles of the colour cell.
        for (int index = 0; index < 5; ++index)
            texts << List().Text(row, index);
        return texts;
    }

    /// Selects the row of a caption, types the three fields and presses "übernehmen".
    static void Apply(const QString& caption, const QString& start, const QString& end, const QString& step) {
        List().selectRow(RowOf(caption));
        // The fields are typed after the selection, because selecting a row fills them with that
        // row's texts, as the tests below show.
        variableForm->start->setText(start);
        variableForm->ende->setText(end);
        variableForm->step->setText(step);
        QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    }

    // Only for a parameter's caption: the row of x holds no record.
    static tvariable& Variable(const QString& caption) { return *List().Variable(RowOf(caption)); }
};

} // namespace

TEST_F(ParameterWindow, StartsWithTheRowOfXWhichCannotBeApplied) {
    ASSERT_EQ(List().rowCount(), 1);
    EXPECT_EQ(List().Caption(0), "x");
    EXPECT_EQ(Texts(0), (QStringList{"<auto>", "<auto>", "<auto>", "clBlack", "clBlack"}));
    EXPECT_FALSE(variableForm->replace->isEnabled());
    EXPECT_FALSE(variableForm->useColor->isChecked());
    // Before any selection the from-shape shows 0x0000FF. Selecting the x row then shows its
    // clBlack texts as 0x000000 in both shapes.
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
    // The record is read from the name cell, so this checks that Attach moved it along with its
    // caption.
    EXPECT_EQ(List().Variable(0)->name, "a") << "records move with their rows";
}

TEST_F(ParameterWindow, NewParameterShowsItsDefaultsAndABarFromBlueToRed) {
    // A new name in a formula adds its row with the defaults -10, +10, +1 and clBlue to clRed.
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    EXPECT_TRUE(variableForm->replace->isEnabled());
    EXPECT_EQ(variableForm->start->text(), "-10");
    EXPECT_EQ(variableForm->ende->text(), "+10");
    EXPECT_EQ(variableForm->step->text(), "+1");

    // The bar is sampled across the middle of the colour cell. The left edge is the pure
    // from-colour and the last pixel nearly the to-colour. Halfway each channel is about 127,
    // because Blend truncates both shares.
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
    // Applying the unchanged fields rewrites start and end as numbers ("+10" becomes "10"), while
    // the step keeps its typed text.
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Texts(RowOf("a")), (QStringList{"-10", "10", "+1", "clBlue", "clRed"}));

    // Start 5 and end 2 are stored swapped, with the smaller as sweepStart, and the fields then
    // show the swapped numbers.
    Apply("a", "5", "2", "0.25");
    EXPECT_EQ(Variable("a").sweepStart, 2);
    EXPECT_EQ(Variable("a").sweepEnd, 5);
    EXPECT_EQ(Variable("a").sweepStep, 0.25);
    EXPECT_EQ(variableForm->start->text(), "2");
    EXPECT_EQ(variableForm->ende->text(), "5");
    EXPECT_EQ(Texts(RowOf("a")).mid(0, 3), (QStringList{"2", "5", "0.25"}));

    // Start and end are written back through FormatNumber, which drops the trailing zero of 1.50.
    Apply("a", "1.50", "3", "0.50");
    EXPECT_EQ(Texts(RowOf("a")).mid(0, 3), (QStringList{"1.5", "3", "0.50"})) << "the step stays as typed";
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParameterWindow, BadInputFallsBackSilentlyAndKeepsWhatWasWritten) {
    EnterFormula("a*x");
    // The fields are read and written to the record one at a time. When one fails, the fields
    // before it stay changed, and the row's texts are not touched.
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
    // Two queued answers, one for each picker. The right button on the to-shape opens a picker
    // too.
    colorAnswers = {0x00FF00, RGBColor(64, 128, 64)};
    QTest::mouseClick(variableForm->colorShapeFrom, Qt::LeftButton);
    QTest::mouseClick(variableForm->colorShapeTo, Qt::RightButton);
    EXPECT_EQ(colorPickerOpenedWith, (std::vector<int32_t>{0x0000FF, 0x00FF00}))
        << "red at first, then the last pick";
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    // The colour texts come out either as a name or as a $-prefixed hex text, as these two show.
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
    // Zeroing the record shows that applying rewrites colorFrom from the shape even while useColor
    // is off.
    Variable("a").colorFrom = 0;
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Variable("a").colorFrom, 0x00FF00);
}

TEST_F(ParameterWindow, EnterInAFieldApplies) {
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    variableForm->start->setText("-3");
    // Return in the start field applies without the button.
    QTest::keyClick(variableForm->start, Qt::Key_Return);
    EXPECT_EQ(Variable("a").sweepStart, -3);
}

TEST_F(ParameterWindow, NewRowsDoNotTouchTheFieldsBeingEdited) {
    EnterFormula("m*x");
    List().selectRow(RowOf("m"));
    variableForm->start->setText("7");
    // a sorts before m, so m's row moves from 0 to 1. The field keeps 7, and the selection follows
    // the moved row.
    EnterFormula("a*x");
    EXPECT_EQ(variableForm->start->text(), "7");
    EXPECT_EQ(List().Caption(List().SelectedRow()), "m") << "the selection moves with its row";
}

TEST_F(ParameterWindow, ResizingKeepsTheListFivePixelsFromTheEdgeAndTheStartField) {
    variableForm->resize(400, 350);
    ProcessEvents();
    EXPECT_EQ(List().geometry().right() + 1, 400 - 5);
    EXPECT_EQ(List().geometry().bottom() + 1, variableForm->start->y() - 5);
    // 350 - 324 + 314 is 340, so the button's bottom stays 10 pixels above the window's bottom
    // edge.
    EXPECT_EQ(variableForm->replace->geometry().bottom(), 350 - 324 + 314)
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
    // The existing note gives why the plot is kept small: 60 by 40 makes each of the many repaints
    // cheap.
    ResizePlot(60, 40); // each apply repaints the plot
    EnterFormula("a*x");
    const QString end = "3000000000.0"; // above every start read, so that start and end stay
    // For a start of -10 this step gives a family of four values, -10 up to 2999999990, so
    // plotting stays cheap.
    const QString bigStep = "1000000000";
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Each case starts again from -10. A refused text then shows as the start staying -10, not
        // as a leftover of the case before.
        Apply("a", "-10", end, bigStep);
        Apply("a", c.typed, end, bigStep);
        EXPECT_EQ(Variable("a").sweepStart, c.read.value_or(-10));
        EXPECT_EQ(Texts(RowOf("a"))[0], c.read ? QString::fromStdString(FormatNumber(*c.read)) : "-10");

        // The step is tried on the plain range -10 to 10. A step read as 0, as from "0x10" or
        // "1e-999", is stored as 0 and its text kept.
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
    // huge is 1 followed by 308 zeros, i.e. 1e308, and tiny is 1e-300. Both are typed out digit by
    // digit, so the reader must take long texts.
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
    // 1e-5 is shown in a form that this click reads once more, and it must come back as exactly
    // 1e-5. The failure message prints that text.
    QTest::mouseClick(variableForm->replace, Qt::LeftButton);
    EXPECT_EQ(Variable("a").sweepStart, 1e-5) << Texts(RowOf("a"))[0].toStdString();
    // The error display runs as queued work, so events are processed before checking that no
    // message box came.
    ProcessEvents();
    EXPECT_TRUE(messages.empty());
}

TEST_F(ParameterWindow, ThousandsOfNewParametersAreAddedInOrder) {
    // As the engine registers the names of a long formula, in the order in which they occur.
    std::vector<std::string> names;
    for (int i = 0; i < 3000; ++i)
        names.push_back("p" + std::to_string(i));
    // A fixed seed keeps the shuffle, and so any failure, reproducible.
    std::shuffle(names.begin(), names.end(), std::mt19937(7));
    TKorvex& engine = inputForm->engine;
    for (const std::string& name : names)
        engine.FreeTerm(engine.NewVariableTerm(name));

    ASSERT_EQ(List().rowCount(), 3001);
    // For names of p and digits, byte order agrees with the list's German collation. x sorts after
    // all of them and matches the x row at the end.
    std::sort(names.begin(), names.end());
    names.push_back("x");
    for (int row = 0; row < List().rowCount(); ++row) {
        ASSERT_EQ(List().Caption(row).toStdString(), names[row]) << "row " << row;
        const tvariable* variable = List().Variable(row);
        // The x row has no record, so a null record stands for x.
        ASSERT_EQ(variable ? variable->name : "x", names[row]) << "records move with their rows";
    }
}

namespace {

/// The slider's positions worked out apart from TSliderSteps, in long double: start + p · step up to
/// the end, at most kMostSliderPositions of them.
struct TExpectedSteps {
    long double start, end, step;
    long long last;
};

TExpectedSteps ExpectedSteps(double start, double end, double step) {
    // Start and end are put in order, and a step of 0 is taken as 1, as TSliderSteps does. Long
    // double gives the check more precision than the doubles under test.
    TExpectedSteps expected{std::min(start, end), std::max(start, end), step == 0 ? 1.0L : std::fabs(step),
                            0};
    // 0 to 1 by 0.3 gives floor(3.33) = 3 positions past 0. The 1e-9 keeps a quotient that lands a
    // hair below a whole number from losing its last position.
    const long double count = std::floor((expected.end - expected.start) / expected.step + 1e-9L);
    expected.last = count > kMostSliderPositions ? kMostSliderPositions : static_cast<long long>(count);
    // A capped range is walked in kMostSliderPositions equal steps of its whole width.
    if (count > kMostSliderPositions) expected.step = (expected.end - expected.start) / kMostSliderPositions;
    return expected;
}

tvariable Ranged(double start, double end, double step) {
    // Only the three sweep fields are set, and the TSliderSteps constructor reads nothing else.
    tvariable parameter;
    parameter.sweepStart = start;
    parameter.sweepEnd = end;
    parameter.sweepStep = step;
    return parameter;
}

/// The animation walked step by step: back and forth turns at either end, a loop goes on from the start.
int WalkedPosition(int first, int last, long long steps, bool loop) {
    int position = first;
    int direction = 1;
    // A last of 0 leaves a single position, so no step moves.
    for (long long i = 0; i < steps && last > 0; ++i) {
        if (loop) {
            position = position == last ? 0 : position + 1;
            continue;
        }
        // The direction flips before a step would leave 0..last. With first 2 and last 3, three
        // steps give 3, then after the turn 2 and 1.
        if (position + direction < 0 || position + direction > last) direction = -direction;
        position += direction;
    }
    return position;
}

} // namespace

TEST(SliderSteps, PositionsWalkTheRangeByItsStepAgainstAnIndependentCount) {
    struct TCase {
        double start, end, step;
        int last;
        double lastValue;
    };
    // {0, 1, 0.3} ends at 0.9, since 1 is no multiple of the step. {3, -3, 0} is swapped and its
    // step taken as 1, giving 6 positions. A negative step counts by its size. The last two cases
    // are capped at kMostSliderPositions yet still end exactly at their end.
    const TCase cases[] = {
        {-10, 10, 1, 20, 10},
        {0.5, 5.5, 0.005, 1000, 5.5},
        {1, 3, 0.1, 20, 3},
        {0, 1, 0.3, 3, 0.9},
        {2, 2, 1, 0, 2},
        {3, -3, 0, 6, 3},
        {0, 1, -0.25, 4, 1},
        {-1e308, 1e308, 1, kMostSliderPositions, 1e308},
        {0, 1, 1e-300, kMostSliderPositions, 1},
    };
    for (const TCase& c : cases) {
        const TSliderSteps steps(Ranged(c.start, c.end, c.step));
        EXPECT_EQ(steps.Last(), c.last) << c.start << " " << c.end << " " << c.step;
        EXPECT_EQ(steps.Value(steps.Last()), c.lastValue) << c.start << " " << c.end << " " << c.step;
    }
    // 0.1 · 3 is 0.30000000000000004 in doubles; the slider shows the number its text says.
    EXPECT_EQ(TSliderSteps(Ranged(0, 1, 0.1)).Value(3), 0.3);

    std::mt19937 random(21);
    std::uniform_real_distribution<double> place(-1000, 1000);
    for (int i = 0; i < 3000; ++i) {
        const double start = place(random);
        // Starts lie in -1000 to 1000. Widths run from about 0.0067 to 8100 and steps from about
        // 6e-6 to 1100, drawn on a log scale so that every order of magnitude is met.
        const double end = start + std::exp(std::uniform_real_distribution<double>(-5, 9)(random));
        const double step = std::exp(std::uniform_real_distribution<double>(-12, 7)(random));
        const TSliderSteps steps(Ranged(start, end, step));
        const TExpectedSteps expected = ExpectedSteps(start, end, step);
        // Last may differ by one from the independent count where a quotient sits near a whole
        // number, since the two use different tolerances.
        ASSERT_NEAR(steps.Last(), expected.last, 1) << start << " " << end << " " << step;
        double before = -std::numeric_limits<double>::infinity();
        // The set drops duplicate positions for a small Last. Positions outside 0..Last, such as 1
        // and -1 when Last is 0, are skipped.
        for (int position : std::set<int>{0, 1, steps.Last() / 2, steps.Last() - 1, steps.Last()}) {
            if (position < 0 || position > steps.Last()) continue;
            const double value = steps.Value(position);
            // The expected value is start + position · step in long double, held at the end as
            // Value holds it.
            const long double exact = std::min(expected.start + position * expected.step, expected.end);
            ASSERT_NEAR(value, exact, 1e-12L * std::max(1.0L, std::fabs(exact)))
                << start << " " << end << " " << step;
            ASSERT_GE(value, before);
            ASSERT_TRUE(value >= start && value <= end);
            // Position must give back the position whose Value this was.
            ASSERT_EQ(steps.Position(value), position) << start << " " << end << " " << step;
            before = value;
        }
        EXPECT_EQ(steps.Clamped(end + 1), end);
        EXPECT_EQ(steps.Clamped(start - 1), start);
    }
}

TEST(SliderSteps, TheAnimationGoesBackAndForthOrLoopsLikeAWalkStepByStep) {
    std::mt19937 random(22);
    for (int i = 0; i < 3000; ++i) {
        // Walks over up to 41 positions and 200 steps, half of them looped and half back and
        // forth. A last of 0 is included.
        const int last = std::uniform_int_distribution<int>(0, 40)(random);
        const int first = std::uniform_int_distribution<int>(0, last)(random);
        const long long steps = std::uniform_int_distribution<long long>(0, 200)(random);
        const bool loop = i % 2 == 0;
        ASSERT_EQ(AnimatedPosition(first, last, steps, loop), WalkedPosition(first, last, steps, loop))
            << first << " " << last << " " << steps << " " << loop;
    }
    // An hour at a thousand steps per second on the largest slider.
    const long long hour = 3'600'000;
    // Looped, 3600000 steps go round 1000001 positions: 3600000 mod 1000001 = 599997.
    EXPECT_EQ(AnimatedPosition(0, kMostSliderPositions, hour, true), hour % (kMostSliderPositions + 1));
    // Back and forth, a round trip is 2000000 steps. 3600000 mod 2000000 = 1600000 is past the
    // end, so the walk is on its way back, at 2000000 - 1600000 = 400000.
    EXPECT_EQ(AnimatedPosition(0, kMostSliderPositions, hour, false),
              2 * kMostSliderPositions - hour % (2 * kMostSliderPositions));
}

TEST_F(ParameterWindow, ASliderDrawsOneValueWhileTheOtherParametersSweep) {
    EnterFormula("b*sin(a*x)");
    Apply("a", "1", "3", "0.5");
    Apply("b", "1", "3", "1");
    TVirtualRenderer& renderer = *renderOutputForm->renderer;
    const TTerm* family = Entry(0).formula;
    // a takes 1, 1.5, …, 3 (five values) and b takes 1, 2, 3 (three), so 5 · 3 = 15 curves.
    EXPECT_EQ(renderer.CurveCount(family), 15);

    List().selectRow(RowOf("a"));
    EXPECT_FALSE(variableForm->slider->isEnabled());
    QTest::mouseClick(variableForm->sliderMode, Qt::LeftButton);
    EXPECT_TRUE(Variable("a").onSlider);
    EXPECT_TRUE(variableForm->slider->isEnabled());
    // On the slider a has one value, so only b's three curves remain.
    EXPECT_EQ(renderer.CurveCount(family), 3);
    // The value was outside the range and comes to its start.
    EXPECT_EQ(Variable("a").sliderValue, 1);
    // (3 - 1) / 0.5 = 4 steps, so the slider runs from 0 to 4.
    EXPECT_EQ(variableForm->slider->maximum(), 4);

    // Arrow keys go by a step, Page Up by a tenth of the range (at least a step), End to the end.
    QTest::keyClick(variableForm->slider, Qt::Key_Right);
    EXPECT_EQ(Variable("a").sliderValue, 1.5);
    EXPECT_EQ(variableForm->sliderValue->text(), "1.5");
    // A tenth of the range is 0.2, less than the step 0.5, so Page Up moves one step, to 2.
    QTest::keyClick(variableForm->slider, Qt::Key_PageUp);
    EXPECT_EQ(Variable("a").sliderValue, 2);
    QTest::keyClick(variableForm->slider, Qt::Key_End);
    EXPECT_EQ(Variable("a").sliderValue, 3);

    // The picture shows the members of b at a = 3 only: the image equals the one of the range 3 to 3.
    const QImage onSlider = PlotImage();
    // Range mode comes back first, so the range 3 to 3 is drawn as a sweep.
    QTest::mouseClick(variableForm->rangeMode, Qt::LeftButton);
    Apply("a", "3", "3", "1");
    EXPECT_EQ(PlotImage(), onSlider);
}

TEST_F(ParameterWindow, ATypedValueIsHeldWithinTheRangeAndABadOneBringsTheValueBack) {
    EnterFormula("a*x");
    Apply("a", "-2", "2", "0.5");
    QTest::mouseClick(variableForm->sliderMode, Qt::LeftButton);
    struct TCase {
        const char* typed;
        double value;
        const char* shown;
        int position;
    };
    // The range -2 to 2 by 0.5 has positions 0 to 8. 1.2 lies 6.4 steps in, so its nearest is 6.
    // 0.75 lies 5.5 steps in, and nearbyint rounds that tie to even, 6. 7 and -1E308 are held at
    // the ends. "abc" is refused, and the field shows the value still held, -2.
    const TCase cases[] = {
        {"1.2", 1.2, "1.2", 6}, {"7", 2, "2", 8},          {"-1E308", -2, "-2", 0},
        {"abc", -2, "-2", 0},   {"0.75", 0.75, "0.75", 6},
    };
    for (const TCase& c : cases) {
        variableForm->sliderValue->setText(c.typed);
        QTest::keyClick(variableForm->sliderValue, Qt::Key_Return);
        EXPECT_EQ(Variable("a").sliderValue, c.value) << c.typed;
        EXPECT_EQ(variableForm->sliderValue->text(), c.shown) << c.typed;
        EXPECT_EQ(variableForm->slider->value(), c.position) << c.typed;
    }
    // Enter beside the slider took the value only: the range was not applied again, nothing to undo.
    EXPECT_EQ(inputForm->undoStack->undoText(), "Parameter a ändern");
    inputForm->undoStack->undo();
    EXPECT_FALSE(Variable("a").onSlider);
    // The range narrowed holds the value within it.
    inputForm->undoStack->redo();
    // Narrowing the range to -1 to 0.5 leaves 0.75 outside, so the value is held at the new end,
    // 0.5.
    Apply("a", "-1", "0.5", "0.5");
    EXPECT_EQ(Variable("a").sliderValue, 0.5);
    EXPECT_EQ(variableForm->sliderValue->text(), "0.5");
}

TEST_F(ParameterWindow, SwitchingToTheSliderIsUndoneAndRedoneMovingItIsNot) {
    EnterFormula("a*x");
    List().selectRow(RowOf("a"));
    // The count before the switch: the switch must add exactly one step and the slider moves none.
    const int steps = inputForm->undoStack->count();
    QTest::mouseClick(variableForm->sliderMode, Qt::LeftButton);
    ASSERT_EQ(inputForm->undoStack->count(), steps + 1);
    QTest::keyClick(variableForm->slider, Qt::Key_Right);
    QTest::keyClick(variableForm->slider, Qt::Key_Right);
    EXPECT_EQ(inputForm->undoStack->count(), steps + 1);
    // Two steps of 1 give 2, so switching kept the value of 0 that already lay inside -10..10.
    EXPECT_EQ(Variable("a").sliderValue, 2);

    inputForm->undoStack->undo();
    EXPECT_FALSE(Variable("a").onSlider);
    EXPECT_TRUE(variableForm->rangeMode->isChecked());
    EXPECT_FALSE(variableForm->slider->isEnabled());
    inputForm->undoStack->redo();
    EXPECT_TRUE(Variable("a").onSlider);
    EXPECT_TRUE(variableForm->sliderMode->isChecked());
    EXPECT_EQ(Variable("a").sliderValue, 2) << "undoing kept the slider's place";

    // The animation runs on the slider; undoing the switch ends it where it stands.
    QTest::mouseClick(variableForm->play, Qt::LeftButton);
    EXPECT_TRUE(variableForm->Animating());
    EXPECT_EQ(variableForm->play->text(), "Anhalten");
    inputForm->undoStack->undo();
    EXPECT_FALSE(variableForm->Animating());
    EXPECT_EQ(variableForm->play->text(), "Abspielen");
}
