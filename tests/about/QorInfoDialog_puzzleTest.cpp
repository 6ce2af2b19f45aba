/*
 * Tests the letter puzzle in the about window. A double-click on the picture shows the hidden
 * words with blanked letters as dashes, while letters that no caption could supply stay visible. A
 * letter is placed in two steps: a press on a label stores its x in pressX, and then a drop of
 * that label's letter data on the puzzle fills a position only when the letter under the stored
 * press matches it. Once solved, the words become a blue, bold, underlined link that starts the
 * game, and the window's other links stop opening anything.
 */
#include "aboutTestHelpers.h"
#include "shellOpen.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

class Puzzle : public testing::Test {
  protected:
    void SetUp() override {
        // Swaps the global shellOpen hook so that link clicks are recorded in opened instead of
        // being handed to the desktop; TearDown puts the old hook back.
        shellOpen = [this](const QUrl& address) { opened.append(address.toString()); };
    }
    void TearDown() override { shellOpen = savedShellOpen; }

    // Each double-click reopens the puzzle and works out again, from the current captions, which
    // letters are hidden.
    void OpenPuzzle() { QTest::mouseDClick(window.Image1, Qt::LeftButton, {}, QPoint(50, 30)); }
    QString PuzzleText() const { return window._eeAccess1->text(); }

    // Member initialisers run before SetUp, so this holds the hook as it was before the test
    // replaced it.
    std::function<void(const QUrl&)> savedShellOpen = shellOpen;
    QStringList opened;
    TQorAboutDialogfrm window;
};

TEST_F(Puzzle, DoubleClickOnThePictureHidesEveryLetterThatTheCaptionsOffer) {
    OpenPuzzle();
    EXPECT_TRUE(window._eeAccess1->isVisibleTo(&window));
    EXPECT_EQ(PuzzleText(), QStringLiteral("E----- --G")) << "the default captions hold every letter";
}

TEST_F(Puzzle, LettersThatNoCaptionOffersShowAndADoubleClickAgainHidesThem) {
    // With every caption emptied and only "area" on Label2, letters that "area" cannot supply,
    // such as S, T and G, appear in the puzzle.
    for (QLabel* label : window.Labels())
        label->setText(QString());
    window.Label2->setText(QStringLiteral("area"));
    OpenPuzzle();
    EXPECT_EQ(PuzzleText(), QStringLiteral("E-ST-- -GG"));

    // The second double-click also reads the puzzle's own caption, which now shows S, T and G, so
    // those letters count as offered and are hidden again.
    OpenPuzzle();
    EXPECT_EQ(PuzzleText(), QStringLiteral("E----- --G")) << "the puzzle's own caption counts too";
}

TEST_F(Puzzle, PressOnALabelRemembersItsX) {
    OpenPuzzle();
    // The press x is stored in pressX; a later drop uses it to find which letter of the pressed
    // label lay under the press.
    QTest::mousePress(window.Label2, Qt::LeftButton, {}, QPoint(37, 5));
    EXPECT_EQ(window.pressX, 37);
    QTest::mouseRelease(window.Label2, Qt::LeftButton, {}, QPoint(37, 5));
}

struct DropCase {
    const char* name;
    int letterIndex; ///< of "programmed by Velmor Quistrand", from 1
    int pressOffset; ///< from that letter's right edge
    int target;      ///< puzzle position, from 1
    const char* expected;
};

// Makes failure output show the case name instead of the struct's raw bytes.
void PrintTo(const DropCase& row, std::ostream* out) {
    *out << row.name;
}

class PuzzleDrop : public Puzzle, public testing::WithParamInterface<DropCase> {};

// The press lands at the chosen letter's right edge plus pressOffset. The cases show that a press
// counts for that letter from 9 pixels left to 9 pixels right of its right edge, but not at 10. A
// lower-case 'a' fills an 'A', an 'r' fits only position 6, and position 11 is past the end.
TEST_P(PuzzleDrop, FillsThePositionOnlyWithTheMatchingLetterUnderThePress) {
    const DropCase& row = GetParam();
    OpenPuzzle();
    DragLetter(window, window.Label2, RightEdgeOf(window.Label2, row.letterIndex) + row.pressOffset,
               row.target);
    EXPECT_EQ(PuzzleText(), QString::fromLatin1(row.expected));
    // One letter never solves the puzzle, so it must not take the blue colour of a solved link.
    EXPECT_NE(window._eeAccess1->palette().color(QPalette::WindowText), QColor(Qt::blue)) << "not solved";
}

