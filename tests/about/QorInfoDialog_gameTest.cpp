// The snake game in the about window: how it starts, the timer, the keys and what the window shows. The
// rules themselves are tested in snakeGameTest.cpp.

#include "aboutTestHelpers.h"

#include <QLabel>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

/// Opens the game the way a user does: double-click on the picture, solve the puzzle, click the solved words.
void StartGame(TQorAboutDialogfrm& window) {
    // Point (50, 30) lies inside Image1. The double-click opens the puzzle, SolvePuzzle fills it,
    // and the click on the solved words switches the window into game mode.
    QTest::mouseDClick(window.Image1, Qt::LeftButton, {}, QPoint(50, 30));
    SolvePuzzle(window);
    QTest::mouseClick(window._eeAccess1, Qt::LeftButton);
}

// Counts pixels exactly equal to Qt::red within area, edges included; blended anti-aliased edge
// pixels do not count.
int PureRedPixels(const QImage& picture, QRect area) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += picture.pixelColor(x, y) == QColor(Qt::red);
    return count;
}

class SnakeWindow : public testing::Test {
  protected:
    void SetUp() override {
        // A fixed seed puts the first egg on the same cell in every run.
        window.randomSeed = [] { return 20240501u; };
        window.show();
        StartGame(window);
        ASSERT_TRUE(window.gameMode);
        // Read before the timer is stopped, so TimerTakesTheSteps can still check that starting
        // the game started the timer.
        timerWasActive = window.ee1Timer.isActive();
        window.ee1Timer.stop(); // the tests take the steps themselves
    }

    // Turns every egg cell back into empty, so a step never eats an egg by chance and each move in
    // a test is predictable.
    void RemoveEggs() {
        for (auto& column : window.game.board)
            std::replace(column.begin(), column.end(), TCell::Egg, TCell::Empty);
    }
    // Calls the timer slot directly, which is the same path a tick takes, so each call is one game
    // step plus its painting.
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            window.ee1TimerTimer();
    }
    // grab renders the widget, so the image shows what was painted, not just the board data.
    QImage Screen() { return window.grab().toImage(); }
    QImage Tile(int tile) { return TileOf(window._ee1Images, tile); }

    TQorAboutDialogfrm window;
    bool timerWasActive = false;
};

TEST_F(SnakeWindow, StartsAGameAndHidesTheControls) {
    for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        EXPECT_TRUE(child->isHidden()) << child->objectName().toStdString();
    // Six segments give a score of 5; after growth, seven give 6, so the score runs one below the
    // segment count.
    EXPECT_EQ(window.game.snake.size(), 6u);
    EXPECT_FALSE(window.game.gameOver);
    EXPECT_EQ(window.ScoreText(), QStringLiteral("Punkte: 5"));
}

TEST_F(SnakeWindow, TimerTakesTheSteps) {
    EXPECT_TRUE(timerWasActive);
    // 150 ms per step, so the 5000 ms limit leaves room for two ticks many times over.
    EXPECT_EQ(window.ee1Timer.interval(), 150);
    window.ee1Timer.start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.game.ticks >= 2; }, 5000));
}

struct KeyCase {
    const char* name;
    std::vector<Qt::Key> keys;
    TDirection nextDirection;
};

// A key only asks for a turn; the step takes it (the rules are in snakeGameTest.cpp).
TEST_F(SnakeWindow, ArrowKeysAskForATurn) {
    // The cases run one after another on the same window without a step, so each starts with
    // whatever the previous case left pending; direction stays Right throughout because only a
    // step applies a turn.
    const KeyCase cases[] = {
        {"left", {Qt::Key_Left}, TDirection::Left},
        {"up", {Qt::Key_Up}, TDirection::Up},
        {"right", {Qt::Key_Down, Qt::Key_Right}, TDirection::Right},
        {"down", {Qt::Key_Down}, TDirection::Down},
        {"the last key counts", {Qt::Key_Down, Qt::Key_Up}, TDirection::Up},
        {"other keys do nothing", {Qt::Key_Down, Qt::Key_Space, Qt::Key_A}, TDirection::Down},
    };
    for (const KeyCase& c : cases) {
        for (Qt::Key key : c.keys)
            QTest::keyClick(&window, key);
        EXPECT_EQ(window.game.nextDirection, c.nextDirection) << c.name;
        EXPECT_EQ(window.game.direction, TDirection::Right) << c.name << ": a key alone does not turn";
    }
    RemoveEggs();
    // With eggs gone, a single step after Down moves the head from (7, 7) to (7, 8).
    QTest::keyClick(&window, Qt::Key_Down);
    Step();
    EXPECT_EQ(window.game.direction, TDirection::Down);
    EXPECT_EQ(window.game.snake.back(), (TSnakeSegment{7, 8, kTileBody}));
}

TEST_F(SnakeWindow, EscapeClosesTheWindowOnlyAfterTheGameIsOver) {
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.gameMode);

    // board is indexed [column][row], so the wall sits on (8, 7), directly ahead of the head at
    // (7, 7), and the next step crashes.
    window.game.board[8][7] = TCell::Wall;
    Step();
    ASSERT_TRUE(window.game.gameOver);
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
    // Escape after game over closes the dialog with Accepted.
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

