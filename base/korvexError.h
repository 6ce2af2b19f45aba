#pragma once

#include <exception>
#include <string>
#include <utility>

/// Every error of the program: an exception whose what() is exactly the message text, and nothing
/// else. Callers that handle a failure handle every failure alike (the renderer skips a failing column,
/// the parameter window shows the row's texts again); the user reads the message.
class EKorvexError : public std::exception {
  public:
    explicit EKorvexError(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }

  private:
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
