#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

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
        messageBox = [this](const QString& title, const QString& text) {
            shown.push_back({title, text});
            if (whileShowing) whileShowing();
        };
    }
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
