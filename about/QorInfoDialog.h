#pragma once

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <vector>

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;

/// One element of the snake; element 0 is the tail mark, the last element the head.
struct TSnakeSegment {
    int x = 0;    ///< column
    int y = 0;    ///< row
    int tile = 0; ///< tile index; tileBackground paints the background instead
    bool operator==(const TSnakeSegment&) const = default;
};

/// The about window: application title, author, mail and web links, a picture and OK. A double-click on the
/// picture opens a letter puzzle over it; clicking the solved words turns the window into a snake game.
class TQorAboutDialogfrm : public QDialog {
    Q_OBJECT

  public:
    static constexpr int boardColumns = 38;
    static constexpr int boardRows = 15;

    // Board cell values.
    static constexpr int cellSnake = -1;
    static constexpr int cellEmpty = 0;
    static constexpr int cellWall = 1;
    static constexpr int cellEgg = 2;

    // Directions of movement.
    static constexpr int directionRight = 0; ///< column + 1
    static constexpr int directionDown = 1;  ///< row + 1
    static constexpr int directionLeft = 2;  ///< column - 1
    static constexpr int directionUp = 3;    ///< row - 1

    // Tiles for DrawCell besides the strip's own.
    static constexpr int tileFromBoard = -2;  ///< the tile that the board value asks for
    static constexpr int tileBackground = -1; ///< the window's background colour

    /// The words to complete in the puzzle.
    static inline const QString puzzleTarget = QStringLiteral("EASTER EGG");
    /// A letter drag carries the name of the label it comes from; the drop reads the letter from that label.
    static inline const QString letterMimeType = QStringLiteral("application/x-korvex-label");

    explicit TQorAboutDialogfrm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label5;
    QLabel* Label3;
    QLabel* mailLink;
    QLabel* Label4;
    QLabel* siteLink;
    QFrame* Panel1;
    QLabel* Image1;
    QLabel* _eeAccess1;
    QPushButton* Button1;
    QTimer ee1Timer;
    QImage _ee1Images; ///< the game's tile strip

    int pressX = 0; ///< x of the last mouse press on a label, in that label's pixels
    bool gameMode = false;
    std::array<std::array<int, boardRows>, boardColumns> board{}; ///< board[column][row]
    std::vector<TSnakeSegment> snake;
    int direction = 0; ///< 0 right, 1 down, 2 left, 3 up
    int nextDirection = 0;
    int ticks = 0;
    bool gameOver = false;

    /// Seeds the egg placement when a game starts; the clock unless a test fixes it.
    std::function<std::uint32_t()> randomSeed;

    /// The labels whose letters the puzzle uses, in the window's order; _eeAccess1 is the last.
    std::array<QLabel*, 8> labels() const;

    /// The score line under "GAME OVER".
    QString scoreText() const;

    void FormCreate();
    void Button1Click();
    void mailLinkMouseMove(QLabel* link);
    void FormMouseMove();
    void siteLinkClick(QLabel* link);

    void Image1DblClick();
    void StartLetterDrag(QLabel* label, QPoint position);
    bool _eeAccess1DragOver(const QMimeData* data) const;
    void _eeAccess1DragDrop(const QMimeData* data, QPoint position);
    void _eeAccess1Click();

    void ee1TimerTimer();
    void FormKeyDown(int key);
    void FormPaint();
    void DrawCell(int x, int y, int tile);
    void DrawSnake();
    void PlaceEgg();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    /// A label named after its layout name, so that a letter drag can say where it comes from.
    QLabel* addLabel(QWidget* parent, const char* name, QPoint position, const QString& text);
    bool letterLabelEvent(QLabel* label, QEvent* event);
    bool linkEvent(QLabel* link, QEvent* event);
    bool puzzleEvent(QEvent* event);
    QLabel* draggedLabel(const QMimeData* data) const;
    void runLetterDrag(QLabel* label);
    void grow();
    void endGame();

    bool puzzleOpen = false;        ///< the labels are letter sources and the links are inert
    QLabel* pressedLabel = nullptr; ///< the label that a letter drag may start from
    QPoint pressPosition;           ///< where that label was pressed
    QImage canvas;                  ///< the game's picture, drawn cell by cell
    std::mt19937 random;
};
