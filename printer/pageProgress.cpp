/*
 * The constructor registers its dialog as the current one and the destructor clears it. Current
 * therefore points at a dialog only while a TPageProgress lives.
 */
#include "pageProgress.h"

#include "errorDisplay.h"

namespace {

/// A page that takes longer shows its progress.
constexpr int kProgressDelayMs = 500;

} // namespace

TPageProgress::TPageProgress(const QString& label, QWidget* owner)
    : dialog_(label, QStringLiteral("Abbrechen"), 0, 0, owner) {
    dialog_.setWindowTitle(ApplicationTitle());
    dialog_.setWindowModality(Qt::ApplicationModal);
    dialog_.setMinimumDuration(kProgressDelayMs);
    current_ = &dialog_;
}

TPageProgress::~TPageProgress() {
    current_ = nullptr;
}
