#include "QorInfoDialog_component.h"

#include "QorInfoDialog.h"
#include "errorDisplay.h"

#include <QAction>
#include <QEvent>
#include <QScreen>
#include <QWidget>

TQorAboutDialog::TQorAboutDialog(QWidget* owner) : QObject(owner), owner_(owner) {
    about_ = new QAction(QStringLiteral("&About"), this);
    about_->setShortcut(Qt::Key_F1);
    ConnectHandler(about_, &QAction::triggered, this, &TQorAboutDialog::ShowAboutWindow);
    // Watches for the owner's first showing; every event passes on unchanged.
    if (owner) owner->installEventFilter(this);
}

void TQorAboutDialog::setEetOwnerCaption(bool value) {
    ownerCaption_ = value;
    ApplyCaptionRule();
}

void TQorAboutDialog::Loaded() {
    if (!loading_) return;
    loading_ = false;
    if (owner_) owner_->removeEventFilter(this);
    ApplyCaptionRule();
    AddAboutMenuItem();
}

bool TQorAboutDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Show) RunHandler([this] { Loaded(); });
    return false;
}

// Only a top-level window has a caption and a window menu of its own.
QWidget* TQorAboutDialog::OwnerWindow() const {
    return owner_ && owner_->isWindow() ? owner_ : nullptr;
}

void TQorAboutDialog::ApplyCaptionRule() {
    if (ownerCaption_ && !loading_ && OwnerWindow()) OwnerWindow()->setWindowTitle(ApplicationTitle());
}

// Qt cannot extend the title bar's window menu, so the entry goes into the window's right-click menu, after a
// separator, and onto F1.
void TQorAboutDialog::AddAboutMenuItem() {
    QWidget* window = OwnerWindow();
    if (!window) return;
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    window->addAction(separator);
    window->addAction(about_);
    if (window->contextMenuPolicy() == Qt::DefaultContextMenu)
        window->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TQorAboutDialog::ShowAboutWindow() {
    // Owned by the window whose menu opened it, so that it stays above that window, but centred on
    // the desktop rather than over its owner.
    TQorAboutDialogfrm about(OwnerWindow());
    if (const QScreen* screen = about.screen()) {
        QRect place(QPoint(), about.frameSize());
        place.moveCenter(screen->availableGeometry().center());
        about.move(place.topLeft());
    }
    about.exec();
}
