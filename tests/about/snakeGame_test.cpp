/*
 * Checks the snake game inside the about dialog. The fixture reaches the game the way a user does,
 * with a fixed random seed. It then stops the step timer and drives each step by calling the timer
 * handler directly, so the board, snake, direction and score can be checked after an exact number
 * of steps. The board is indexed as board[x][y]. Parameterised suites cover turns and crashes. The
 * painting tests compare cells of a grabbed window image with tiles cut from the dialog's tile
 * strip.
 */
#include "aboutTestHelpers.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <vector>

namespace {

using Game = TQorAboutDialogfrm;

/// Opens the game the way a user does: double-click on the picture, solve the puzzle, click the solved words.
void startGame(TQorAboutDialogfrm& window) {
    QTest::mouseDClick(window.Image1, Qt::LeftButton, {}, QPoint(50, 30));
    solvePuzzle(window);
    QTest::mouseClick(window._eeAccess1, Qt::LeftButton);
}

// Scans every cell, column by column, and returns the coordinates of those equal to value as
// QPoint(x, y); the result is empty when no cell matches.
std::vector<QPoint> cellsHolding(const TQorAboutDialogfrm& window, int value) {
    std::vector<QPoint> cells;
    for (int x = 0; x < Game::boardColumns; ++x)
        for (int y = 0; y < Game::boardRows; ++y)
            if (window.board[x][y] == value) cells.emplace_back(x, y);
    return cells;
}

// Compares the cell with every entry of window.snake, so the tail mark at the front counts as well
// as the body and head.
bool underSnake(const TQorAboutDialogfrm& window, QPoint cell) {
    for (const TSnakeSegment& segment : window.snake)
        if (segment.x == cell.x() && segment.y == cell.y()) return true;
    return false;
}

// QRect's right() and bottom() are inclusive, so both loops cover the whole area; QRect(150, y,
// 80, 16) covers x from 150 to 229. Only pixels exactly equal to Qt::red count, so antialiased
// edges of red text do not.
int pureRedPixels(const QImage& picture, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixelColor(x, y) == QColor(Qt::red);
    return count;
}

class SnakeGame : public testing::Test {
  protected:
    void SetUp() override {
        // Must be set before startGame, because the first egg is already on the board once the
        // game has started.
        window.randomSeed = [] { return 20240501u; };
        window.show();
        startGame(window);
        ASSERT_TRUE(window.gameMode);
        // Stored before the timer is stopped so that TimerTakesTheSteps can still see that
        // starting the game started the timer.
        timerWasActive = window.ee1Timer.isActive();
        window.ee1Timer.stop(); // the tests take the steps themselves
    }

    // With no eggs on the board, steps never grow the snake, so the expected positions stay
    // simple; tests that need an egg place one themselves.
    void removeEggs() {
        for (QPoint cell : cellsHolding(window, Game::cellEgg))
            window.board[cell.x()][cell.y()] = Game::cellEmpty;
    }
    // Each call is exactly one tick of the game, with no waiting on the timer.
    void step(int count = 1) {
        for (int i = 0; i < count; ++i)
            window.ee1TimerTimer();
    }
    QImage screen() { return window.grab().toImage(); }

