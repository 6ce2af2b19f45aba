#include "hoverTip.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>
#include <chrono>
#include <exception>
#include <vector>

#include "errorDisplay.h"
#include "hoverJob.h"
#include "inputForm.h"
#include "renderOutputForm.h"

namespace {

/// How often an answer being worked out is looked after.
constexpr std::chrono::milliseconds kAnswerTick{15};

} // namespace

THoverTip::THoverTip(TrenderOutputForm* window) : QObject(window), window_(window) {
    // The toolkit sends tooltip events only to the active window and the windows that own it; the
    // plot's tooltip is wanted while the formula or the parameter window is being used too.
    window->setAttribute(Qt::WA_AlwaysShowToolTips);
    window->installEventFilter(this);
    timer_ = new QTimer(this);
    timer_->setInterval(kAnswerTick);
    connect(timer_, &QTimer::timeout, this, [this] { Tick(); });
}

THoverTip::~THoverTip() {
    Stop();
}

void THoverTip::Stop() {
    timer_->stop();
    job_.reset();
}

void THoverTip::Ask(QPoint position, QPoint globalPosition) {
    Stop();
    // What the picture draws, in its order.
    std::vector<const TFormulaDerivatives*> formulas;
    for (const TFormulaEntry& entry : inputForm->CheckedEntries())
        formulas.push_back(entry.derivatives.get());
    asked_ = position;
    askedGlobal_ = globalPosition;
    job_ = std::make_unique<THoverJob>(*window_->renderer->engine, window_->renderer->settings(),
                                       std::move(formulas), window_->Ableitungzeigen1->isChecked(),
                                       position.x(), position.y());
    if (job_->WaitFor(window_->hoverWait))
        Show();
    else
        timer_->start();
}

void THoverTip::Show() {
    timer_->stop();
    const std::unique_ptr<THoverJob> job = std::move(job_);
    RunHandler([&] {
        if (job->Failure()) std::rethrow_exception(job->Failure());
        if (job->Text().empty())
            QToolTip::hideText();
        else
            QToolTip::showText(askedGlobal_, QString::fromStdString(job->Text()), window_);
    });
}

void THoverTip::Tick() {
    if (job_ && job_->Done()) Show();
}

bool THoverTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_) return false;
    switch (event->type()) {
    case QEvent::ToolTip: {
        const auto* help = static_cast<QHelpEvent*>(event);
        // A picture or a page being drawn uses the terms and the variables' values; there is nothing
        // to name yet.
        if (window_->PictureRunning() || window_->DrawingPage()) {
            Stop();
            QToolTip::hideText();
        } else {
            Ask(help->pos(), help->globalPos());
        }
        return true;
    }
    case QEvent::MouseMove:
        // An answer for a place the mouse has left is no longer wanted.
        if (job_ && static_cast<QMouseEvent*>(event)->position().toPoint() != asked_) Stop();
        return false;
    case QEvent::Leave:
    case QEvent::MouseButtonPress:
    case QEvent::Wheel: Stop(); return false;
    default: return false;
    }
}
