#include "hoverTip.h"

#include <QHelpEvent>
#include <QToolTip>
#include <memory>
#include <vector>

#include "errorDisplay.h"
#include "hoverText.h"
#include "inputForm.h"
#include "renderOutputForm.h"

namespace {

// A derivative that the formula window has not made: the derivative of a derivative record's body,
// owned for the time of one question.
struct TMadeSlopes {
    TKorvex& engine;
    std::vector<TTerm*> terms;

    explicit TMadeSlopes(TKorvex& owner) : engine(owner) {}
    TMadeSlopes(const TMadeSlopes&) = delete;
    TMadeSlopes& operator=(const TMadeSlopes&) = delete;
    ~TMadeSlopes() {
        for (TTerm* term : terms)
            engine.FreeTerm(term);
    }

    const TTerm* Of(const TTerm* record) {
        try {
            terms.push_back(engine.Derive(record->body, record->argVariable));
            return terms.back();
        } catch (const EKorvexError&) {
            return nullptr; // too large to differentiate: no slope
        }
    }
};

} // namespace

THoverTip::THoverTip(TrenderOutputForm* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

QString THoverTip::TextAt(QPoint position) const {
    TKorvex& engine = *window_->renderer->engine;
    TMadeSlopes madeSlopes(engine);
    // What RenderPicture draws, in its order.
    std::vector<TPlottedTerm> plotted;
    const bool showDerivatives = window_->Ableitungzeigen1->isChecked();
    for (const TFormulaEntry& entry : inputForm->CheckedEntries()) {
        const TTerm* formula = entry.formula;
        plotted.push_back({formula, formula->derivative ? formula->derivative->body : nullptr, false});
        if (showDerivatives && formula->derivative)
            plotted.push_back({formula->derivative, madeSlopes.Of(formula->derivative), true});
    }
    const THoverAnswer answer = HoverAt(*window_->renderer, plotted, position.x(), position.y());
    return QString::fromStdString(HoverText(engine, plotted, answer));
}

bool THoverTip::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_ || event->type() != QEvent::ToolTip) return false;
    const auto* help = static_cast<QHelpEvent*>(event);
    // A picture being drawn uses the terms and the variables' values; there is nothing to name yet.
    if (window_->PictureRunning()) {
        QToolTip::hideText();
        return true;
    }
    RunHandler([&] {
        const QString text = TextAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, window_);
    });
    return true;
}