    TQorAboutDialogfrm window;
    bool timerWasActive = false;
};

TEST_F(SnakeGame, StartsWithWallsASnakeAndOneEggAndHidesTheControls) {
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(child->isHidden()) << child->objectName().toStdString();
    for (int x = 0; x < Game::boardColumns; ++x)
        for (int y = 0; y < Game::boardRows; ++y) {
            const bool border = x == 0 || y == 0 || x == Game::boardColumns - 1 || y == Game::boardRows - 1;
            if (border)
                EXPECT_EQ(window.board[x][y], Game::cellWall) << x << "," << y;
            else
                EXPECT_NE(window.board[x][y], Game::cellWall) << x << "," << y;
        }
    // The snake is stored tail first: the front entry {2,7,-1} is the tail mark and the back entry
    // {7,7,5} is the head. The third field is the tile, and the start score of 5 goes with these
    // six entries.
    const std::vector<TSnakeSegment> snake = {{2, 7, -1}, {3, 7, 5}, {4, 7, 5},
                                              {5, 7, 5},  {6, 7, 5}, {7, 7, 5}};
    EXPECT_EQ(window.snake, snake);
    EXPECT_EQ(window.direction, Game::directionRight);
    EXPECT_EQ(window.ticks, 0);
    EXPECT_FALSE(window.gameOver);

    const std::vector<QPoint> eggs = cellsHolding(window, Game::cellEgg);
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_FALSE(underSnake(window, eggs[0]));
    EXPECT_EQ(window.scoreText(), QStringLiteral("Punkte: 5"));
}

TEST_F(SnakeGame, TimerTakesTheSteps) {
    EXPECT_TRUE(timerWasActive);
    EXPECT_EQ(window.ee1Timer.interval(), 150);
    window.ee1Timer.start();
    // Restarts the timer stopped in SetUp and waits at most 5000 ms for two ticks of 150 ms.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.ticks >= 2; }, 5000));
}

// After one step every entry moves one column right. The tail mark is now at (3,7), which is empty
// on the board, and the old head cell (7,7) is still snake.
TEST_F(SnakeGame, StepMovesEverySegmentAndFreesTheCellThatTheTailLeft) {
    removeEggs();
    step();
    const std::vector<TSnakeSegment> snake = {{3, 7, -1}, {4, 7, 5}, {5, 7, 5},
                                              {6, 7, 5},  {7, 7, 5}, {8, 7, 5}};
    EXPECT_EQ(window.snake, snake);
    EXPECT_EQ(window.board[3][7], Game::cellEmpty);
    EXPECT_EQ(window.board[7][7], Game::cellSnake);
    EXPECT_EQ(window.ticks, 1);
}

// keysBeforeEachStep holds one list of keys per step. head, direction and nextDirection are
// checked after the last step. In the cases, 0 moves right, 1 down, 2 left and 3 up, as the
// expected heads show.
struct TurnCase {
    const char* name;
    std::vector<std::vector<Qt::Key>> keysBeforeEachStep;
    QPoint head;
    int direction;
    int nextDirection;
};

// Lets gtest print a failing parameter by its name instead of its bytes.
void PrintTo(const TurnCase& row, std::ostream* out) {
    *out << row.name;
}

class SnakeTurn : public SnakeGame, public testing::WithParamInterface<TurnCase> {};

TEST_P(SnakeTurn, TurnsOnTheNextStepAndIgnoresReversals) {
    removeEggs();
    for (const std::vector<Qt::Key>& keys : GetParam().keysBeforeEachStep) {
        const int before = window.direction;
        for (Qt::Key key : keys)
            QTest::keyClick(&window, key);
        // A key only sets nextDirection; direction changes inside the step.
        EXPECT_EQ(window.direction, before) << "a key alone does not turn";
        step();
    }
    EXPECT_EQ(window.snake.back().x, GetParam().head.x());
    EXPECT_EQ(window.snake.back().y, GetParam().head.y());
    EXPECT_EQ(window.direction, GetParam().direction);
    EXPECT_EQ(window.nextDirection, GetParam().nextDirection);
    EXPECT_FALSE(window.gameOver);
}

// Example "upWhileMovingDownIgnored": Down, then a step, puts the head at (7,8); Up, then a step,
// is a reversal, so the head goes on to (7,9) with direction 1 while nextDirection keeps 3. In
// "lastKeyBeforeTheStepCounts", Up overrides Down before the single step, so the head reaches
// (7,6).
INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeTurn,
    testing::Values(TurnCase{"straightOn", {{}}, {8, 7}, 0, 0}, //
                    TurnCase{"down", {{Qt::Key_Down}}, {7, 8}, 1, 1},
                    TurnCase{"rightThenUp", {{}, {Qt::Key_Up}}, {8, 6}, 3, 3},
                    TurnCase{"leftWhileMovingRightStaysPending", {{Qt::Key_Left}, {}}, {9, 7}, 0, 2},
                    TurnCase{"upWhileMovingDownIgnored", {{Qt::Key_Down}, {Qt::Key_Up}}, {7, 9}, 1, 3},
                    TurnCase{"lastKeyBeforeTheStepCounts", {{Qt::Key_Down, Qt::Key_Up}}, {7, 6}, 3, 3},
                    TurnCase{"turnAfterIgnoredReversal", {{Qt::Key_Left}, {Qt::Key_Down}}, {8, 8}, 1, 1},
                    TurnCase{"otherKeysDoNothing", {{Qt::Key_Space, Qt::Key_A}}, {8, 7}, 0, 0}),
    [](const testing::TestParamInfo<TurnCase>& info) { return std::string(info.param.name); });

