#pragma once

#include "snakeGame.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>

class QFrame;
class QLabel;
class QMimeData;
class QPushButton;

/// The about window: application title, author, mail and web links, a picture and OK. A double-click on the
/// picture opens a letter puzzle over it; clicking the solved words turns the window into a snake game.
class TQorAboutDialogfrm : public QDialog {
    Q_OBJECT

  public:
    /// DrawCell's tile for "whatever the board holds there", besides the strip's own tiles.
    static constexpr int kTileFromBoard = -2;

    /// The words to complete in the puzzle.
    static inline const QString kPuzzleTarget = QStringLiteral("EASTER EGG");
    /// A letter drag carries the name of the label it comes from; the drop reads the letter from that label.
    static inline const QString kLetterMimeType = QStringLiteral("application/x-korvex-label");

    explicit TQorAboutDialogfrm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* mailLink = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* siteLink = nullptr;
    QFrame* Panel1 = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* _eeAccess1 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer ee1Timer;
    QImage _ee1Images; ///< the game's tile strip

    int pressX = 0; ///< x of the last mouse press on a label, in that label's pixels
    bool gameMode = false;
    TSnakeGame game; ///< board, snake, direction, nextDirection, ticks and gameOver

    /// Seeds the egg placement when a game starts; the clock unless a test fixes it.
    std::function<std::uint32_t()> randomSeed;

    /// The labels whose letters the puzzle uses, in the window's order; _eeAccess1 is the last.
    std::array<QLabel*, 8> Labels() const;

    /// The score line under "GAME OVER".
    QString ScoreText() const;

    void FormCreate();
    void Button1Click();
    void mailLinkMouseMove(QLabel* link);
    void FormMouseMove();
    void siteLinkClick(QLabel* link);

    void Image1DblClick();
    void StartLetterDrag(QLabel* label, QPoint position);
    bool _eeAccess1DragOver(const QMimeData* mimeData) const;
    void _eeAccess1DragDrop(const QMimeData* mimeData, QPoint position);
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
    /// A label with the object name `name`, so that a letter drag can say which caption it comes from.
    QLabel* AddLabel(QWidget* parent, const char* name, QPoint position, const QString& text);
    bool LetterLabelEvent(QLabel* label, QEvent* event);
    bool LinkEvent(QLabel* link, QEvent* event);
    bool PuzzleEvent(QEvent* event);
    bool WatchedEvent(QObject* watched, QEvent* event);
    QLabel* DraggedLabel(const QMimeData* mimeData) const;
    void RunLetterDrag(QLabel* label);

    bool puzzleOpen_ = false;        ///< the labels are letter sources and the links are inert
    QLabel* pressedLabel_ = nullptr; ///< the label that a letter drag may start from
    QPoint pressPosition_;           ///< where that label was pressed
    QImage canvas_;                  ///< the game's picture, drawn cell by cell
};
