// The snake game's rules, played without a window.

#include "snakeGame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

// gtest uses these PrintTo overloads to print positions, segments and directions in failure
// messages.
void PrintTo(const TBoardPosition& cell, std::ostream* out) {
    *out << '(' << cell.x << ", " << cell.y << ')';
}
void PrintTo(const TSnakeSegment& segment, std::ostream* out) {
    *out << '(' << segment.x << ", " << segment.y << ", tile " << segment.tile << ')';
}
void PrintTo(TDirection direction, std::ostream* out) {
    // Indexed by the enum value, so the order assumes TDirection counts Right, Down, Left, Up from
    // 0.
    const char* names[] = {"right", "down", "left", "up"};
    *out << names[static_cast<int>(direction)];
}

namespace {

constexpr int kColumns = TSnakeGame::kBoardColumns;
constexpr int kRows = TSnakeGame::kBoardRows;

// Scans the board column by column and returns every cell that holds value; board is indexed
// [x][y].
std::vector<TBoardPosition> CellsHolding(const TSnakeGame& game, TCell value) {
    std::vector<TBoardPosition> cells;
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y)
            if (game.board[x][y] == value) cells.push_back({x, y});
    return cells;
}

// Compares positions only and ignores each segment's tile.
bool UnderSnake(const TSnakeGame& game, TBoardPosition cell) {
    return std::any_of(game.snake.begin(), game.snake.end(),
                       [&](const TSnakeSegment& s) { return s.x == cell.x && s.y == cell.y; });
}

class SnakeGame : public testing::Test {
  protected:
    // A fixed seed, so egg placement repeats from run to run.
    void SetUp() override { game.Start(20240501u); }

    // With no eggs, steps only move the snake and never make it grow.
    void RemoveEggs() {
        for (TBoardPosition cell : CellsHolding(game, TCell::Egg))
            game.board[cell.x][cell.y] = TCell::Empty;
    }
    void Step(int count = 1) {
        for (int i = 0; i < count; ++i)
            game.Step();
    }

    TSnakeGame game;
};

TEST_F(SnakeGame, StartsWithWallsASnakeAndOneEgg) {
    for (int x = 0; x < kColumns; ++x)
        for (int y = 0; y < kRows; ++y) {
            const bool border = x == 0 || y == 0 || x == kColumns - 1 || y == kRows - 1;
            if (border)
                EXPECT_EQ(game.board[x][y], TCell::Wall) << x << "," << y;
            else
                EXPECT_NE(game.board[x][y], TCell::Wall) << x << "," << y;
        }
    // The first segment is the tail mark, with tile -1, and the last is the head at (7, 7). Tile 5
    // is plain body, the same value the window tests expect as kTileBody.
    const std::vector<TSnakeSegment> snake = {{2, 7, -1}, {3, 7, 5}, {4, 7, 5},
                                              {5, 7, 5},  {6, 7, 5}, {7, 7, 5}};
    EXPECT_EQ(game.snake, snake);
    EXPECT_EQ(game.direction, TDirection::Right);
    EXPECT_EQ(game.ticks, 0);
    EXPECT_FALSE(game.gameOver);
    // Five points for six segments: the score is one less than the segment count, and stays so
    // after growth (7 segments, 6 points).
    EXPECT_EQ(game.Score(), 5);

    const std::vector<TBoardPosition> eggs = CellsHolding(game, TCell::Egg);
    ASSERT_EQ(eggs.size(), 1u);
    EXPECT_FALSE(UnderSnake(game, eggs[0]));
}

TEST_F(SnakeGame, StepMovesEverySegmentAndFreesTheCellThatTheTailLeft) {
    RemoveEggs();
    // Each segment takes the place of the one ahead of it and the head moves to (8, 7). The tail
    // mark moves to (3, 7), and that board cell is already Empty.
    const TStepChanges changes = game.Step();
    const std::vector<TSnakeSegment> snake = {{3, 7, -1}, {4, 7, 5}, {5, 7, 5},
                                              {6, 7, 5},  {7, 7, 5}, {8, 7, 5}};
    EXPECT_EQ(game.snake, snake);
    EXPECT_EQ(game.board[3][7], TCell::Empty);
    EXPECT_EQ(game.board[7][7], TCell::Snake);
    EXPECT_EQ(game.ticks, 1);
    // No turn and no egg, so the step reports neither a former tongue cell nor a new egg.
    EXPECT_FALSE(changes.formerTongue);
    EXPECT_FALSE(changes.newEgg);
}

