/*
 * Checks the about component from its owner's side. Once the owner is shown, the component may
 * replace the owner's caption with the application title, appends a separator and an About entry
 * with F1 to the owner's actions, and opens a new modal about window for each request. Each test
 * builds one owner widget in SetUp, creates the component with that owner as parent, and shows the
 * owner only where loading must already have happened. Modal windows and popup menus block the
 * calling test, so a zero-delay timer queued before the blocking call inspects and closes them
 * from inside the nested event loop.
 */
#include "QorInfoDialog_component.h"
#include "QorInfoDialog.h"
#include "qtPrinters.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The caption the component gives the owner while eetOwnerCaption is true; owner titles are
// compared against it exactly.
const QString kApplicationTitle = QStringLiteral("Korvex 0.13 BETA");
// Differs from the application title, so a test can tell whether the component overwrote the
// owner's caption.
const QString kOwnCaption = QStringLiteral("Eingabe (Korvex 0.1 Beta by Velmor Quistrand)");

/// What a visit to the about window showed.
struct AboutVisit {
    bool seen = false;
    bool modal = false;
    QString caption;
    // QPointer turns null once the window is destroyed, so after the modal loop returns a test can
    // check that closing released the window.
    QPointer<TQorAboutDialogfrm> window;
};

/// Closes the next about window through its OK button as soon as it is shown modally.
void CloseAboutWindowWhenShown(AboutVisit& visit) {
    // A zero-delay timer fires only when an event loop runs, and for the caller that is the modal
    // loop the about window starts, so activeModalWidget is the new window by then. The lambda
    // captures visit by reference, so visit must outlive the call that opens the window.
    QTimer::singleShot(0, [&visit] {
        auto* about = qobject_cast<TQorAboutDialogfrm*>(QApplication::activeModalWidget());
        if (!about) {
            ADD_FAILURE() << "no modal about window";
            return;
        }
        // Recorded before the click because clicking OK ends the modal loop and the window may be
        // gone afterwards.
        visit = {true, about->isModal(), about->windowTitle(), about};
        QTest::mouseClick(about->Button1, Qt::LeftButton);
    });
}

/// Records every event that reaches it and lets all of them pass on.
class EventLog : public QObject {
  public:
    QList<QEvent::Type> types;
    bool eventFilter(QObject*, QEvent* event) override {
        types.append(event->type());
        // Returning false passes each event on to later filters and to the owner, so logging
        // changes nothing.
        return false;
    }
};

class AboutComponent : public testing::Test {
  protected:
    void SetUp() override {
        owner.setWindowTitle(kOwnCaption);
        owner.resize(240, 120);
    }
    // As a member, the owner is destroyed after each test and takes the component and any children
    // created on it with it.
    QWidget owner;
};

TEST_F(AboutComponent, OwnerShowsTheApplicationTitleOnceShown) {
    // Constructing the component leaves the caption alone; the change waits until the owner is
    // shown.
    new TQorAboutDialog(&owner);
    EXPECT_EQ(owner.windowTitle(), kOwnCaption) << "the owner is still being set up";
    owner.show();
    EXPECT_EQ(owner.windowTitle(), kApplicationTitle);
}

TEST_F(AboutComponent, CaptionRuleFollowsEetOwnerCaption) {
    auto* component = new TQorAboutDialog(&owner);
    EXPECT_TRUE(component->eetOwnerCaption());
    // Turned off before show, so loading keeps the owner's own caption.
    component->setEetOwnerCaption(false);
    owner.show();
    EXPECT_EQ(owner.windowTitle(), kOwnCaption);

    owner.setWindowTitle(QStringLiteral("anders"));
    // After loading, switching the rule on writes the title immediately, while switching it off
    // leaves whatever caption is there.
    component->setEetOwnerCaption(true);
    EXPECT_EQ(owner.windowTitle(), kApplicationTitle) << "writing true after loading applies at once";
    owner.setWindowTitle(QStringLiteral("anders"));
    component->setEetOwnerCaption(false);
    EXPECT_EQ(owner.windowTitle(), QStringLiteral("anders"));
}

