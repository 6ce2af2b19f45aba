#pragma once

// Drawing callbacks that record every call as data, for comparing whole call sequences.

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "mathObjects.h"
#include "ownedTerm.h"
#include "virtualRenderer.h"

enum class TCallKind { MoveTo, LineTo, TextOut, TextWidth, TextHeight, SetColor };

struct TCall {
    TCallKind kind = TCallKind::MoveTo;
    int32_t x = 0;
    int32_t y = 0; ///< also the colour of SetColor
    std::string text;

    bool operator==(const TCall&) const = default;
};

inline TCall Move(int32_t x, int32_t y) {
    return {TCallKind::MoveTo, x, y, {}};
}
inline TCall Line(int32_t x, int32_t y) {
    return {TCallKind::LineTo, x, y, {}};
}
inline TCall Text(int32_t x, int32_t y, std::string text) {
    return {TCallKind::TextOut, x, y, std::move(text)};
}
inline TCall Width(std::string text) {
    return {TCallKind::TextWidth, 0, 0, std::move(text)};
}
inline TCall Height(std::string text) {
    return {TCallKind::TextHeight, 0, 0, std::move(text)};
}
inline TCall Color(int32_t color) {
    return {TCallKind::SetColor, 0, color, {}};
}

inline void PrintTo(const TCall& call, std::ostream* out) {
    switch (call.kind) {
    case TCallKind::MoveTo: *out << "Move(" << call.x << ", " << call.y << ")"; break;
    case TCallKind::LineTo: *out << "Line(" << call.x << ", " << call.y << ")"; break;
    case TCallKind::TextOut:
        *out << "Text(" << call.x << ", " << call.y << ", \"" << call.text << "\")";
        break;
    case TCallKind::TextWidth: *out << "Width(\"" << call.text << "\")"; break;
    case TCallKind::TextHeight: *out << "Height(\"" << call.text << "\")"; break;
    case TCallKind::SetColor: *out << "Color(0x" << std::hex << call.y << std::dec << ")"; break;
    }
}

/// Text is 6 pixels per character plus 1 wide and 11 pixels high, so that halving truncates.
struct TRecorder {
    std::vector<TCall> calls;

    void Bind(TVirtualRenderer& renderer) {
        renderer.moveTo = [this](int32_t x, int32_t y) { calls.push_back(Move(x, y)); };
        renderer.lineTo = [this](int32_t x, int32_t y) { calls.push_back(Line(x, y)); };
        renderer.textOut = [this](int32_t x, int32_t y, const std::string& text) {
            calls.push_back(Text(x, y, text));
        };
        renderer.textWidth = [this](const std::string& text) {
            calls.push_back(Width(text));
            return static_cast<int32_t>(6 * text.size() + 1);
        };
        renderer.textHeight = [this](const std::string& text) {
            calls.push_back(Height(text));
            return 11;
        };
        renderer.setColor = [this](int32_t color) { calls.push_back(Color(color)); };
    }

    std::vector<TCall> Only(TCallKind kind) const {
        std::vector<TCall> selected;
        std::copy_if(calls.begin(), calls.end(), std::back_inserter(selected),
                     [kind](const TCall& call) { return call.kind == kind; });
        return selected;
    }
};

/// A parsed term, released at the end of a test, also when the test fails on the way.
inline OwnedTerm ParseTerm(TKorvex& engine, const std::string& text) {
    return Own(engine, engine.Parse(text, 0));
}
