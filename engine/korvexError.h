#pragma once

#include <exception>
#include <string>

/// What went wrong, for callers that treat some failures alike (the renderer skips any
/// failing column; the parameter window falls back on bad input). The message is the
/// only information shown to the user.
enum class TErrorKind {
    Engine,           ///< the engine's own English messages (parser, registry, derivative)
    DivideByZero,     ///< "Gleitkommadivision durch Null"
    InvalidOperation, ///< "Ungültige Gleitkommaoperation"
    Overflow,         ///< "Gleitkommaüberlauf"
    Range,            ///< "Fehler bei Bereichsprüfung"
    Conversion,       ///< "'%s' ist kein gültiger Integerwert" and its siblings
};

/// Every error of the program: an exception whose what() is exactly the message text.
class EKorvexError : public std::exception {
  public:
    EKorvexError(TErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    TErrorKind kind() const noexcept { return kind_; }

  private:
    TErrorKind kind_;
    std::string message_;
};

[[noreturn]] void RaiseEngineError(std::string message);
[[noreturn]] void RaiseDivideByZero();
[[noreturn]] void RaiseInvalidOperation();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseRangeError();
[[noreturn]] void RaiseInvalidInteger(const std::string& text);
[[noreturn]] void RaiseInvalidFloat(const std::string& text);
/// `"word" expected, but not found`
[[noreturn]] void RaiseExpected(const std::string& word);
/// `word expected, but nothing more found`
[[noreturn]] void RaiseNothingMore(const std::string& word);
