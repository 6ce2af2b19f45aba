/*
 * Each function raises EKorvexError with a fixed German message or with one built around its
 * argument. None of them returns; RaiseExpected and RaiseNothingMore go through RaiseEngineError.
 */
#include "korvexError.h"

void RaiseEngineError(std::string message) {
    throw EKorvexError(std::move(message));
}

void RaiseDivideByZero() {
    throw EKorvexError("Gleitkommadivision durch Null");
}

void RaiseInvalidOperation() {
    throw EKorvexError("Ungültige Gleitkommaoperation");
}

void RaiseOverflow() {
    throw EKorvexError("Gleitkommaüberlauf");
}

void RaiseRangeError() {
    throw EKorvexError("Fehler bei Bereichsprüfung");
}

void RaiseInvalidInteger(const std::string& text) {
    // The text is quoted in single quotes, so "1.5" gives '1.5' ist kein gültiger Integerwert.
    throw EKorvexError("'" + text + "' ist kein gültiger Integerwert");
}

void RaiseInvalidFloat(const std::string& text) {
    throw EKorvexError("'" + text + "' ist kein gültiger Gleitkommawert");
}

void RaiseExpected(const std::string& word) {
    RaiseEngineError("\"" + word + "\" expected, but not found");
}

void RaiseNothingMore(const std::string& word) {
    RaiseEngineError(word + " expected, but nothing more found");
}
