/*
 * Each function throws an EKorvexError of its kind, with a fixed message or one built around the
 * given text, and never returns.
 */
#include "korvexError.h"

void RaiseEngineError(std::string message) {
    throw EKorvexError(TErrorKind::Engine, std::move(message));
}

void RaiseDivideByZero() {
    throw EKorvexError(TErrorKind::DivideByZero, "Gleitkommadivision durch Null");
}

void RaiseInvalidOperation() {
    throw EKorvexError(TErrorKind::InvalidOperation, "Ungültige Gleitkommaoperation");
}

void RaiseOverflow() {
    throw EKorvexError(TErrorKind::Overflow, "Gleitkommaüberlauf");
}

void RaiseRangeError() {
    throw EKorvexError(TErrorKind::Range, "Fehler bei Bereichsprüfung");
}

void RaiseInvalidInteger(const std::string& text) {
    // The text is quoted in single quotes, e.g. "12a" gives "'12a' ist kein gültiger Integerwert".
    throw EKorvexError(TErrorKind::Conversion, "'" + text + "' ist kein gültiger Integerwert");
}

void RaiseInvalidFloat(const std::string& text) {
    throw EKorvexError(TErrorKind::Conversion, "'" + text + "' ist kein gültiger Gleitkommawert");
}

void RaiseExpected(const std::string& word) {
    // Here the word is wrapped in double quotes; RaiseNothingMore leaves it bare.
    RaiseEngineError("\"" + word + "\" expected, but not found");
}

void RaiseNothingMore(const std::string& word) {
    RaiseEngineError(word + " expected, but nothing more found");
}
