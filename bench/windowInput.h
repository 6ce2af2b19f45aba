#pragma once

// Input to the program's windows as a user gives it, for the benchmarks that drive the real windows.

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "inputForm.h"
#include "renderOutputForm.h"

/// Types a formula and enters it with Return.
inline void EnterFormula(const char* text) {
    inputForm->formel->setText(QString::fromLatin1(text));
    QTest::keyClick(inputForm->formel, Qt::Key_Return);
}

/// A mouse event on the plot window, at a position in its client area.
inline void SendMouse(QEvent::Type type, QPoint position, Qt::MouseButton button, Qt::MouseButtons buttons) {
    QMouseEvent event(type, position, renderOutputForm->mapToGlobal(position), button, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(renderOutputForm, &event);
}
