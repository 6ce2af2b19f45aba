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

constexpr int clientWidth = 380;
constexpr int clientHeight = 150;

const QString authorMail = QStringLiteral("vantrel@example.org");
const QString authorSite = QStringLiteral("vantrel.example.org");

std::uint32_t clockSeed() {
    return static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count());
}

void setTextColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
}

} // namespace

TQorAboutDialogfrm::TQorAboutDialogfrm(QWidget* parent) : QDialog(parent), randomSeed(clockSeed) {
    setFixedSize(clientWidth, clientHeight);
    setFont(DefaultFont());
    setMouseTracking(true);

    Label1 = addLabel(this, "Label1", {144, 13}, QString());
    QFont bold = font();
    bold.setBold(true);
    Label1->setFont(bold);
    Label2 = addLabel(this, "Label2", {144, 29}, QStringLiteral("programmed by Velmor Quistrand"));
    Label5 = addLabel(this, "Label5", {219, 42}, QStringLiteral("alias Vantrel"));
    Label3 = addLabel(this, "Label3", {144, 63}, QStringLiteral("Mail:"));
    mailLink = addLabel(this, "mailLink", {174, 63}, authorMail);
    Label4 = addLabel(this, "Label4", {144, 79}, QStringLiteral("Web:"));
    siteLink = addLabel(this, "siteLink", {174, 79}, authorSite);
    // The link's hint keeps the scheme of its address; a dialog has no status bar, so it is never shown.
    mailLink->setStatusTip(QStringLiteral("mailto:"));
    siteLink->setStatusTip(QStringLiteral("http://"));
    for (QLabel* link : {mailLink, siteLink}) {
        QFont underlined = font();
        underlined.setUnderline(true);
        link->setFont(underlined);
        link->adjustSize();
        setTextColor(link, Qt::blue);
        link->setCursor(Qt::PointingHandCursor);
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
    Image1->setPixmap(drawAboutPicture());

    _eeAccess1 = addLabel(Panel1, "_eeAccess1", {7, 80}, QString());
    QFont fixedPitch(QStringLiteral("Courier New"), 11, QFont::Bold);
    fixedPitch.setStyleHint(QFont::TypeWriter);
    _eeAccess1->setFont(fixedPitch);
    _eeAccess1->resize(90, 17);
    _eeAccess1->setAcceptDrops(true);
    _eeAccess1->hide();

    _ee1Images = drawSnakeTiles();

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(152, 118, 75, 25);

    ee1Timer.setInterval(150);
    ee1Timer.setTimerType(Qt::PreciseTimer);

    connect(Button1, &QPushButton::clicked, this, &TQorAboutDialogfrm::Button1Click);
    connect(&ee1Timer, &QTimer::timeout, this, &TQorAboutDialogfrm::ee1TimerTimer);
    for (QLabel* label : labels())
        label->installEventFilter(this);
    Image1->installEventFilter(this);

    FormCreate();
}

QLabel* TQorAboutDialogfrm::addLabel(QWidget* parent, const char* name, QPoint position,
                                     const QString& text) {
    QLabel* label = NewLabel(parent, text, position.x(), position.y());
    label->setObjectName(QLatin1String(name));
    return label;
}

std::array<QLabel*, 8> TQorAboutDialogfrm::labels() const {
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
    setTextColor(mailLink, Qt::blue);
    setTextColor(siteLink, Qt::blue);
    setTextColor(link, Qt::red);
}

void TQorAboutDialogfrm::FormMouseMove() {
    setTextColor(mailLink, Qt::blue);
    setTextColor(siteLink, Qt::blue);
}

void TQorAboutDialogfrm::siteLinkClick(QLabel* link) {
    shellOpen(QUrl(link->statusTip() + link->text()));
    setTextColor(mailLink, Qt::blue);
    setTextColor(siteLink, Qt::blue);
}

bool TQorAboutDialogfrm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Image1) {
        if (event->type() != QEvent::MouseButtonDblClick) return false;
        Image1DblClick();
        return true;
    }
    if (watched == _eeAccess1) return puzzleEvent(event);
    // The other watched objects are the labels that offer their letters.
    auto* label = qobject_cast<QLabel*>(watched);
    if (!label) return false;
    if (puzzleOpen) return letterLabelEvent(label, event);
    if (label == mailLink || label == siteLink) return linkEvent(label, event);
    return false;
}

bool TQorAboutDialogfrm::linkEvent(QLabel* link, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseMove: mailLinkMouseMove(link); return true;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton && link->rect().contains(mouse->position().toPoint()))
            siteLinkClick(link);
        return true;
    }
    default: return false;
    }
}

void TQorAboutDialogfrm::keyPressEvent(QKeyEvent* event) {
    if (gameMode)
        FormKeyDown(event->key());
    else
        QDialog::keyPressEvent(event);
}

void TQorAboutDialogfrm::mouseMoveEvent(QMouseEvent* event) {
    FormMouseMove();
    QDialog::mouseMoveEvent(event);
}

void TQorAboutDialogfrm::paintEvent(QPaintEvent* event) {
    if (!gameMode) {
        QDialog::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.drawImage(0, 0, canvas);
}
