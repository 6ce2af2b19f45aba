/*
 * Checks the zoom dialog that shows and sets the plot renderer's x and y scales and x and y grid
 * spacings. The fixture types all four fields in one call and reads them back in the order x
 * scale, y scale, x grid, y grid. Each test shows the dialog, types, confirms with OK or Enter,
 * and compares the renderer, the dialog's visibility and the collected messages. The refusal
 * tables show that fields are applied in that order, that the first refused field stops the rest,
 * and that each refusal gives one message.
 */
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "optionsFrm.h"
#include "renderOutputForm.h"
#include "windowsFixture.h"

namespace {

class ZoomDialog : public WindowsTest {
  protected:
    static TVirtualRenderer& Renderer() { return *renderOutputForm->renderer; }

    static void Type(const QString& scaleX, const QString& scaleY, const QString& gridX,
                     const QString& gridY) {
        optionsFrm->factorX->setText(scaleX);
        optionsFrm->factory->setText(scaleY);
        optionsFrm->intervalX->setText(gridX);
        optionsFrm->intervaly->setText(gridY);
    }

    static QStringList Fields() {
        return {optionsFrm->factorX->text(), optionsFrm->factory->text(), optionsFrm->intervalX->text(),
                optionsFrm->intervaly->text()};
    }
};

} // namespace

TEST_F(ZoomDialog, ShowsTheRenderersScalesAndGrid) {
    optionsFrm->show();
    // The y scale starts negative. A positive one turns the picture upside down (see the next
    // tests).
    EXPECT_EQ(Fields(), (QStringList{"50", "-50", "50", "50"}));
    optionsFrm->hide();

    // Four downward wheel notches (delta -120 each) sent to the plot window take the scales shown
    // from 50 and -50 to 5 and -5.
    for (int step = 0; step < 4; ++step) {
        QWheelEvent wheel(QPointF(100, 100), QPointF(100, 100), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(renderOutputForm, &wheel);
    }
    optionsFrm->show();
    EXPECT_EQ(Fields().mid(0, 2), (QStringList{"5", "-5"}));
}

TEST_F(ZoomDialog, OkWritesTheValuesAndCloses) {
    optionsFrm->show();
    // " 40" is accepted despite the leading space, and "$20" is taken as hexadecimal, giving the
    // 32 checked below.
    Type("100", "-25", " 40", "$20");
    QTest::mouseClick(optionsFrm->Button1, Qt::LeftButton);
    EXPECT_EQ(Renderer().scaleX, 100);
    EXPECT_EQ(Renderer().scaleY, -25);
    EXPECT_EQ(Renderer().gridX, 40);
    EXPECT_EQ(Renderer().gridY, 32);
    EXPECT_FALSE(optionsFrm->isVisible());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ZoomDialog, EnterInAFieldPressesOk) {
    optionsFrm->show();
    optionsFrm->factory->setText("25");
    QTest::keyClick(optionsFrm->factory, Qt::Key_Return);
    EXPECT_EQ(Renderer().scaleY, 25) << "a positive y scale turns the picture upside down";
    EXPECT_FALSE(optionsFrm->isVisible());
}

TEST_F(ZoomDialog, RefusedFieldsShowAMessageAndKeepTheDialogOpen) {
    struct TCase {
        QStringList typed;
        QString message;
        double scaleX;
        int32_t gridX;
    };
    // Each case gives the four typed fields, the one expected message, and the x scale and x grid
    // expected afterwards. In the fifth case, x grid 30 is applied before y grid -5 is refused.
    const std::vector<TCase> cases = {
        {{"100", "abc", "50", "50"}, "'abc' ist kein gültiger Gleitkommawert", 100, 50},
        {{"0", "-50", "50", "50"}, "Die Skalierung darf nicht 0 sein.", 50, 50},
        {{"20", "-0.0", "50", "50"}, "Die Skalierung darf nicht 0 sein.", 20, 50},
        {{"50", "-50", "0", "50"}, "Das Intervall muss größer als 0 sein.", 50, 50},
        {{"50", "-50", "30", "-5"}, "Das Intervall muss größer als 0 sein.", 50, 30},
        {{"50", "-50", "1.5", "50"}, "'1.5' ist kein gültiger Integerwert", 50, 50},
    };
    for (const TCase& refused : cases) {
        // Reset each time, because a case writes the fields that come before its refused one.
        Renderer().scaleX = 50;
        Renderer().scaleY = -50;
        Renderer().gridX = 50;
        Renderer().gridY = 50;
        messages.clear();
        optionsFrm->show();
        Type(refused.typed[0], refused.typed[1], refused.typed[2], refused.typed[3]);
        QTest::mouseClick(optionsFrm->Button1, Qt::LeftButton);
        ProcessEvents();
        ASSERT_EQ(messages.size(), 1u) << refused.message.toStdString();
        EXPECT_EQ(messages[0], refused.message);
        EXPECT_TRUE(optionsFrm->isVisible()) << refused.message.toStdString();
        EXPECT_EQ(Renderer().scaleX, refused.scaleX) << "fields before the refused one are in force";
        EXPECT_EQ(Renderer().gridX, refused.gridX);
        EXPECT_EQ(Renderer().gridY, 50) << "the last field is never reached";
        optionsFrm->hide();
    }
}

TEST_F(ZoomDialog, ClosingWithoutOkChangesNothingButThePlotStartsCountingWheelStepsAgain) {
    // Closing the dialog in any way resets the count of wheel steps to 0.
    renderOutputForm->wheelSteps = 3;
    // The dialog runs modally, so trigger() below returns only after it closes. The typing and
    // closing therefore run from a zero timer inside the dialog's own event loop.
    QTimer::singleShot(0, optionsFrm, [] {
        ASSERT_TRUE(optionsFrm->isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), optionsFrm);
        Type("1", "2", "3", "4");
        optionsFrm->close();
    });
    renderOutputForm->AlleEinstellungen1->trigger();
    EXPECT_EQ(Renderer().scaleX, 50);
    EXPECT_EQ(Renderer().gridY, 50);
    EXPECT_EQ(renderOutputForm->wheelSteps, 0);
}

