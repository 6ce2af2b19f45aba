#pragma once

// The heaviest formula the benchmarks draw and stop.

#include <string>

/// A sum of products of sines and cosines of about 32,000 characters, in brackets of 25 terms so that
/// it stays far from the nesting limit.
inline std::string LongFormula() {
    std::string text;
    for (int term = 0; text.size() < 32000; ++term) {
        if (term % 25 == 0) text += term == 0 ? "(" : ")+(";
        if (term % 25 != 0) text += "+";
        text += "sin(a x+" + std::to_string(term) + ")*cos(x-" + std::to_string(term) + "/3)";
    }
    return text + ")";
}
