#pragma once

#include <QString>
#include <QUndoCommand>
#include <array>
#include <cstdint>

#include "mathObjects.h"

class TvariableForm;

/// What a parameter sweeps and how its row shows it.
struct TSweep {
    double start = 0.0;
    double end = 0.0;
    double step = 0.0;
    int32_t colorFrom = 0;
    int32_t colorTo = 0;
    std::array<QString, 5> texts; ///< the row's texts: start, end, step and the two colours
    bool onSlider = false;        ///< the slider's value is not part of it: moving it is no step to undo

    bool operator==(const TSweep&) const = default;
};

/// A step of the parameter window that can be undone: the sweep of a variable, changed by applying,
/// or its switch between range and slider.
/// The variable's row is found by its record, since the rows are sorted by name.
class TSweepCommand : public QUndoCommand {
  public:
    TSweepCommand(TvariableForm& window, tvariable* variable, TSweep before, TSweep after);

    void redo() override;
    void undo() override;

  private:
    TvariableForm& window_;
    tvariable* variable_;
    TSweep before_;
    TSweep after_;
    bool done_ = true; ///< applying has changed the sweep already when the step is made
};
