#include "snakeGame.h"

#include <algorithm>

namespace {

bool IsReversal(TDirection from, TDirection to) {
    return (static_cast<int>(from) + 2) % 4 == static_cast<int>(to);
}

} // namespace

TBoardPosition Neighbour(TBoardPosition cell, TDirection direction) {
    switch (direction) {
    case TDirection::Right: return {cell.x + 1, cell.y};
    case TDirection::Down: return {cell.x, cell.y + 1};
    case TDirection::Left: return {cell.x - 1, cell.y};
    case TDirection::Up: return {cell.x, cell.y - 1};
    }
    return cell;
}

void TSnakeGame::Start(std::uint32_t seed) {
    for (auto& column : board)
        column.fill(TCell::Empty);
    for (int x = 0; x < kBoardColumns; ++x)
        board[x][0] = board[x][kBoardRows - 1] = TCell::Wall;
    for (int y = 0; y < kBoardRows; ++y)
        board[0][y] = board[kBoardColumns - 1][y] = TCell::Wall;

    snake = {{2, 7, kTileBackground}, {3, 7, kTileBody}, {4, 7, kTileBody},
             {5, 7, kTileBody},       {6, 7, kTileBody}, {7, 7, kTileBody}};
    // The body is on the board from the start, so that a quick U-turn cannot pass through it.
    for (std::size_t i = 1; i < snake.size(); ++i)
        board[snake[i].x][snake[i].y] = TCell::Snake;

    direction = nextDirection = TDirection::Right;
    ticks = 0;
    gameOver = false;
    random_.seed(seed);
    PlaceEgg();
}

TStepChanges TSnakeGame::Step() {
    TStepChanges changes;
    if (gameOver) return changes;

    for (std::size_t i = 0; i + 1 < snake.size(); ++i) {
        snake[i].x = snake[i + 1].x;
        snake[i].y = snake[i + 1].y;
        if (i == 0) continue; // the tail mark keeps painting the background
        snake[i].tile = snake[i + 1].tile;
        if (snake[i].tile < kTileBody) ++snake[i].tile; // a swallowed egg moves one stage toward the tail
    }
    board[snake.front().x][snake.front().y] = TCell::Empty;
    TSnakeSegment& head = snake.back();
    board[head.x][head.y] = TCell::Snake;
    head.tile = kTileBody;

    // A reversal would run the head into its own neck: it is ignored and stays pending.
    if (nextDirection != direction && !IsReversal(direction, nextDirection)) {
        changes.formerTongue = Neighbour({head.x, head.y}, direction);
        direction = nextDirection;
    }
    const TBoardPosition next = Neighbour({head.x, head.y}, direction);
    head.x = next.x;
    head.y = next.y;

    switch (board[head.x][head.y]) {
    case TCell::Wall:
    case TCell::Snake: gameOver = true; break;
    case TCell::Egg:
        Grow();
        changes.newEgg = PlaceEgg();
        break;
    case TCell::Empty: break;
    }
    ++ticks;
    return changes;
}

void TSnakeGame::Grow() {
    // The tail stays where it is for this step; the egg travels down the body from the head.
    snake.insert(snake.begin() + 1, snake.front());
    snake[1].tile = kTileBody;
    snake.back().tile = kTileEgg;
}

bool TSnakeGame::Covered(TBoardPosition cell) const {
    return std::any_of(snake.begin(), snake.end(),
                       [&](const TSnakeSegment& s) { return s.x == cell.x && s.y == cell.y; });
}

std::optional<TBoardPosition> TSnakeGame::PlaceEgg() {
    // Picking among the free cells only, rather than picking again while a segment is hit, keeps a nearly
    // full board from looping for ever.
    std::vector<TBoardPosition> freeCells;
    for (int x = 0; x < kBoardColumns; ++x)
        for (int y = 0; y < kBoardRows; ++y)
            if (board[x][y] == TCell::Empty && !Covered({x, y})) freeCells.push_back({x, y});
    if (freeCells.empty()) {
        gameOver = true;
        return std::nullopt;
    }
    const TBoardPosition egg =
        freeCells[std::uniform_int_distribution<std::size_t>(0, freeCells.size() - 1)(random_)];
    board[egg.x][egg.y] = TCell::Egg;
    return egg;
}
