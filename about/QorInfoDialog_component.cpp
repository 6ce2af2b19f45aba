#include "QorInfoDialog_component.h"

#include "QorInfoDialog.h"
#include "errorDisplay.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QWidget>

TQorAboutDialog::TQorAboutDialog(QWidget* owner) : QObject(owner), owner(owner) {
    // Watches for the owner's first showing; every event passes on unchanged.
    if (owner) owner->installEventFilter(this);
}

void TQorAboutDialog::setEetOwnerCaption(bool value) {
    ownerCaption = value;
    applyCaptionRule();
}

void TQorAboutDialog::Loaded() {
    if (!loading) return;
    loading = false;
    if (owner) owner->removeEventFilter(this);
    applyCaptionRule();
    AddAboutMenuItem();
}

bool TQorAboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner && event->type() == QEvent::Show) Loaded();
    return false;
}

// Only a top-level window has a caption and a window menu of its own.
QWidget* TQorAboutDialog::ownerWindow() const {
    return owner && owner->isWindow() ? owner : nullptr;
}

void TQorAboutDialog::applyCaptionRule() {
    if (ownerCaption && !loading && ownerWindow()) ownerWindow()->setWindowTitle(ApplicationTitle());
}

// Qt cannot extend the title bar's window menu, so the entry goes into the window's right-click menu, after a
// separator, and onto F1.
void TQorAboutDialog::AddAboutMenuItem() {
    QWidget* window = ownerWindow();
    if (!window) return;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* about = new QAction(QStringLiteral("&About"), this);
    about->setShortcut(Qt::Key_F1);
    connect(about, &QAction::triggered, this, &TQorAboutDialog::ShowAboutWindow);
    window->addAction(separator);
    window->addAction(about);
    if (window->contextMenuPolicy() == Qt::DefaultContextMenu)
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TQorAboutDialog::ShowAboutWindow() {
    // Owned by the window whose menu opened it, so that it stays above that window, but centred on
    // the desktop rather than over its owner.
    TQorAboutDialogfrm about(ownerWindow());
    if (const QScreen* screen = about.screen()) {
        QRect place(QPoint(), about.frameSize());
        place.moveCenter(screen->availableGeometry().center());
        about.move(place.topLeft());
    }
    about.exec();
}