TEST_F(SnakeGame, EatingAnEggGrowsTheSnakeWhileTheTailStaysAndPlacesANewEgg) {
    removeEggs();
    // Places the egg directly in front of the head, which is at (7,7) and moving right.
    window.board[8][7] = Game::cellEgg;
    step();

    ASSERT_EQ(window.snake.size(), 7u);
    EXPECT_EQ(window.snake[0], (TSnakeSegment{3, 7, -1}));
    // Both the tail mark and the last body segment sit at (3,7). The mark moved but the tail did
    // not, which is how the snake gains its seventh entry. The score goes from 5 to 6.
    EXPECT_EQ(window.snake[1], (TSnakeSegment{3, 7, 5})) << "the tail stays in place for one step";
    EXPECT_EQ(window.snake.back(), (TSnakeSegment{8, 7, tileEgg}));
    EXPECT_EQ(window.scoreText(), QStringLiteral("Punkte: 6"));

    std::vector<QPoint> newEggs = cellsHolding(window, Game::cellEgg);
    // Drops the eaten egg's cell, in case it is reported, so that only a newly placed egg is
    // counted.
    std::erase(newEggs, QPoint(8, 7));
    ASSERT_EQ(newEggs.size(), 1u);
    EXPECT_FALSE(underSnake(window, newEggs[0]));

    // The swallowed egg travels toward the tail as tiles 1 to 4, then the segment is plain body again.
    removeEggs();
    for (int stage = 1; stage <= 4; ++stage) {
        step();
        // With seven entries, stage 1 is index 5, the segment just behind the head; each step
        // moves the swallowed egg one index toward the tail.
        EXPECT_EQ(window.snake[window.snake.size() - 1 - stage].tile, stage) << "stage " << stage;
    }
    // Index 0 is the tail mark and has its own tile, so the loop starts at 1.
    step();
    for (std::size_t i = 1; i < window.snake.size(); ++i)
        EXPECT_EQ(window.snake[i].tile, tileBody) << "segment " << i;
}

struct CrashCase {
    const char* name;
    std::vector<Qt::Key> keyBeforeStep; ///< Qt::Key_unknown for no key
};

void PrintTo(const CrashCase& row, std::ostream* out) {
    *out << row.name;
}

class SnakeCrash : public SnakeGame, public testing::WithParamInterface<CrashCase> {};

TEST_P(SnakeCrash, EndsTheGameAtTheCrashAndNoLater) {
    removeEggs();
    const std::vector<Qt::Key>& keys = GetParam().keyBeforeStep;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        // Checking before each step proves that the crash comes on the last step and not earlier.
        EXPECT_FALSE(window.gameOver) << "before step " << i + 1;
        if (keys[i] != Qt::Key_unknown) QTest::keyClick(&window, keys[i]);
        step();
    }
    EXPECT_TRUE(window.gameOver);
    // The eggs were removed, so the score is still the start score.
    EXPECT_EQ(window.scoreText(), QStringLiteral("Punkte: 5"));

    const std::vector<TSnakeSegment> lastFrame = window.snake;
    const int ticks = window.ticks;
    step();
    EXPECT_EQ(window.snake, lastFrame) << "steps do nothing once the game is over";
    EXPECT_EQ(window.ticks, ticks);
}

// The head starts in column 7 moving right; after 30 steps it is in column 37, where the right
// wall stands, as GameOverShowsTitleAndScoreOverTheLastFrame shows.
const std::vector<Qt::Key> thirtyStepsRight(30, Qt::Key_unknown);

// Trace of "intoItselfRightAtTheStart": Down moves the head to (7,8), Left to (6,8) and Up to
// (6,7), which is still body after three steps, so the third step ends the game.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeCrash,
    testing::Values(CrashCase{"intoTheWall", thirtyStepsRight},
                    CrashCase{"intoItselfRightAtTheStart", {Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}},
                    CrashCase{"intoItselfLater",
                              {Qt::Key_unknown, Qt::Key_unknown, Qt::Key_unknown, Qt::Key_unknown,
                               Qt::Key_unknown, Qt::Key_Down, Qt::Key_Left, Qt::Key_Up}}),
    [](const testing::TestParamInfo<CrashCase>& info) { return std::string(info.param.name); });