TEST_F(AboutComponent, OwnerThatIsNoWindowGetsNeitherCaptionNorEntry) {
    auto* child = new QWidget(&owner);
    child->setWindowTitle(QStringLiteral("Kind"));
    // The owner here is a child widget rather than a top-level window, so neither the child nor
    // the real window is touched.
    new TQorAboutDialog(child);
    owner.show();
    EXPECT_EQ(child->windowTitle(), QStringLiteral("Kind"));
    EXPECT_EQ(owner.windowTitle(), kOwnCaption);
    EXPECT_TRUE(child->actions().isEmpty());
    EXPECT_TRUE(owner.actions().isEmpty());
}

TEST_F(AboutComponent, OwnerMenuEndsWithSeparatorAndAbout) {
    auto* existing = new QAction(QStringLiteral("Vorhanden"), &owner);
    owner.addAction(existing);
    auto* component = new TQorAboutDialog(&owner);
    owner.show();
    component->Loaded(); // a second call adds nothing

    const QList<QAction*> actions = owner.actions();
    // Three actions, not four, prove that the second Loaded call appended no second separator or
    // entry.
    ASSERT_EQ(actions.size(), 3);
    EXPECT_EQ(actions[0], existing);
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text(), QStringLiteral("&About"));
    EXPECT_EQ(actions[2]->shortcut(), QKeySequence(Qt::Key_F1));
    // ActionsContextMenu turns the owner's action list into its right-click menu, which is how the
    // entry reaches the context menu.
    EXPECT_EQ(owner.contextMenuPolicy(), Qt::ActionsContextMenu);
}

TEST_F(AboutComponent, RightClickMenuOpensTheAboutWindowModallyAndOkReleasesIt) {
    new TQorAboutDialog(&owner);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    QStringList menuTexts;
    AboutVisit visit;
    // Queued before the right-click because the context menu runs its own loop; the timer reads
    // the popup from inside it, arms the about-window closer, and then picks the entry by its
    // mnemonic.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu) {
            ADD_FAILURE() << "no context menu";
            return;
        }
        for (QAction* action : menu->actions())
            menuTexts.append(action->isSeparator() ? QStringLiteral("|") : action->text());
        // Armed before the key click, so its timer is already queued when the click starts the
        // about window's modal loop.
        CloseAboutWindowWhenShown(visit);
        QTest::keyClick(menu, Qt::Key_A); // the entry's mnemonic
    });
    // This call returns only after both the menu loop and the modal loop have ended.
    QTest::mouseClick(owner.windowHandle(), Qt::RightButton, {}, QPoint(40, 40));

    // The owner has no actions of its own in this test, so the menu holds only the separator and
    // the entry.
    EXPECT_EQ(menuTexts, QStringList({"|", "&About"}));
    EXPECT_TRUE(visit.seen);
    EXPECT_TRUE(visit.modal);
    EXPECT_EQ(visit.caption, kApplicationTitle);
    EXPECT_TRUE(visit.window.isNull()) << "the about window is released when it closes";
}

TEST_F(AboutComponent, F1OpensANewAboutWindowEachTime) {
    new TQorAboutDialog(&owner);
    owner.show();
    // Two rounds show that F1 still works after the first about window has closed, and that each
    // round gets a window that is then destroyed.
    for (int visitNumber = 1; visitNumber <= 2; ++visitNumber) {
        // The owner must be active again before each press, or the F1 click would not reach its
        // shortcut.
        owner.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&owner)) << "visit " << visitNumber;
        AboutVisit visit;
        CloseAboutWindowWhenShown(visit);
        QTest::keyClick(&owner, Qt::Key_F1);
        EXPECT_TRUE(visit.seen) << "visit " << visitNumber;
        EXPECT_TRUE(visit.window.isNull()) << "visit " << visitNumber;
    }
}

TEST_F(AboutComponent, OtherEventsReachEarlierFiltersAndTheOwner) {
    EventLog earlier;
    // Installed before the component exists; Qt runs the most recently installed filter first, so
    // these events reach this filter only if whatever the component puts in front passes them on.
    owner.installEventFilter(&earlier);
    new TQorAboutDialog(&owner);
    owner.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&owner, &key);
    owner.close();

    EXPECT_TRUE(earlier.types.contains(QEvent::Show));
    EXPECT_TRUE(earlier.types.contains(QEvent::KeyPress));
    EXPECT_TRUE(earlier.types.contains(QEvent::Close));
    // Closing must still reach the owner and hide it, not just the filters.
    EXPECT_FALSE(owner.isVisible()) << "closing still closes the owner";
}

} // namespace
