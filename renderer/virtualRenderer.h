#pragma once

// The device-independent plot renderer: maps world coordinates to pixels and draws axes, grid,
// labels and curves through six drawing callbacks. It never draws by itself, so the same renderer
// serves the window, an off-screen bitmap, the print preview and the printer page.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>

#include "mathObjects.h"

struct TCurveTerm;
class TKeptSamples;
class TRasterPen;

/// A point in world coordinates.
struct TWorldPoint {
    double x = 0.0;
    double y = 0.0;
};

/// A pixel position.
struct TPixelPoint {
    int32_t x = 0;
    int32_t y = 0;
};

/// A pixel rectangle; right and bottom are the first column and row beyond the area.
struct TPixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    bool operator==(const TPixelRect&) const = default;
};

/// Thrown to stop a picture, by a beforeCurve callback or when a stop is requested; it is no error
/// and derives from nothing that error handlers catch.
struct TDrawingStopped {};

/// A request to stop drawing, made from any thread. The renderer's long loops look at it after every
/// small piece of work (a slice of columns, one evaluation of a refinement or a jump test), so a
/// picture ends with TDrawingStopped soon after the request, whatever it is doing.
class TStopSignal {
  public:
    void Request() { requested_ = true; }
    bool Requested() const { return requested_; }
    /// Throws TDrawingStopped once a stop has been requested.
    void Check() const {
        if (requested_) throw TDrawingStopped();
    }

  private:
    std::atomic<bool> requested_ = false;
};

/// The viewport, options and colours of a renderer: everything page rendering saves before it
/// rescales the picture for a page and restores afterwards with one assignment.
/// Colours hold red in bits 0-7, green in 8-15 and blue in 16-23.
struct TRendererSettings {
    bool showLabels = true;  ///< numbers at the grid positions of both axes
    bool showGrid = false;   ///< grid lines
    bool showFrame = false;  ///< a frame around clipRect
    bool showExtrema = true; ///< vertical marks at local extrema of curves
    int32_t tickLength = 10; ///< pixels across the axis
    int32_t gridX = 50;      ///< pixels between vertical grid positions; none are drawn when not positive
    int32_t gridY = 50;      ///< pixels between horizontal grid positions; none are drawn when not positive
    int32_t originX = 0;     ///< pixel column of world x = 0
    int32_t originY = 0;     ///< pixel row of world y = 0
    TPixelRect clipRect;     ///< the pixel area drawn into
    double scaleX = 50.0;    ///< pixels per world unit along x
    double scaleY = -50.0;   ///< pixels per world unit along y; negative so that world y grows upwards
    int32_t gridColor = 0x808080;
    int32_t axisColor = 0;
    int32_t frameColor = 0;
    int32_t extremaColor = 0x00FF00;
    bool skipJumps = false;        ///< no line where a curve jumps or has a pole between two columns
    bool showExtremaLocus = false; ///< lines through the extrema of the curves of each family

    bool operator==(const TRendererSettings&) const = default;
};

/// Pixel arithmetic is signed 32-bit: a result that does not fit raises "Fehler bei Bereichsprüfung".
class TVirtualRenderer : public TRendererSettings {
  public:
    int32_t currentColor = 0; ///< colour of the curve being drawn, restored after each extremum mark

    // Drawing callbacks; each may be empty. moveTo and lineTo must be bound before anything is
    // drawn, setColor before curves are drawn with showExtrema set; the others are optional.
    std::function<void(int32_t x, int32_t y)> moveTo;
    std::function<void(int32_t x, int32_t y)> lineTo; ///< up to but not including (x, y); the pen stays there
    std::function<void(int32_t x, int32_t y, const std::string& text)> textOut; ///< top-left corner at (x, y)
    std::function<int32_t(const std::string& text)> textWidth;
    std::function<int32_t(const std::string& text)> textHeight;
    std::function<void(int32_t color)> setColor;

    /// Not owned; when set, the lines and extremum marks of curves are drawn into it instead of
    /// through moveTo, lineTo and setColor, with the same pixels as the callbacks bound to the screen
    /// canvas of its raster; the callbacks' pen is moved to where the curve ends.
    TRasterPen* rasterPen = nullptr;
    /// Not owned; when set, the samples of the families drawn are kept in it for the next picture, and
    /// the columns it holds of the same families are taken from it instead of evaluated again.
    TKeptSamples* keptSamples = nullptr;

    /// Called on the drawing thread before each curve DrawFormula draws; may be empty. It may throw
    /// TDrawingStopped to end the picture between two curves.
    std::function<void()> beforeCurve;
    /// Not owned; when set, every drawing call and question about the picture throws TDrawingStopped
    /// soon after a stop is requested on it.
    const TStopSignal* stop = nullptr;

    TKorvex* engine = nullptr; ///< not owned; must be set before curves are drawn
    /// Threads that sample the curves of a family, the drawing thread included; 1 samples them one
    /// by one as they are drawn.
    unsigned samplingThreads = std::max(std::thread::hardware_concurrency(), 1U);

    /// Throws TDrawingStopped when a stop has been requested; costs one atomic load.
    void CheckStop() const {
        if (stop) stop->Check();
    }

    TRendererSettings& settings() { return *this; }
    const TRendererSettings& settings() const { return *this; }

    // Viewport
    TPixelPoint WorldToPixel(double x, double y) const;
    /// A zero scale raises the division error.
    TWorldPoint PixelToWorld(int32_t px, int32_t py) const;
    TWorldPoint PointToWorld(TPixelPoint p) const { return PixelToWorld(p.x, p.y); }
    /// Moves the origin so that WorldToPixel (x, y) is the integer centre of clipRect.
    void CenterOn(double x, double y);
    /// Multiplies both scales by factor, then centres on (x, y).
    void ZoomAt(double x, double y, double factor);
    void ZoomAtPoint(TWorldPoint p, double factor) { ZoomAt(p.x, p.y, factor); }

    // Drawing
    /// Frame, axes, tick marks, grid lines and labels.
    void DrawAxes();
    /// Draws a term, or a formula record once for every combination of its swept parameters (at
    /// most 5001 curves), each in a colour blended from the parameters' colour pairs. Where the
    /// term (a record's body) has no value, standIn's value is drawn, when it is given. slope, the
    /// derivative of that curve made with the record, finds the locus of extrema; without it the
    /// locus makes its own.
    void DrawFormula(TTerm* term, int32_t color, const TTerm* standIn = nullptr,
                     const TCurveTerm* slope = nullptr);
    /// Draws term as a function of variable over the columns of clipRect; columns where neither term
    /// nor standIn has a value are skipped. Without a variable the term is a constant, drawn as a
    /// horizontal line, and its errors reach the caller.
    void TraceCurve(const TTerm* term, tvariable* variable, const TTerm* standIn = nullptr);

    /// How many curves DrawFormula draws for term with the parameters' current ranges.
    static int CurveCount(const TTerm* term);

  private:
    void DrawVerticalGridPositions();
    void DrawHorizontalGridPositions();
    void SweepParameters(const TTerm* formula, const TVariableArray& sweep, const TTerm* standIn);
    int32_t BlendedColor(const TVariableArray& sweep) const;
    void TraceConstant(const TTerm* term);
};
