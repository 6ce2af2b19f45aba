// The snake game of the about window: 38 × 15 cells of 10 × 10 pixels, one step every 150 ms. The rules
// live in TSnakeGame; the window starts the game, passes the keys on and draws.

#include "QorInfoDialog.h"

#include "snakeTiles.h"

#include <QLabel>
#include <QPainter>

void TQorAboutDialogfrm::_eeAccess1Click() {
    // The puzzle label turns blue only when the puzzle is solved, so any click before that is
    // ignored.
    if (_eeAccess1->palette().color(QPalette::WindowText) != QColor(Qt::blue)) return;

    // Hides the labels, the frame with the picture and puzzle, and the OK button, so the canvas
    // drawn by paintEvent is all that shows.
    for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->hide();
    // DrawCell fills background tiles with palette().window(). Making that colour black matches
    // FormPaint's black fill.
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    gameMode = true;
    canvas_ = QImage(size(), QImage::Format_RGB32);

    // The seed is taken at each start, not at construction.
    game.Start(randomSeed());
    ee1Timer.start();
    // The arrow keys steer the snake: the window takes them from the hidden OK button.
    setFocus(Qt::OtherFocusReason);
    FormPaint();
}

void TQorAboutDialogfrm::ee1TimerTimer() {
    // After the game ends, the timer keeps firing but each tick does nothing.
    if (game.gameOver) return;
    const TStepChanges changes = game.Step();
    // After a turn, the tongue drawn ahead of the head in the old direction would stay visible.
    // Redrawing that cell from the board erases it.
    if (changes.formerTongue) DrawCell(changes.formerTongue->x, changes.formerTongue->y, kTileFromBoard);
    if (changes.newEgg) DrawCell(changes.newEgg->x, changes.newEgg->y, kTileEgg);
    // A full repaint happens only when this step ended the game, to show GAME OVER and the score.
    if (game.gameOver) FormPaint();
    DrawSnake();
}

void TQorAboutDialogfrm::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_Left: game.nextDirection = TDirection::Left; break;
    case Qt::Key_Up: game.nextDirection = TDirection::Up; break;
    case Qt::Key_Right: game.nextDirection = TDirection::Right; break;
    case Qt::Key_Down: game.nextDirection = TDirection::Down; break;
    case Qt::Key_Escape:
        // Escape closes the window only after the game is over; before that it is ignored.
        if (game.gameOver) Button1Click();
        break;
    default: break;
    }
}

void TQorAboutDialogfrm::DrawCell(int x, int y, int tile) {
    // Takes the tile from the board's content. Snake cells return undrawn, so this call cannot
    // overwrite a segment's own tile.
    if (tile == kTileFromBoard) {
        switch (game.board[x][y]) {
        case TCell::Empty: tile = kTileBackground; break;
        case TCell::Wall: tile = kTileWall; break;
        case TCell::Egg: tile = kTileEgg; break;
        case TCell::Snake: return; // snake cells are drawn by DrawSnake only
        }
    }
    const QRect cell(x * kTileSize, y * kTileSize, kTileSize, kTileSize);
    QPainter painter(&canvas_);
    // The background tile has no picture in the strip, so the cell is filled with the window
    // colour instead.
    if (tile == kTileBackground)
        painter.fillRect(cell, palette().window());
    else
        painter.drawImage(cell.topLeft(), _ee1Images, QRect(tile * kTileSize, 0, kTileSize, kTileSize));
    update(cell);
}

void TQorAboutDialogfrm::DrawSnake() {
    const std::vector<TSnakeSegment>& snake = game.snake;
    // Covers every element but the head, including the tail mark at index 0. Its background tile
    // erases the cell the tail just left.
    for (std::size_t i = 0; i + 1 < snake.size(); ++i)
        DrawCell(snake[i].x, snake[i].y, snake[i].tile);
    const TSnakeSegment& head = snake.back();
    const int direction = static_cast<int>(game.direction);
    // Head tiles follow the direction: moving Up (3) gives tile 6 + 3 = 9.
    DrawCell(head.x, head.y, kTileHead + direction);
    // The tongue shows one step in four, at ticks 2, 6, 10 and so on. If the snake goes straight
    // on, the next step draws the head over that cell.
    if (game.ticks % 4 == 2) {
        const TBoardPosition tongue = Neighbour({head.x, head.y}, game.direction);
        DrawCell(tongue.x, tongue.y, kTileTongue + direction);
    }
}

void TQorAboutDialogfrm::PlaceEgg() {
    // A new egg is drawn on its own cell. With no room left, the game is over and the whole canvas
    // is repainted.
    if (const std::optional<TBoardPosition> egg = game.PlaceEgg())
        DrawCell(egg->x, egg->y, kTileEgg);
    else
        FormPaint(); // no room for an egg: the game is over
}

QString TQorAboutDialogfrm::ScoreText() const {
    // Score() is the snake's element count minus the tail mark, so a fresh game shows 5.
    return QStringLiteral("Punkte: ") + QString::number(game.Score());
}

void TQorAboutDialogfrm::FormPaint() {
    // Only walls and eggs are drawn after the black fill, so empty cells stay black like the
    // filled background.
    canvas_.fill(Qt::black);
    for (int x = 0; x < TSnakeGame::kBoardColumns; ++x)
        for (int y = 0; y < TSnakeGame::kBoardRows; ++y)
            if (game.board[x][y] == TCell::Wall || game.board[x][y] == TCell::Egg)
                DrawCell(x, y, kTileFromBoard);
    DrawSnake();

    if (game.gameOver) {
        QPainter painter(&canvas_);
        painter.setPen(Qt::red);
        QFont font(QStringLiteral("Times New Roman"), 48);
        painter.setFont(font);
        const QString title = QStringLiteral("GAME OVER");
        const QFontMetrics large = painter.fontMetrics();
        const int titleHeight = large.height();
        // Centres the title horizontally. Its box starts at (height − titleHeight) / 2, and the
        // ascent moves the baseline down into that box.
        painter.drawText((canvas_.width() - large.horizontalAdvance(title)) / 2,
                         (canvas_.height() - titleHeight) / 2 + large.ascent(), title);

        font.setPointSize(12);
        painter.setFont(font);
        const QFontMetrics small = painter.fontMetrics();
        const QString score = ScoreText();
        // The score's top edge is at (height + titleHeight) / 2, which is just under the title's
        // box.
        painter.drawText((canvas_.width() - small.horizontalAdvance(score)) / 2,
                         (canvas_.height() + titleHeight) / 2 + small.ascent(), score);
    }
    update();
}