struct TurnCase {
    const char* name;
    // One inner list per step: each request is written to nextDirection before that step, so only
    // the last one counts.
    std::vector<std::vector<TDirection>> requestsBeforeEachStep;
    TBoardPosition head;
    TDirection direction;
    TDirection nextDirection;
};

void PrintTo(const TurnCase& row, std::ostream* out) {
    *out << row.name;
}

class SnakeTurn : public SnakeGame, public testing::WithParamInterface<TurnCase> {};

TEST_P(SnakeTurn, TurnsOnTheNextStepAndIgnoresReversals) {
    RemoveEggs();
    for (const std::vector<TDirection>& requests : GetParam().requestsBeforeEachStep) {
        for (TDirection request : requests)
            game.nextDirection = request;
        Step();
    }
    // The head is the last element of snake.
    EXPECT_EQ((TBoardPosition{game.snake.back().x, game.snake.back().y}), GetParam().head);
    EXPECT_EQ(game.direction, GetParam().direction);
    EXPECT_EQ(game.nextDirection, GetParam().nextDirection);
    EXPECT_FALSE(game.gameOver);
}

constexpr TDirection kRight = TDirection::Right;
constexpr TDirection kDown = TDirection::Down;
constexpr TDirection kLeft = TDirection::Left;
constexpr TDirection kUp = TDirection::Up;

// Worked case upWhileMovingDownIgnored: the first step turns down and moves the head from (7, 7)
// to (7, 8). Up before the second step would be a reversal, so the snake goes on down to (7, 9)
// while nextDirection still holds Up.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeTurn,
    testing::Values(TurnCase{"straightOn", {{}}, {8, 7}, kRight, kRight}, //
                    TurnCase{"down", {{kDown}}, {7, 8}, kDown, kDown},
                    TurnCase{"rightThenUp", {{}, {kUp}}, {8, 6}, kUp, kUp},
                    TurnCase{"leftWhileMovingRightStaysPending", {{kLeft}, {}}, {9, 7}, kRight, kLeft},
                    TurnCase{"upWhileMovingDownIgnored", {{kDown}, {kUp}}, {7, 9}, kDown, kUp},
                    TurnCase{"lastRequestBeforeTheStepCounts", {{kDown, kUp}}, {7, 6}, kUp, kUp},
                    TurnCase{"turnAfterIgnoredReversal", {{kLeft}, {kDown}}, {8, 8}, kDown, kDown}),
    [](const testing::TestParamInfo<TurnCase>& row) { return std::string(row.param.name); });

// The window wipes a tongue that may lie in front of the head before a turn.
TEST_F(SnakeGame, ATurnReportsTheCellInFrontOfTheOldDirection) {
    RemoveEggs();
    // The head is at (7, 7) moving right, so the cell in front of the old direction is (8, 7),
    // even though the snake now turns down.
    game.nextDirection = TDirection::Down;
    const TStepChanges changes = game.Step();
    ASSERT_TRUE(changes.formerTongue);
    EXPECT_EQ(*changes.formerTongue, (TBoardPosition{8, 7}));
}

TEST_F(SnakeGame, EatingAnEggGrowsTheSnakeWhileTheTailStaysAndPlacesANewEgg) {
    RemoveEggs();
    // An egg directly in front of the head.
    game.board[8][7] = TCell::Egg;
    const TStepChanges changes = game.Step();

    ASSERT_EQ(game.snake.size(), 7u);
    // Growth keeps the old tail. The tail mark moves from (2, 7) to (3, 7) as usual, but the first
    // body segment also stays on (3, 7), so the snake gains one segment.
    EXPECT_EQ(game.snake[0], (TSnakeSegment{3, 7, -1}));
    EXPECT_EQ(game.snake[1], (TSnakeSegment{3, 7, 5})) << "the tail stays in place for one step";
    // The new head carries the swallowed egg's tile instead of plain body.
    EXPECT_EQ(game.snake.back(), (TSnakeSegment{8, 7, kTileEgg}));
    EXPECT_EQ(game.Score(), 6);

    std::vector<TBoardPosition> newEggs = CellsHolding(game, TCell::Egg);
    // Removes the eaten cell from the list so that only the newly placed egg is left.
    std::erase(newEggs, TBoardPosition{8, 7});
    ASSERT_EQ(newEggs.size(), 1u);
    EXPECT_FALSE(UnderSnake(game, newEggs[0]));
    ASSERT_TRUE(changes.newEgg);
    EXPECT_EQ(*changes.newEgg, newEggs[0]);

    // The swallowed egg travels toward the tail as tiles 1 to 4, then the segment is plain body again.
    RemoveEggs();
    // With seven segments, stage 1 is checked at index 5 and stage 4 at index 2, one segment
    // further toward the tail per step.
    for (int stage = 1; stage <= 4; ++stage) {
        Step();
        EXPECT_EQ(game.snake[game.snake.size() - 1 - stage].tile, stage) << "stage " << stage;
    }
    // One more step and every segment after the tail mark at index 0 is plain body again.
    Step();
    for (std::size_t i = 1; i < game.snake.size(); ++i)
        EXPECT_EQ(game.snake[i].tile, kTileBody) << "segment " << i;
}

