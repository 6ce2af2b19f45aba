/*
 * Builds the fixed 380 × 150 about window. It holds caption labels, two link labels, a framed
 * picture with a hidden puzzle label over it, and an OK button. The eight labels and the picture
 * send their events through one event filter. That filter picks a handler by the watched object
 * and by whether the puzzle is open: a double-click on the picture opens the puzzle, the puzzle
 * label takes drops and clicks, and once the puzzle is open the links stop acting as links. Once
 * gameMode is set, key presses and painting go to the snake game; until then they fall through to
 * QDialog.
 */
#include "QorInfoDialog.h"

#include "aboutPicture.h"
#include "errorDisplay.h"
#include "fonts.h"
#include "shellOpen.h"
#include "snakeTiles.h"
#include "windowLayout.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <chrono>

namespace {

constexpr int kClientWidth = 380;
constexpr int kClientHeight = 150;

const QString kAuthorMail = QStringLiteral("vantrel@example.org");
const QString kAuthorSite = QStringLiteral("vantrel.example.org");

// Truncates the clock's tick count to 32 bits. As the default of randomSeed, it gives each game a
// different egg placement unless a test replaces it.
std::uint32_t ClockSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

// Edits a copy of the label's palette and changes only WindowText, so the label's other colour
// roles stay as they were.
void SetTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

// randomSeed stores the function itself, not one value, so the clock is read again each time a
// game starts.
TQorAboutDialogfrm::TQorAboutDialogfrm(QWidget* parent) : QDialog(parent), randomSeed(ClockSeed) {
    setFixedSize(kClientWidth, kClientHeight);
    setFont(DefaultFont());
    // Tracking makes mouseMoveEvent fire with no button held. Moving over the window outside a
    // link can then turn both links back to blue.
    setMouseTracking(true);

    Label1 = AddLabel(this, "Label1", {144, 13}, QString());
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = AddLabel(this, "Label2", {144, 29}, QStringLiteral("programmed by Velmor Quistrand"));
    Label5 = AddLabel(this, "Label5", {219, 42}, QStringLiteral("alias Vantrel"));
    Label3 = AddLabel(this, "Label3", {144, 63}, QStringLiteral("Mail:"));
    mailLink = AddLabel(this, "mailLink", {174, 63}, kAuthorMail);
    Label4 = AddLabel(this, "Label4", {144, 79}, QStringLiteral("Web:"));
    siteLink = AddLabel(this, "siteLink", {174, 79}, kAuthorSite);
    // The link's hint keeps the scheme of its address; a dialog has no status bar, so it is never shown.
    mailLink->setStatusTip(QStringLiteral("mailto:"));
    siteLink->setStatusTip(QStringLiteral("http://"));
    for (QLabel* link : {mailLink, siteLink}) {
        QFont underlined = font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        // Resizes the label to its underlined text, because LinkEvent uses rect() to decide
        // whether a release counts as a click.
        link->adjustSize();
        SetTextColor(link, Qt::blue);
        link->setCursor(Qt::PointingHandCursor);
        // Without tracking, MouseMove would reach the filter only while a button is held, so
        // hovering could not turn the link red.
        link->setMouseTracking(true);
    }

    // A lowered outer and a raised inner bevel of one pixel each leave 100 × 100 pixels inside.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Panel1->setLineWidth(1);
    Panel1->setGeometry(9, 13, 104, 104);
    Image1 = new QLabel(Panel1);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(Panel1->contentsRect());
    Image1->setPixmap(DrawAboutPicture());

    // The label is a child of Panel1, so it lies over the lower part of the picture. It stays
    // hidden until the picture is double-clicked. Accepting drops lets drag events reach the event
    // filter.
    _eeAccess1 = AddLabel(Panel1, "_eeAccess1", {7, 80}, QString());
    QFont fixedPitch(QStringLiteral("Courier New"), 11, QFont::Bold);
    fixedPitch.setStyleHint(QFont::TypeWriter);
    _eeAccess1->setFont(fixedPitch);
    _eeAccess1->resize(90, 17);
    _eeAccess1->setAcceptDrops(true);
    _eeAccess1->hide();

    _ee1Images = DrawSnakeTiles();

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(152, 118, 75, 25);

    ee1Timer.setInterval(150);
    // A precise timer keeps the game's steps evenly spaced.
    ee1Timer.setTimerType(Qt::PreciseTimer);

    ConnectHandler(Button1, &QPushButton::clicked, this, &TQorAboutDialogfrm::Button1Click);
    ConnectHandler(&ee1Timer, &QTimer::timeout, this, &TQorAboutDialogfrm::ee1TimerTimer);
    // The filter also goes onto _eeAccess1, which WatchedEvent must therefore test before its
    // generic label handling.
    for (QLabel* label : Labels())
        label->installEventFilter(this);
    Image1->installEventFilter(this);

    // Runs last because it writes Label1's text and size, so the label has to exist first.
    FormCreate();
}

QLabel* TQorAboutDialogfrm::AddLabel(QWidget* parent, const char* name, QPoint position,
                                     const QString& text) {
    QLabel* label = NewLabel(parent, text, position.x(), position.y());
    label->setObjectName(QLatin1String(name));
    return label;
}

std::array<QLabel*, 8> TQorAboutDialogfrm::Labels() const {
    return {Label1, Label2, Label5, Label3, mailLink, Label4, siteLink, _eeAccess1};
}

void TQorAboutDialogfrm::FormCreate() {
    const QString title = ApplicationTitle();
    setWindowTitle(title);
    Label1->setText(title);
    Label1->adjustSize();
}

void TQorAboutDialogfrm::Button1Click() {
    accept();
}

void TQorAboutDialogfrm::mailLinkMouseMove(QLabel* link) {
    SetTextColor(mailLink, Qt::blue);
    SetTextColor(siteLink, Qt::blue);
    SetTextColor(link, Qt::red);
}

void TQorAboutDialogfrm::FormMouseMove() {
    SetTextColor(mailLink, Qt::blue);
    SetTextColor(siteLink, Qt::blue);
}

void TQorAboutDialogfrm::siteLinkClick(QLabel* link) {
    shellOpen(QUrl(link->statusTip() + link->text()));
    SetTextColor(mailLink, Qt::blue);
    SetTextColor(siteLink, Qt::blue);
}

bool TQorAboutDialogfrm::eventFilter(QObject* watched, QEvent* event) {
    bool handled = false;
    // handled stays false unless the lambda runs to its end.
    RunHandler([&] { handled = WatchedEvent(watched, event); });
    return handled;
}

bool TQorAboutDialogfrm::WatchedEvent(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        Image1DblClick();
        return true;
    }
    // _eeAccess1 is a QLabel too. Testing it first keeps it from being treated as a letter source
    // or link below.
    if (watched == _eeAccess1) return PuzzleEvent(event);
    // The other watched objects are the labels that offer their letters.
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    // While the puzzle is open, the links take the letter-source handling, so clicking them opens
    // nothing.
    if (puzzleOpen_) return LetterLabelEvent(label, event);
    if (label == mailLink || label == siteLink) return LinkEvent(label, event);
    return false;
}

bool TQorAboutDialogfrm::LinkEvent(QLabel* link, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: mailLinkMouseMove(link); return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release outside the link cancels the click, but the release is consumed either way.
        if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
            siteLinkClick(link);
        return true;
    }
    default: return false;
    }
}

void TQorAboutDialogfrm::keyPressEvent(QKeyEvent* event) {
    // In game mode no key reaches QDialog, so Escape closes the window only through FormKeyDown,
    // after the game is over.
    if (gameMode)
        RunHandler([&] { FormKeyDown(event->key()); });
    else
        QDialog::keyPressEvent(event);
}

void TQorAboutDialogfrm::mouseMoveEvent(QMouseEvent* event) {
    // Runs before the base handler. Every move over the window itself, rather than over a link,
    // resets both links to blue.
    RunHandler([this] { FormMouseMove(); });
    QDialog::mouseMoveEvent(event);
}

void TQorAboutDialogfrm::paintEvent(QPaintEvent* event) {
    if (!gameMode) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    // The canvas is sized to the window in _eeAccess1Click, so one draw at the origin covers the
    // whole window.
    painter.drawImage(0, 0, canvas_);
}
