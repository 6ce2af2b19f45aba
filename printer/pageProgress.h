#pragma once

// How far a page of many curves got while it is drawn for the printer or into a picture file. The
// dialog shows up only after a while, owned by the window that started the job, with "Abbrechen",
// and keeps the other windows from changing the formulas meanwhile. The page drawer reads the one
// that is current, sets its range and value and throws TPageCancelled once it is cancelled.

#include <QProgressDialog>

class QString;
class QWidget;

/// Thrown by a page drawer when the user stops the job: it is dropped without a message.
struct TPageCancelled {};

class TPageProgress {
  public:
    /// Shows label in a dialog owned by owner, once the page takes longer than half a second.
    TPageProgress(const QString& label, QWidget* owner);
    TPageProgress(const TPageProgress&) = delete;
    TPageProgress& operator=(const TPageProgress&) = delete;
    ~TPageProgress();

    /// The dialog of the page being drawn; none when no job shows its progress.
    static QProgressDialog* Current() { return current_; }

  private:
    static inline QProgressDialog* current_ = nullptr;
    QProgressDialog dialog_;
};
