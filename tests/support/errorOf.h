#pragma once

#include <string>

#include "korvexError.h"

/// The message of the error that running `action` raises, or "" when it raises none.
template <typename Action> std::string ErrorOf(Action&& action) {
    try {
        action();
    } catch (const EKorvexError& error) {
        return error.what();
    }
    return {};
}
