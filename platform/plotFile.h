#pragma once

// A plot file: everything the user set, in a versioned JSON text that people can read and write.
//
//   {
//     "korvex": 1,
//     "formulas": [ {"text": "sin(a x)", "longVariables": false, "checked": true, "color": "clRed"} ],
//     "parameters": [ {"name": "a", "start": -10, "end": 10, "step": 1,
//                      "startText": "-10", "endText": "+10", "stepText": "+1",
//                      "colorFrom": "clBlue", "colorTo": "clRed", "gradient": true,
//                      "slider": false, "value": 0} ],
//     "view": {"originX": 311, "originY": 228, "scaleX": 50, "scaleY": -50, "gridX": 50, "gridY": 50,
//              "zoomSteps": 0, "centered": true},
//     "toggles": {"grid": false, "derivatives": false, "extrema": true, "doubleBuffer": true,
//                 "simpleZoom": false, "extremaLocus": false, "skipJumps": false, "legend": false},
//     "session": {"file": "/home/…/sinus.korvex", "saved": true,
//                 "formulas": {"x": 208, "y": 58, "width": 433, "height": 189, "shown": true},
//                 "plot": {…}, "parameters": {…}}
//   }
//
// Formulas are in list order; parameters name the variables of the parameter window other than x.
// The row texts of a parameter are optional (the numbers in the number format stand in), and so
// are its slider and value (files written before sliders: it sweeps, from its start), and so
// is "session", which only the kept session holds. Keys the reader does not know are
// left alone. Only QtCore is used, so that the reader can be fuzzed without the windows.

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "colorText.h"

/// The format version this program writes; it reads this one and every older one.
inline constexpr int kPlotFileVersion = 1;
/// Larger files are refused unread: no plot a user makes comes near it.
inline constexpr qint64 kLargestPlotFile = 16 * 1024 * 1024;

struct TPlotFormula {
    std::string text;           ///< as typed; parsed again when the file is opened
    bool longVariables = false; ///< read with "lange Variablen"
    bool checked = true;
    int32_t color = clBlack;

    bool operator==(const TPlotFormula&) const = default;
};

struct TPlotParameter {
    std::string name; ///< lower case, as the engine registers it
    double start = -10.0;
    double end = 10.0;
    double step = 1.0;
    /// The texts of the parameter window's row: what the user typed, shown as it was.
    std::string startText;
    std::string endText;
    std::string stepText;
    int32_t colorFrom = clBlue;
    int32_t colorTo = clRed;
    bool gradient = true; ///< the row shows and remembers its colours ("Farbe" ticked)
    bool slider = false;  ///< the parameter stands at value instead of sweeping ("Regler")
    double value = 0.0;   ///< the slider's value, kept also while the parameter sweeps

    bool operator==(const TPlotParameter&) const = default;
};

struct TPlotView {
    int32_t originX = 0; ///< pixel of world x = 0, from the plot window's left edge
    int32_t originY = 0;
    double scaleX = 50.0;
    double scaleY = -50.0;
    int32_t gridX = 50;
    int32_t gridY = 50;
    int32_t zoomSteps = 0; ///< wheel steps out since the last zoom settings; decides the next factor
    bool centered = true;  ///< the origin stays at the window's centre until the user pans

    bool operator==(const TPlotView&) const = default;
};

struct TPlotToggles {
    bool grid = false;
    bool derivatives = false;
    bool extrema = true;
    bool doubleBuffer = true;
    bool simpleZoom = false;
    bool extremaLocus = false;
    bool skipJumps = false;
    bool legend = false; ///< optional in the file: files written before the legend have none

    bool operator==(const TPlotToggles&) const = default;
};

/// A window's client area on the screen and whether it is shown.
struct TWindowPlace {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    bool shown = true;

    bool operator==(const TWindowPlace&) const = default;
};

/// What the kept session holds beyond the plot: where the windows were and which file was open.
struct TPlotSession {
    TWindowPlace formulas;
    TWindowPlace plot;
    TWindowPlace parameters;
    std::string file;   ///< the plot's file; empty for a plot never saved
    bool saved = false; ///< the plot was as in its file

    bool operator==(const TPlotSession&) const = default;
};

struct TPlotFile {
    std::vector<TPlotFormula> formulas;
    std::vector<TPlotParameter> parameters;
    TPlotView view;
    TPlotToggles toggles;
    std::optional<TPlotSession> session; ///< only in the kept session

    bool operator==(const TPlotFile&) const = default;
};

/// The file's text, indented, with a line break at the end.
QByteArray WritePlotFile(const TPlotFile& plot);

/// Reads a plot file's text. Raises an error whose message says what is wrong and where: the line
/// and column of a syntax error, the key of a missing or wrong value ("formulas[2].color"), a
/// version newer than this program's. The formulas are not parsed here (CheckPlotFile).
TPlotFile ReadPlotFile(const QByteArray& text);

/// Checks what only the engine can tell: every formula parses and has a derivative, every
/// parameter's name is one variable and named once. Raises an error naming the formula by its
/// number in the list and its text, or the parameter.
void CheckPlotFile(const TPlotFile& plot);
