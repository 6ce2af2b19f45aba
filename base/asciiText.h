#pragma once

// Character classes and letter case of ASCII only, so that the machine's locale cannot change how
// formulas, numbers and colour names are read.

#include <string>

inline bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

inline char LowerCaseLetter(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string LowerCase(std::string text) {
    for (char& c : text)
        c = LowerCaseLetter(c);
    return text;
}
