#pragma once

// The plot window's tooltip: when the mouse rests near an extremum mark, a zero or a curve, it names
// it with its coordinates, refined to full double precision.

#include <QObject>
#include <QString>

class QPoint;
class TrenderOutputForm;

class THoverTip : public QObject {
  public:
    /// Watches window for the toolkit's tooltip event, which comes when the mouse rests.
    explicit THoverTip(TrenderOutputForm* window);

    /// The text for the client pixel position, empty where nothing lies within reach.
    QString TextAt(QPoint position) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TrenderOutputForm* window_;
};