TEST_F(SnakeWindow, ScreenShowsBoardSnakeAndEgg) {
    RemoveEggs();
    // Column 20, row 3, well away from the snake on row 7.
    window.game.board[20][3] = TCell::Egg;
    window.FormPaint();
    const QImage shown = Screen();
    ASSERT_EQ(shown.size(), QSize(380, 150));
    // Cell (0, 0) and cell (37, 14) are opposite corners of the border wall, so both ends of the
    // board are checked.
    EXPECT_EQ(CellOf(shown, 0, 0), Tile(kTileWall));
    EXPECT_EQ(CellOf(shown, 37, 14), Tile(kTileWall));
    EXPECT_EQ(CellOf(shown, 20, 3), Tile(kTileEgg));
    EXPECT_EQ(CellOf(shown, 10, 10), BlackCell());
    EXPECT_EQ(CellOf(shown, 2, 7), BlackCell()) << "the tail mark paints the background";
    for (int x = 3; x <= 6; ++x)
        EXPECT_EQ(CellOf(shown, x, 7), Tile(kTileBody)) << "column " << x;
    // The head picture is kTileHead plus the direction's value, so each direction has its own
    // tile.
    EXPECT_EQ(CellOf(shown, 7, 7), Tile(kTileHead + static_cast<int>(TDirection::Right)));
}

TEST_F(SnakeWindow, EatingAnEggShowsTheNewEgg) {
    RemoveEggs();
    window.game.board[8][7] = TCell::Egg;
    // The eaten egg was on (8, 7); the scan skips that cell and expects exactly one other egg,
    // which the screen must already show after this single step.
    Step();
    std::vector<QPoint> eggs;
    for (int x = 0; x < TSnakeGame::kBoardColumns; ++x)
        for (int y = 0; y < TSnakeGame::kBoardRows; ++y)
            if (window.game.board[x][y] == TCell::Egg && QPoint(x, y) != QPoint(8, 7))
                eggs.emplace_back(x, y);
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_EQ(CellOf(Screen(), eggs[0].x(), eggs[0].y()), Tile(kTileEgg));
    EXPECT_EQ(window.ScoreText(), QStringLiteral("Punkte: 6"));
}

TEST_F(SnakeWindow, TongueShowsEveryFourthStepAndATurnWipesIt) {
    RemoveEggs();
    // Two steps take the head from (7, 7) to (9, 7); the tongue is drawn on (10, 7), one cell
    // ahead in the head's direction.
    Step(2);
    QImage shown = Screen();
    EXPECT_EQ(CellOf(shown, 9, 7), Tile(kTileHead + static_cast<int>(TDirection::Right)));
    EXPECT_EQ(CellOf(shown, 10, 7), Tile(kTileTongue + static_cast<int>(TDirection::Right)));

    QTest::keyClick(&window, Qt::Key_Down);
    // After the turn the head is on (9, 8), so nothing would cover (10, 7) again; it must show
    // black because the step reports it as the former tongue cell.
    Step();
    shown = Screen();
    EXPECT_EQ(CellOf(shown, 10, 7), BlackCell());
    EXPECT_EQ(CellOf(shown, 9, 8), Tile(kTileHead + static_cast<int>(TDirection::Down)));
    EXPECT_EQ(CellOf(shown, 9, 7), Tile(kTileBody));
}

TEST_F(SnakeWindow, GameOverShowsTitleAndScoreOverTheLastFrame) {
    RemoveEggs();
    // Thirty steps without a turn take the head from column 7 to column 37, the right wall, where
    // the game ends.
    Step(30);
    ASSERT_TRUE(window.game.gameOver);
    const QImage shown = Screen();

    // The bands are computed from the same font metrics the title uses, with GAME OVER centred
    // vertically and the score line just below it. More than 500 red pixels in the title band and
    // more than 20 in the score area show that text was drawn there.
    QFont title(QStringLiteral("Times New Roman"), 48);
    const int titleHeight = QFontMetrics(title, &shown).height();
    const int titleTop = (150 - titleHeight) / 2;
    const int scoreTop = (150 + titleHeight) / 2;
    EXPECT_GT(PureRedPixels(shown, QRect(0, titleTop, 380, titleHeight)), 500) << "GAME OVER";
    EXPECT_GT(PureRedPixels(shown, QRect(150, scoreTop, 80, 16)), 20) << "the score line";
    EXPECT_EQ(CellOf(shown, 0, 0), Tile(kTileWall));
    EXPECT_EQ(CellOf(shown, 37, 7), Tile(kTileHead + static_cast<int>(TDirection::Right)))
        << "the head lies on the wall it ran into";
}

TEST_F(SnakeWindow, NoRoomForAnEggEndsTheGameOnTheScreen) {
    // Every inner cell becomes snake, so PlaceEgg finds no free cell, ends the game, and the
    // window must show the game-over text at once.
    for (int x = 1; x < TSnakeGame::kBoardColumns - 1; ++x)
        for (int y = 1; y < TSnakeGame::kBoardRows - 1; ++y)
            window.game.board[x][y] = TCell::Snake;
    window.PlaceEgg();
    EXPECT_TRUE(window.game.gameOver);
    EXPECT_GT(PureRedPixels(Screen(), QRect(0, 0, 380, 150)), 500) << "GAME OVER";
}

} // namespace
