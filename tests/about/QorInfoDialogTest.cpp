/*
 * Tests the dialog: the text, position and width of each label, the fixed geometry of the window
 * and its widgets, the link colours under hover and click, and that OK accepts. The fixture swaps
 * the shellOpen hook for one that records each address it is given, so the tests read what a click
 * asks to open, and it puts the saved hook back afterwards.
 */
#include "QorInfoDialog.h"
#include "qtPrinters.h"
#include "shellOpen.h"

#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QColor TextColor(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

void MoveMouseOver(QWidget* widget) {
    // The event is aimed at the widget's centre in its own coordinates, and the global position is
    // mapped from that same point.
    const QPointF position(widget->width() / 2, widget->height() / 2);
    QMouseEvent move(QEvent::MouseMove, position, widget->mapToGlobal(position), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    // sendEvent delivers the move at once, so the hover colours can be checked on the next line.
    QApplication::sendEvent(widget, &move);
}

class AboutWindow : public testing::Test {
  protected:
    void SetUp() override {
        shellOpen = [this](const QUrl& address) { opened.append(address.toString()); };
    }
    void TearDown() override { shellOpen = savedShellOpen; }

    // This is initialised when the fixture is constructed, before SetUp replaces the hook, so
    // TearDown restores the original.
    std::function<void(const QUrl&)> savedShellOpen = shellOpen;
    QStringList opened;
    TQorAboutDialogfrm window;
};

struct PlacedText {
    const char* control;
    QPoint position;
    QString text;
};

TEST_F(AboutWindow, ShowsItsTextsInPlaceAndUnclipped) {
    // Each row names a label by its object name and gives its top-left position and its text.
    const PlacedText expected[] = {
        {"Label1", {144, 13}, "Korvex 0.13 BETA"},
        {"Label2", {144, 29}, "programmed by Velmor Quistrand"},
        {"Label5", {219, 42}, "alias Vantrel"},
        {"Label3", {144, 63}, "Mail:"},
        {"mailLink", {174, 63}, "vantrel@example.org"},
        {"Label4", {144, 79}, "Web:"},
        {"siteLink", {174, 79}, "vantrel.example.org"},
    };
    const QRect client(0, 0, 380, 150);
    for (const PlacedText& row : expected) {
        const auto* label = window.findChild<QLabel*>(row.control);
        ASSERT_NE(label, nullptr) << row.control;
        EXPECT_EQ(label->text(), row.text) << row.control;
        EXPECT_EQ(label->pos(), row.position) << row.control;
        // The label must be at least as wide as its text in its own font, so that none of the text
        // is cut off.
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(row.text)) << row.control;
        EXPECT_TRUE(client.contains(label->geometry())) << row.control;
    }
    EXPECT_TRUE(window.Label1->font().bold());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvex 0.13 BETA"));
    EXPECT_EQ(window.size(), QSize(380, 150));
    // Equal minimum and maximum sizes keep the dialog from being resized.
    EXPECT_EQ(window.minimumSize(), window.maximumSize()) << "the dialog is not resizable";
    EXPECT_EQ(window.Button1->text(), QStringLiteral("OK"));
    EXPECT_EQ(window.Button1->geometry(), QRect(152, 118, 75, 25));
    EXPECT_EQ(window.Panel1->geometry(), QRect(9, 13, 104, 104));
    EXPECT_EQ(window.Image1->geometry(), QRect(2, 2, 100, 100));
    EXPECT_EQ(window.Image1->pixmap().size(), QSize(100, 100));
    EXPECT_EQ(window._eeAccess1->geometry(), QRect(7, 80, 90, 17));
    EXPECT_TRUE(window._eeAccess1->isHidden());
    EXPECT_FALSE(window.gameMode);
}

TEST_F(AboutWindow, LinksAreBlueUnderlinedWithHandCursor) {
    for (const QLabel* link : {window.mailLink, window.siteLink}) {
        EXPECT_EQ(TextColor(link), QColor(Qt::blue)) << link->objectName().toStdString();
        EXPECT_TRUE(link->font().underline());
        EXPECT_EQ(link->cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(AboutWindow, HoverTurnsTheLinkUnderTheMouseRed) {
    MoveMouseOver(window.mailLink);
    EXPECT_EQ(TextColor(window.mailLink), QColor(Qt::red));
    EXPECT_EQ(TextColor(window.siteLink), QColor(Qt::blue));

    MoveMouseOver(window.siteLink);
    EXPECT_EQ(TextColor(window.mailLink), QColor(Qt::blue));
    EXPECT_EQ(TextColor(window.siteLink), QColor(Qt::red));

    // A move over an empty part of the form, off both links, must turn both of them back to blue.
    QMouseEvent bareForm(QEvent::MouseMove, QPointF(300, 140), window.mapToGlobal(QPointF(300, 140)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &bareForm);
    EXPECT_EQ(TextColor(window.mailLink), QColor(Qt::blue));
    EXPECT_EQ(TextColor(window.siteLink), QColor(Qt::blue));
}

TEST_F(AboutWindow, ClickingALinkOpensItsAddressAndTurnsItBlue) {
    MoveMouseOver(window.mailLink);
    // A click on the link under the mouse turns it from red back to blue.
    QTest::mouseClick(window.mailLink, Qt::LeftButton);
    EXPECT_EQ(TextColor(window.mailLink), QColor(Qt::blue));
    QTest::mouseClick(window.siteLink, Qt::LeftButton);
    // Label3 is no link, so clicking it must add nothing to the recorded addresses.
    QTest::mouseClick(window.Label3, Qt::LeftButton);
    // The mail link opens with the mailto scheme and the site link with http, in the order they
    // were clicked.
    EXPECT_EQ(opened, QStringList({"mailto:vantrel@example.org", "http://vantrel.example.org"}));
}

TEST_F(AboutWindow, OkClosesWithAcceptedResult) {
    // The window is shown first, so that closing it through OK can make isVisible false.
    window.show();
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

} // namespace