TEST_F(ZoomDialog, HostileFieldTextsAreTakenOrRefusedWithAMessage) {
    struct TCase {
        QString typed;
        QString scaleMessage; ///< for the text in the x scale; empty when it is taken
        double scale;
        QString gridMessage; ///< for the text in the x spacing; empty when it is taken
        int32_t grid;
    };
    const QString noFloat = "'%1' ist kein gültiger Gleitkommawert";
    const QString noInteger = "'%1' ist kein gültiger Integerwert";
    const QString zeroScale = "Die Skalierung darf nicht 0 sein.";
    const QString scaleRange = "Der Betrag der Skalierung muss zwischen 1E-100 und 1E100 liegen.";
    const QString gridRange = "Das Intervall muss größer als 0 sein.";
    // Each text is tried once as the x scale and once as the x grid. "1e5" is a float but not an
    // integer; "0x10" is only an integer (16); 2147483648 exceeds the int32 range; "1e-999"
    // becomes 0 and gets the zero message; "1e999" is refused outright. Scales of magnitude 1e-100
    // and 1e100 are both taken.
    const std::vector<TCase> cases = {
        {"-", noFloat, 50, noInteger, 50},
        {"+ ", noFloat, 50, noInteger, 50},
        {"", noFloat, 50, noInteger, 50},
        {"   ", noFloat, 50, noInteger, 50},
        {"1e5", "", 1e5, noInteger, 50},
        {"1,5", noFloat, 50, noInteger, 50},
        {"inf", noFloat, 50, noInteger, 50},
        {"nan", noFloat, 50, noInteger, 50},
        {"0x10", noFloat, 50, "", 16},
        {"2147483648", "", 2147483648.0, noInteger, 50},
        {"2147483647", "", 2147483647.0, "", 2147483647},
        {"\uFF11\uFF12", noFloat, 50, noInteger, 50}, // fullwidth digits
        {"0", zeroScale, 50, gridRange, 50},
        {"-5", "", -5, gridRange, 50},
        {"1e-300", scaleRange, 50, noInteger, 50},
        {"1e300", scaleRange, 50, noInteger, 50},
        {"1e-310", scaleRange, 50, noInteger, 50}, // a denormal number
        {"1e-999", zeroScale, 50, noInteger, 50},  // too small for a double: 0
        {"1e999", noFloat, 50, noInteger, 50},
        {"-1e100", "", -1e100, noInteger, 50},
        {"1e-100", "", 1e-100, noInteger, 50},
    };
    // Resets the x scale, x grid and messages, types the two texts next to valid ones, clicks OK,
    // and returns whether the dialog stayed open before hiding it.
    const auto confirm = [this](const QString& scaleX, const QString& gridX) {
        Renderer().scaleX = 50;
        Renderer().gridX = 50;
        messages.clear();
        optionsFrm->show();
        Type(scaleX, "-50", gridX, "50");
        QTest::mouseClick(optionsFrm->Button1, Qt::LeftButton);
        ProcessEvents();
        const bool open = optionsFrm->isVisible();
        optionsFrm->hide();
        return open;
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        // Templates containing %1 get the typed text filled in. Empty messages stand for an
        // accepted text.
        const QString scaleMessage =
            c.scaleMessage.contains("%1") ? c.scaleMessage.arg(c.typed) : c.scaleMessage;
        EXPECT_EQ(confirm(c.typed, "50"), !scaleMessage.isEmpty()) << "a refused text keeps the dialog open";
        EXPECT_EQ(messages,
                  scaleMessage.isEmpty() ? std::vector<QString>{} : std::vector<QString>{scaleMessage});
        EXPECT_EQ(Renderer().scaleX, c.scale);

        const QString gridMessage = c.gridMessage.contains("%1") ? c.gridMessage.arg(c.typed) : c.gridMessage;
        EXPECT_EQ(confirm("50", c.typed), !gridMessage.isEmpty());
        EXPECT_EQ(messages,
                  gridMessage.isEmpty() ? std::vector<QString>{} : std::vector<QString>{gridMessage});
        EXPECT_EQ(Renderer().gridX, c.grid);
    }
}
