// The snake game of the about window: 38 × 15 cells of 10 × 10 pixels, one step every 150 ms.

#include "QorInfoDialog.h"

#include "snakeTiles.h"

#include <QLabel>
#include <QPainter>

#include <algorithm>

namespace {

constexpr std::array<int, 4> stepX = {1, 0, -1, 0};
constexpr std::array<int, 4> stepY = {0, 1, 0, -1};

} // namespace

void TQorAboutDialogfrm::_eeAccess1Click() {
    if (_eeAccess1->palette().color(QPalette::WindowText) != QColor(Qt::blue)) return;

    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    gameMode = true;
    canvas = QImage(size(), QImage::Format_RGB32);

    for (auto& column : board)
        column.fill(cellEmpty);
    for (int x = 0; x < boardColumns; ++x)
        board[x][0] = board[x][boardRows - 1] = cellWall;
    for (int y = 0; y < boardRows; ++y)
        board[0][y] = board[boardColumns - 1][y] = cellWall;

    snake = {{2, 7, tileBackground}, {3, 7, tileBody}, {4, 7, tileBody},
             {5, 7, tileBody},       {6, 7, tileBody}, {7, 7, tileBody}};
    // The body is on the board from the start, so that a quick U-turn cannot pass through it.
    for (std::size_t i = 1; i < snake.size(); ++i)
        board[snake[i].x][snake[i].y] = cellSnake;

    ee1Timer.start();
    direction = nextDirection = directionRight;
    ticks = 0;
    gameOver = false;

    random.seed(randomSeed());
    PlaceEgg();
    // The arrow keys steer the snake: the window takes them from the hidden OK button.
    setFocus(Qt::OtherFocusReason);
    FormPaint();
}

void TQorAboutDialogfrm::ee1TimerTimer() {
    if (gameOver) return;

    for (std::size_t i = 0; i + 1 < snake.size(); ++i) {
        snake[i].x = snake[i + 1].x;
        snake[i].y = snake[i + 1].y;
        if (i == 0) continue; // the tail mark keeps painting the background
        snake[i].tile = snake[i + 1].tile;
        if (snake[i].tile < tileBody) ++snake[i].tile; // a swallowed egg moves one stage toward the tail
    }
    board[snake.front().x][snake.front().y] = cellEmpty;
    TSnakeSegment& head = snake.back();
    board[head.x][head.y] = cellSnake;
    head.tile = tileBody;

    // A reversal would run the head into its own neck: it is ignored and stays pending.
    if (nextDirection != direction && nextDirection != (direction + 2) % 4) {
        DrawCell(head.x + stepX[direction], head.y + stepY[direction], tileFromBoard); // wipes a tongue
        direction = nextDirection;
    }
    head.x += stepX[direction];
    head.y += stepY[direction];

    switch (board[head.x][head.y]) {
    case cellWall:
    case cellSnake: endGame(); break;
    case cellEgg:
        grow();
        PlaceEgg();
        break;
    default: break;
    }
    ++ticks;
    DrawSnake();
}

void TQorAboutDialogfrm::grow() {
    // The tail stays where it is for this step; the egg travels down the body from the head.
    snake.insert(snake.begin() + 1, snake.front());
    snake[1].tile = tileBody;
    snake.back().tile = tileEgg;
}

void TQorAboutDialogfrm::endGame() {
    gameOver = true;
    FormPaint();
}

void TQorAboutDialogfrm::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_Left: nextDirection = directionLeft; break;
    case Qt::Key_Up: nextDirection = directionUp; break;
    case Qt::Key_Right: nextDirection = directionRight; break;
    case Qt::Key_Down: nextDirection = directionDown; break;
    case Qt::Key_Escape:
        if (gameOver) Button1Click();
        break;
    default: break;
    }
}

void TQorAboutDialogfrm::DrawCell(int x, int y, int tile) {
    if (tile == tileFromBoard) {
        switch (board[x][y]) {
        case cellEmpty: tile = tileBackground; break;
        case cellWall: tile = tileWall; break;
        case cellEgg: tile = tileEgg; break;
        default: return; // snake cells are drawn by DrawSnake only
        }
    }
    const QRect cell(x * tileSize, y * tileSize, tileSize, tileSize);
    QPainter painter(&canvas);
    if (tile == tileBackground)
        painter.fillRect(cell, palette().window());
    else
        painter.drawImage(cell.topLeft(), _ee1Images, QRect(tile * tileSize, 0, tileSize, tileSize));
    update(cell);
}

void TQorAboutDialogfrm::DrawSnake() {
    for (std::size_t i = 0; i + 1 < snake.size(); ++i)
        DrawCell(snake[i].x, snake[i].y, snake[i].tile);
    const TSnakeSegment& head = snake.back();
    DrawCell(head.x, head.y, tileHead + direction);
    if (ticks % 4 == 2)
        DrawCell(head.x + stepX[direction], head.y + stepY[direction], tileTongue + direction);
}

void TQorAboutDialogfrm::PlaceEgg() {
    // Picking among the free cells only, rather than picking again while a segment is hit, keeps a nearly
    // full board from looping for ever; a board without any free cell ends the game.
    std::vector<QPoint> freeCells;
    for (int x = 0; x < boardColumns; ++x)
        for (int y = 0; y < boardRows; ++y) {
            const bool covered = std::any_of(snake.begin(), snake.end(),
                                             [&](const TSnakeSegment& s) { return s.x == x && s.y == y; });
            if (board[x][y] == cellEmpty && !covered) freeCells.emplace_back(x, y);
        }
    if (freeCells.empty()) {
        endGame();
        return;
    }
    const QPoint egg = freeCells[std::uniform_int_distribution<std::size_t>(0, freeCells.size() - 1)(random)];
    board[egg.x()][egg.y()] = cellEgg;
    DrawCell(egg.x(), egg.y(), tileEgg);
}

QString TQorAboutDialogfrm::scoreText() const {
    return QStringLiteral("Punkte: ") + QString::number(snake.size() - 1);
}

void TQorAboutDialogfrm::FormPaint() {
    canvas.fill(Qt::black);
    for (int x = 0; x < boardColumns; ++x)
        for (int y = 0; y < boardRows; ++y)
            if (board[x][y] == cellWall || board[x][y] == cellEgg) DrawCell(x, y, tileFromBoard);
    DrawSnake();

    if (gameOver) {
        QPainter painter(&canvas);
        painter.setPen(Qt::red);
        QFont font(QStringLiteral("Times New Roman"), 48);
        painter.setFont(font);
        const QString title = QStringLiteral("GAME OVER");
        const QFontMetrics large = painter.fontMetrics();
        const int titleHeight = large.height();
        painter.drawText((canvas.width() - large.horizontalAdvance(title)) / 2,
                         (canvas.height() - titleHeight) / 2 + large.ascent(), title);

        font.setPointSize(12);
        painter.setFont(font);
        const QFontMetrics small = painter.fontMetrics();
        const QString score = scoreText();
        painter.drawText((canvas.width() - small.horizontalAdvance(score)) / 2,
                         (canvas.height() + titleHeight) / 2 + small.ascent(), score);
    }
    update();
}