TEST_F(SnakeGame, EscapeClosesTheWindowOnlyAfterTheGameIsOver) {
    // While the game runs, Escape neither closes the dialog nor leaves game mode.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.gameMode);

    // A wall directly ahead of the head makes the next step a crash.
    window.board[8][7] = Game::cellWall;
    step();
    ASSERT_TRUE(window.gameOver);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(SnakeGame, ScreenShowsBoardSnakeAndEgg) {
    removeEggs();
    window.board[20][3] = Game::cellEgg;
    window.FormPaint();
    const QImage shown = screen();
    // The grab has the dialog's full size, which the cell coordinates below depend on.
    ASSERT_EQ(shown.size(), QSize(380, 150));
    EXPECT_EQ(cellOf(shown, 0, 0), tileOf(window._ee1Images, tileWall));
    EXPECT_EQ(cellOf(shown, 37, 14), tileOf(window._ee1Images, tileWall));
    EXPECT_EQ(cellOf(shown, 20, 3), tileOf(window._ee1Images, tileEgg));
    EXPECT_EQ(cellOf(shown, 10, 10), blackCell());
    // The tail mark's cell (2,7) is part of the snake but is painted as background.
    EXPECT_EQ(cellOf(shown, 2, 7), blackCell()) << "the tail mark paints the background";
    for (int x = 3; x <= 6; ++x)
        EXPECT_EQ(cellOf(shown, x, 7), tileOf(window._ee1Images, tileBody)) << "column " << x;
    // The head tile is picked by adding the direction to tileHead.
    EXPECT_EQ(cellOf(shown, 7, 7), tileOf(window._ee1Images, tileHead + Game::directionRight));
}

TEST_F(SnakeGame, TongueShowsEveryFourthStepAndATurnWipesIt) {
    removeEggs();
    // After two steps the head is at (9,7), and the tongue is drawn in the cell ahead of it,
    // (10,7).
    step(2);
    QImage shown = screen();
    EXPECT_EQ(cellOf(shown, 9, 7), tileOf(window._ee1Images, tileHead + Game::directionRight));
    EXPECT_EQ(cellOf(shown, 10, 7), tileOf(window._ee1Images, tileTongue + Game::directionRight));

    QTest::keyClick(&window, Qt::Key_Down);
    step();
    shown = screen();
    // After the turn the old tongue cell is black again, the head is at (9,8) facing down, and the
    // old head cell is body.
    EXPECT_EQ(cellOf(shown, 10, 7), blackCell());
    EXPECT_EQ(cellOf(shown, 9, 8), tileOf(window._ee1Images, tileHead + Game::directionDown));
    EXPECT_EQ(cellOf(shown, 9, 7), tileOf(window._ee1Images, tileBody));
}

TEST_F(SnakeGame, GameOverShowsTitleAndScoreOverTheLastFrame) {
    removeEggs();
    step(30);
    ASSERT_TRUE(window.gameOver);
    const QImage shown = screen();

    QFont title(QStringLiteral("Times New Roman"), 48);
    const int titleHeight = QFontMetrics(title, &shown).height();
    // The title is centred vertically in the 150 pixel window, and the score line starts where the
    // title ends. For a title height of 74, titleTop is 38 and scoreTop is 112.
    const int titleTop = (150 - titleHeight) / 2;
    const int scoreTop = (150 + titleHeight) / 2;
    EXPECT_GT(pureRedPixels(shown, QRect(0, titleTop, 380, titleHeight)), 500) << "GAME OVER";
    EXPECT_GT(pureRedPixels(shown, QRect(150, scoreTop, 80, 16)), 20) << "the score line";
    EXPECT_EQ(cellOf(shown, 0, 0), tileOf(window._ee1Images, tileWall));
    // The crashing step still moved the head, so the last frame shows it at column 37.
    EXPECT_EQ(cellOf(shown, 37, 7), tileOf(window._ee1Images, tileHead + Game::directionRight))
        << "the head lies on the wall it ran into";
}

TEST_F(SnakeGame, EggsLandOnlyOnFreeCellsAndAFullBoardEndsTheGame) {
    removeEggs();
    // Fills the whole interior with snake, then frees only the tail mark's cell and (30,10).
    for (int x = 1; x < Game::boardColumns - 1; ++x)
        for (int y = 1; y < Game::boardRows - 1; ++y)
            window.board[x][y] = Game::cellSnake;
    const TSnakeSegment& tailMark = window.snake.front();
    window.board[tailMark.x][tailMark.y] = Game::cellEmpty;
    window.board[30][10] = Game::cellEmpty;

    // The only free cell apart from the tail mark is (30,10), so the egg must land there.
    window.PlaceEgg();
    EXPECT_EQ(window.board[30][10], Game::cellEgg);
    EXPECT_EQ(window.board[tailMark.x][tailMark.y], Game::cellEmpty) << "no egg under the tail mark";
    EXPECT_FALSE(window.gameOver);

    window.board[30][10] = Game::cellSnake;
    // Now only the tail mark's cell is free, and it may not take an egg, so PlaceEgg finds no
    // room.
    window.PlaceEgg();
    EXPECT_TRUE(window.gameOver) << "no room for an egg ends the game";
    EXPECT_EQ(window.board[tailMark.x][tailMark.y], Game::cellEmpty);
}

// Two windows, each with seed 7 and never shown, must place their first egg on the same cell.
TEST(SnakeGameSeed, SameSeedPlacesTheSameFirstEgg) {
    std::vector<QPoint> firstEggs;
    for (int run = 0; run < 2; ++run) {
        TQorAboutDialogfrm window;
        window.randomSeed = [] { return 7u; };
        startGame(window);
        window.ee1Timer.stop();
        const std::vector<QPoint> eggs = cellsHolding(window, Game::cellEgg);
        ASSERT_EQ(eggs.size(), 1u);
        firstEggs.push_back(eggs[0]);
    }
    EXPECT_EQ(firstEggs[0], firstEggs[1]);
}

} // namespace