// Letter 6 of "programmed by ..." is the first 'a', letter 2 an 'r'.
INSTANTIATE_TEST_SUITE_P(Cases, PuzzleDrop,
                         testing::Values(DropCase{"lowerCaseLetterFits", 6, -1, 2, "EA---- --G"},
                                         DropCase{"pressNineRightOfTheLetter", 6, 9, 2, "EA---- --G"},
                                         DropCase{"pressNineLeftOfTheLetterEdge", 6, -9, 2, "EA---- --G"},
                                         DropCase{"pressTenRightOfTheLetter", 6, 10, 2, "E----- --G"},
                                         DropCase{"pressTenLeftOfTheLetterEdge", 6, -10, 2, "E----- --G"},
                                         DropCase{"letterDoesNotMatchThePosition", 2, -1, 2, "E----- --G"},
                                         DropCase{"rOnItsPosition", 2, -1, 6, "E----R --G"},
                                         DropCase{"beyondTheLastPosition", 6, -1, 11, "E----- --G"}),
                         [](const testing::TestParamInfo<DropCase>& row) {
                             return std::string(row.param.name);
                         });

TEST_F(Puzzle, AcceptsOnlyLettersFromTheWindowsLabels) {
    OpenPuzzle();
    // Only letter data naming a label is accepted; plain text and the name of a button are refused
    // at drag-enter.
    EXPECT_TRUE(DragEnters(window, *LetterFrom(QStringLiteral("Label2")), 10));

    QMimeData plainText;
    plainText.setText(QStringLiteral("A"));
    EXPECT_FALSE(DragEnters(window, plainText, 10));
    EXPECT_FALSE(DragEnters(window, *LetterFrom(QStringLiteral("Button1")), 10));

    // A valid press on the first 'a' of Label2 is set up first, so the drops below can fail only
    // because of their data.
    QTest::mousePress(window.Label2, Qt::LeftButton, {}, QPoint(RightEdgeOf(window.Label2, 6) - 1, 5));
    // DragOntoPuzzle sends a drop only after an accepted enter, so neither of these drops arrives
    // and the text stays unchanged.
    DropOnPuzzle(window, plainText, DropXFor(window, 2));
    DropOnPuzzle(window, *LetterFrom(QStringLiteral("Button1")), DropXFor(window, 2));
    EXPECT_EQ(PuzzleText(), QStringLiteral("E----- --G"));
}

TEST_F(Puzzle, SolvedWordsBecomeALinkThatStartsTheGame) {
    OpenPuzzle();
    QTest::mouseClick(window._eeAccess1, Qt::LeftButton);
    // Clicking the words before they are solved does nothing.
    EXPECT_FALSE(window.gameMode) << "an unsolved puzzle does not start the game";

    SolvePuzzle(window);
    EXPECT_EQ(PuzzleText(), QStringLiteral("EASTER EGG"));
    EXPECT_EQ(window._eeAccess1->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(window._eeAccess1->font().bold());
    EXPECT_TRUE(window._eeAccess1->font().underline());
    EXPECT_EQ(window._eeAccess1->cursor().shape(), Qt::PointingHandCursor);

    QTest::mouseClick(window._eeAccess1, Qt::LeftButton);
    EXPECT_TRUE(window.gameMode);
}

TEST_F(Puzzle, LinksNoLongerOpenOrChangeColour) {
    OpenPuzzle();
    // A hover followed by a click on mailLink must leave its colour blue and call no shellOpen, so
    // opened stays empty.
    QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), window.mailLink->mapToGlobal(QPointF(3, 3)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(window.mailLink, &move);
    QTest::mouseClick(window.mailLink, Qt::LeftButton);
    EXPECT_EQ(window.mailLink->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_TRUE(opened.isEmpty());
}

} // namespace
