/*
 * Checks how an error raised in a handler, or escaping an event, reaches the user. It is shown
 * later, from the event loop, as one message box at a time, with very long unbroken runs cut
 * short. The fixture swaps the global messageBox function for one that records title and text, and
 * it can run extra code while a box counts as open.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QObject>
#include <QTimer>

#include "dialogs.h"
#include "errorDisplay.h"
#include "korvexError.h"

namespace {

struct TShownMessage {
    QString title;
    QString text;
};

/// Records the message boxes instead of showing them.
class ErrorDisplay : public testing::Test {
  protected:
    void SetUp() override {
        saved_ = messageBox;
        // The replacement calls whileShowing as if the box's own event loop were running, so a
        // test can raise errors while a box is open.
        messageBox = [this](const QString& title, const QString& text) {
            shown.push_back({title, text});
            if (whileShowing) whileShowing();
        };
    }
    // Putting the saved function back keeps later tests, such as the one with the real box, from
    // calling into this fixture's recorder after the fixture is gone.
    void TearDown() override { messageBox = saved_; }

    std::vector<TShownMessage> shown;
    std::function<void()> whileShowing;

  private:
    std::function<void(const QString&, const QString&)> saved_;
};

/// An object whose event handling fails.
class TFailingObject : public QObject {
  public:
    bool event(QEvent*) override { RaiseDivideByZero(); }
};

} // namespace

TEST_F(ErrorDisplay, HandlerErrorShowsItsMessageUnderTheApplicationTitle) {
    RunHandler([] { RaiseInvalidFloat("abc"); });
    EXPECT_TRUE(shown.empty()) << "shown only once the event is handled";
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Korvex 0.13 BETA");
    EXPECT_EQ(shown[0].text, "'abc' ist kein gültiger Gleitkommawert");
}

TEST_F(ErrorDisplay, ErrorEscapingAnEventReachesTheDisplayAndTheProgramGoesOn) {
    TFailingObject failing;
    QEvent event(QEvent::User);
    // The sender is told the event was not handled, and the message only appears once queued
    // events are processed.
    EXPECT_FALSE(QCoreApplication::sendEvent(&failing, &event));
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Gleitkommadivision durch Null");
}

TEST_F(ErrorDisplay, NoSecondBoxWhileOneIsOpen) {
    // The box runs its own event loop; errors raised meanwhile must not open boxes on top of it.
    whileShowing = [] {
        RunHandler([] { RaiseOverflow(); });
        RunHandler([] { RaiseOverflow(); });
        QCoreApplication::processEvents();
    };
    RunHandler([] { RaiseRangeError(); });
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "Fehler bei Bereichsprüfung");

    whileShowing = nullptr;
    RunHandler([] { RaiseRangeError(); });
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 2u) << "the next error after the box closed is shown again";
}

TEST_F(ErrorDisplay, LongRunsWithoutBlanksAreShortenedSoThatTheEndOfTheMessageShows) {
    const std::string pasted(32767, '7');
    RunHandler([&] { RaiseInvalidFloat(pasted); });
    RunHandler([] { RaiseInvalidFloat("12345678901234567890"); });
    QCoreApplication::processEvents();
    ASSERT_EQ(shown.size(), 2u);
    // A run of 32767 digits keeps 29 at each end around an ellipsis, while the 20 digits of the
    // second text stay whole.
    EXPECT_EQ(shown[0].text,
              "'" + QString(29, '7') + "…" + QString(29, '7') + "' ist kein gültiger Gleitkommawert");
    EXPECT_EQ(shown[1].text, "'12345678901234567890' ist kein gültiger Gleitkommawert") << "short texts stay";
}

TEST(MessageBox, ShowsTheTextAsItIs) {
    // The zero-delay timer fires inside the modal loop of the box opened below, so it can inspect
    // the box and then accept it, which ends the loop and lets messageBox return.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        EXPECT_EQ(box->textFormat(), Qt::PlainText) << "a typed <b> is no markup";
        EXPECT_EQ(box->windowTitle(), "Korvex 0.13 BETA");
        EXPECT_EQ(box->text(), "'<b>1</b>' ist kein gültiger Gleitkommawert");
        box->accept();
    });
    messageBox("Korvex 0.13 BETA", "'<b>1</b>' ist kein gültiger Gleitkommawert");
}
