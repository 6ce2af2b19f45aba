#pragma once

// The rules of the snake game hidden in the about window, without any drawing: the board, the snake, one
// timer step and the placing of eggs. The window draws what a step changed.

#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <vector>

/// What a board cell holds.
enum class TCell : int32_t { Snake = -1, Empty = 0, Wall = 1, Egg = 2 };

/// Directions of movement, in the order of the head and tongue tiles.
enum class TDirection : int32_t {
    Right = 0, ///< column + 1
    Down = 1,  ///< row + 1
    Left = 2,  ///< column - 1
    Up = 3,    ///< row - 1
};

/// Tile indices in the game's tile strip. Heads and tongues follow the directions: first index plus
/// direction.
constexpr int kTileBackground = -1; ///< no picture: the cell is painted in the background colour
constexpr int kTileEgg = 0;
constexpr int kTileBody = 5;    ///< a plain body segment; 1 to 4 are body segments with a swallowed egg
constexpr int kTileHead = 6;    ///< 6 to 9
constexpr int kTileTongue = 10; ///< 10 to 13
constexpr int kTileWall = 14;
constexpr int kTileCount = 15;

/// A board cell by column and row.
struct TBoardPosition {
    int x = 0; ///< column
    int y = 0; ///< row
    bool operator==(const TBoardPosition&) const = default;
};

/// One element of the snake; element 0 is the tail mark, the last element the head.
struct TSnakeSegment {
    int x = 0;    ///< column
    int y = 0;    ///< row
    int tile = 0; ///< tile index; kTileBackground paints the background instead
    bool operator==(const TSnakeSegment&) const = default;
};

/// The cell next to `cell` in `direction`.
TBoardPosition Neighbour(TBoardPosition cell, TDirection direction);

/// What one step changed besides the snake, for the window to draw.
struct TStepChanges {
    /// The snake turned: the cell in front of the head in the old direction may still show a tongue.
    std::optional<TBoardPosition> formerTongue;
    /// The snake swallowed an egg and a new one lies here.
    std::optional<TBoardPosition> newEgg;
};

class TSnakeGame {
  public:
    static constexpr int kBoardColumns = 38;
    static constexpr int kBoardRows = 15;

    std::array<std::array<TCell, kBoardRows>, kBoardColumns> board{}; ///< board[column][row]
    std::vector<TSnakeSegment> snake;
    TDirection direction = TDirection::Right;
    TDirection nextDirection = TDirection::Right; ///< asked for by the last arrow key
    int ticks = 0;                                ///< steps taken
    bool gameOver = false;                        ///< the snake has crashed or no egg fits any more

    /// Walls round the board, a snake of five segments and the tail mark heading right in row 7, and the
    /// first egg, placed by a generator seeded with `seed`.
    void Start(std::uint32_t seed);

    /// One timer step: the snake moves one cell, turning first when a turn other than a reversal is asked
    /// for, and then crashes, swallows an egg or just moves. Does nothing once the game is over.
    TStepChanges Step();

    /// Puts an egg on a random empty cell that no segment covers; with no such cell the game is over.
    std::optional<TBoardPosition> PlaceEgg();

    /// The number shown under "GAME OVER": 5 at the start, one more for each egg.
    int Score() const { return static_cast<int>(snake.size()) - 1; }

  private:
    void Grow();
    bool Covered(TBoardPosition cell) const;

    std::mt19937 random_;
};