struct CrashCase {
    const char* name;
    // One list of requests per step; the game must still be running before each step and be over
    // after the last.
    std::vector<std::vector<TDirection>> requestsBeforeEachStep;
};

void PrintTo(const CrashCase& row, std::ostream* out) {
    *out << row.name;
}

class SnakeCrash : public SnakeGame, public testing::WithParamInterface<CrashCase> {};

TEST_P(SnakeCrash, EndsTheGameAtTheCrashAndNoLater) {
    RemoveEggs();
    const auto& steps = GetParam().requestsBeforeEachStep;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        EXPECT_FALSE(game.gameOver) << "before step " << i + 1;
        for (TDirection request : steps[i])
            game.nextDirection = request;
        Step();
    }
    // The score is still 5 because no egg was eaten.
    EXPECT_TRUE(game.gameOver);
    EXPECT_EQ(game.Score(), 5);

    const std::vector<TSnakeSegment> lastFrame = game.snake;
    const int ticks = game.ticks;
    // A step after game over changes neither the snake nor the tick counter.
    Step();
    EXPECT_EQ(game.snake, lastFrame) << "steps do nothing once the game is over";
    EXPECT_EQ(game.ticks, ticks);
}

// In intoTheWall, thirty plain steps take the head to column 37. In intoItselfRightAtTheStart, the
// head goes down to (7, 8), left to (6, 8), then up onto the body cell (6, 7). intoItselfLater
// does the same loop after five steps to the right.
INSTANTIATE_TEST_SUITE_P(
    Cases, SnakeCrash,
    testing::Values(CrashCase{"intoTheWall", std::vector<std::vector<TDirection>>(30)},
                    CrashCase{"intoItselfRightAtTheStart", {{kDown}, {kLeft}, {kUp}}},
                    CrashCase{"intoItselfLater", {{}, {}, {}, {}, {}, {kDown}, {kLeft}, {kUp}}}),
    [](const testing::TestParamInfo<CrashCase>& row) { return std::string(row.param.name); });

// Every inner cell is made snake, then the tail mark's cell and (30, 10) are freed. PlaceEgg must
// pick (30, 10), because the tail mark's cell reads Empty but still belongs to the snake.
TEST_F(SnakeGame, EggsLandOnlyOnFreeCellsAndAFullBoardEndsTheGame) {
    RemoveEggs();
    for (int x = 1; x < kColumns - 1; ++x)
        for (int y = 1; y < kRows - 1; ++y)
            game.board[x][y] = TCell::Snake;
    const TSnakeSegment& tailMark = game.snake.front();
    game.board[tailMark.x][tailMark.y] = TCell::Empty;
    game.board[30][10] = TCell::Empty;

    EXPECT_EQ(game.PlaceEgg(), (TBoardPosition{30, 10}));
    EXPECT_EQ(game.board[30][10], TCell::Egg);
    EXPECT_EQ(game.board[tailMark.x][tailMark.y], TCell::Empty) << "no egg under the tail mark";
    EXPECT_FALSE(game.gameOver);

    // With (30, 10) taken as well, the only Empty cell left lies under the tail mark, so PlaceEgg
    // returns nothing and ends the game.
    game.board[30][10] = TCell::Snake;
    EXPECT_FALSE(game.PlaceEgg());
    EXPECT_TRUE(game.gameOver) << "no room for an egg ends the game";
    EXPECT_EQ(game.board[tailMark.x][tailMark.y], TCell::Empty);
}

// Two games started with seed 7 must put their first egg on the same cell.
TEST(SnakeGameSeed, SameSeedPlacesTheSameFirstEgg) {
    std::vector<TBoardPosition> firstEggs;
    for (int run = 0; run < 2; ++run) {
        TSnakeGame game;
        game.Start(7u);
        const std::vector<TBoardPosition> eggs = CellsHolding(game, TCell::Egg);
        ASSERT_EQ(eggs.size(), 1u);
        firstEggs.push_back(eggs[0]);
    }
    EXPECT_EQ(firstEggs[0], firstEggs[1]);
}

} // namespace
