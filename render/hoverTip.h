#pragma once

// The plot window's tooltip: when the mouse rests near an extremum mark, a zero or a curve, it names
// it with its coordinates, refined to full double precision. The answer is worked out away from the
// window and shown when it is ready; it also comes while another window of the program is active.

#include <QObject>
#include <QPoint>
#include <memory>

class QTimer;
class THoverJob;
class TrenderOutputForm;

class THoverTip : public QObject {
  public:
    /// Watches window for the toolkit's tooltip event, which comes when the mouse rests.
    explicit THoverTip(TrenderOutputForm* window);
    ~THoverTip() override;

    /// Stops the answer being worked out and waits for its thread. Whatever stops the window's
    /// picture stops it too.
    void Stop();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    /// Starts the answer for the client pixel position and shows it when it is done within the
    /// window's hoverWait.
    void Ask(QPoint position, QPoint globalPosition);
    /// Shows the finished answer, or its error.
    void Show();
    void Tick();

    TrenderOutputForm* window_;
    std::unique_ptr<THoverJob> job_; ///< the answer being worked out, until it is shown
    QPoint asked_;                   ///< the client pixel of its question
    QPoint askedGlobal_;             ///< the same on the screen, where the tooltip appears
    QTimer* timer_ = nullptr;        ///< looks after the answer being worked out
};
