/*
 * Turns formula text into a term tree. Parser alternates between expecting a value and expecting
 * an operator; terms go on a value stack and pending operators on an operator stack. The engine's
 * AddTerms, MultiplyTerms and so on combine them whenever an incoming operator's priority is not
 * above the pending one. Brackets and bars raise the depth, and OperatorPriority scales priority
 * by depth. Functions wait on their own stack until their closing bracket or bar. ReadNumber reads
 * one signed number and reports where its digits lie.
 */
#include <charconv>
#include <cstdint>
#include <string_view>

#include "asciiText.h"
#include "functionNames.h"
#include "mathObjects.h"
#include "ownedTerm.h"

namespace {

bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool FindFunction(const std::string& lowerName, TFunctionOperator& func) {
    for (int i = 0; i < kFunctionCount; ++i) {
        if (lowerName == kFunctionNames[i]) {
            // The index into kFunctionNames is the function's enum value.
            func = static_cast<TFunctionOperator>(i);
            return true;
        }
    }
    return false;
}

// Converts the text of a number token, "digits" or "digits.digits" (the second run may be empty):
// with a '.', as a floating-point number; without one, as a signed 32-bit integer.
double ConvertNumberToken(std::string_view token) {
    const std::size_t point = token.find('.');
    if (point != std::string_view::npos) {
        double value = 0.0;
        const auto [end, error] =
            std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed);
        if (error == std::errc::result_out_of_range) {
            // Too small for a double reads as 0; too large is no valid number.
            if (token.substr(0, point).find_first_not_of('0') == std::string_view::npos) return 0.0;
            RaiseInvalidFloat(std::string(token));
        }
        if (error != std::errc() || end != token.data() + token.size()) RaiseInvalidFloat(std::string(token));
        return value;
    }
    // Leading zeros are dropped so only significant digits count toward the 10-digit limit; an
    // all-zero token leaves an empty view and gives 0.
    const std::size_t firstSignificant = token.find_first_not_of('0');
    const std::string_view significant =
        firstSignificant == std::string_view::npos ? std::string_view() : token.substr(firstSignificant);
    // Ten digits always fit an int64, so the accumulation below cannot overflow; 2147483648 passes
    // here but is refused by the INT32_MAX check.
    if (significant.size() > 10) RaiseInvalidInteger(std::string(token));
    int64_t value = 0;
    for (char c : significant)
        value = value * 10 + (c - '0');
    if (value > INT32_MAX) RaiseInvalidInteger(std::string(token));
    return static_cast<double>(value);
}

// Takes "digits[.digits]" from position `pos` of `text`, leaving `pos` behind it.
double TakeNumber(const std::string& text, std::size_t& pos) {
    const std::size_t start = pos;
    while (pos < text.size() && IsDigit(text[pos]))
        ++pos;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
    }
    return ConvertNumberToken(std::string_view(text).substr(start, pos - start));
}

// One left-to-right pass with a value stack, an operator stack and a stack of open functions
// and bars; bracket depth is folded into the operator priorities.
class Parser {
  public:
    Parser(TKorvex& engine, const std::string& text, bool longNames)
        : engine_(engine), text_(text), longNames_(longNames), functionRoom_(text.size() / 3) {}

    // Terms still on the value stack, e.g. after an exception, are freed here; Run removes its
    // result first so the result survives.
    ~Parser() {
        for (TTerm* value : values_)
            engine_.FreeTerm(value);
    }

    TTerm* Run() {
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == ' ') {
                ++pos_;
            } else if (expectValue_) {
                ValueStep(c);
            } else {
                OperatorStep(c);
            }
        }
        // At the end every pending operator is reduced whatever its depth, so unclosed brackets do
        // not raise.
        ReduceWhile([this] { return !operators_.empty(); });
        if (values_.empty()) RaiseNothingMore("Value");
        // Only the first value is returned; any others are freed by the destructor.
        TTerm* result = values_.front();
        values_.erase(values_.begin());
        return result;
    }

  private:
    struct PendingOperator {
        char op;
        // The bracket depth when the operator was seen, which sets its priority and decides which
        // operators a ')' closes.
        int depth;
    };
    struct OpenFunction {
        TFunctionOperator func;
        int depth;
    };

    void ValueStep(char c) {
        if (c == '(') {
            ++depth_;
            ++pos_;
        } else if (c == '+' || IsDigit(c)) {
            // A '+' here is a unary plus that NumberToken skips; it must be followed by a number,
            // so "+x" raises.
            Push(NumberToken());
            expectValue_ = false;
        } else if (c == '-') {
            // Unary minus: 0 - operand, pushed without reducing, so that it binds everything of
            // higher priority to its right.
            Push(engine_.NewNumber(0.0));
            // For example, in "-2^2" the '^' outranks the pending '-', which gives 0-(2^2).
            operators_.push_back({'-', depth_});
            ++pos_;
        } else if (IsLetter(c) || c == '_') {
            Identifier();
        } else if (c == '|') {
            ++depth_;
            OpenFunctionEntry(foAbs);
            ++pos_;
        } else {
            RaiseExpected("Value");
        }
    }

    void OperatorStep(char c) {
        if (c == ')') {
            --depth_;
            ++pos_;
            // Operators pushed inside the bracket now have a greater depth than depth_ and are
            // reduced; operators outside it stay.
            ReduceWhile([this] { return !operators_.empty() && depth_ < operators_.back().depth; });
            // A function entered just before this '(' has the same depth and takes the bracket's
            // value as its argument.
            if (!functions_.empty() && functions_.back().depth == depth_) ApplyFunction();
            return;
        }
        // A bar in operator position closes the innermost function only if that function is abs;
        // otherwise it starts an implicit product with a new bar.
        if (c == '|' && !functions_.empty() && functions_.back().func == foAbs) {
            --depth_;
            ++pos_;
            ReduceWhile([this] { return !operators_.empty() && depth_ < operators_.back().depth; });
            ApplyFunction();
            return;
        }
        char op = '*';
        // A value right after a value means multiplication: "2x" pushes '*' without consuming the
        // character, except that a '(' is consumed below and raises the depth.
        const bool implicit = c == '(' || IsDigit(c) || IsLetter(c) || c == '_' || c == '|';
        if (c == '*' || c == '+' || c == '-' || c == '/' || c == ':' || c == '^') {
            op = c;
            ++pos_;
        } else if (!implicit) {
            RaiseExpected("Operator");
        }
        const int priority = OperatorPriority(op, depth_);
        // Equal priority also reduces, so operators of one level group from the left: "2^3^2" is
        // (2^3)^2.
        ReduceWhile([this, priority] {
            return !operators_.empty() &&
                   priority <= OperatorPriority(operators_.back().op, operators_.back().depth);
        });
        operators_.push_back({op, depth_});
        expectValue_ = true;
        if (implicit && c == '(') {
            ++depth_;
            ++pos_;
        }
    }

    TTerm* NumberToken() {
        if (text_[pos_] == '+') ++pos_;
        while (pos_ < text_.size() && text_[pos_] == ' ')
            ++pos_;
        if (pos_ >= text_.size()) RaiseNothingMore("Number");
        if (!IsDigit(text_[pos_])) RaiseExpected("Number");
        return engine_.NewNumber(TakeNumber(text_, pos_));
    }

    void Identifier() {
        const std::size_t start = pos_;
        // The first character is already a letter or '_'; with long names, digits also continue
        // the name.
        while (pos_ < text_.size() &&
               (IsLetter(text_[pos_]) || text_[pos_] == '_' || (longNames_ && IsDigit(text_[pos_]))))
            ++pos_;
        const std::string name = LowerCase(text_.substr(start, pos_ - start));

        TFunctionOperator func;
        // A function name leaves expectValue_ set, so its argument follows as a value.
        if (FindFunction(name, func)) {
            OpenFunctionEntry(func);
            return;
        }
        expectValue_ = false;
        if (name.size() == 1 || longNames_) {
            Push(engine_.NewVariableTerm(name));
            return;
        }
        // Short names: every letter is a variable of its own, multiplied in order.
        Push(engine_.NewVariableTerm(name.substr(0, 1)));
        const int priority = OperatorPriority('*', depth_);
        ReduceWhile([this, priority] {
            return !operators_.empty() &&
                   priority <= OperatorPriority(operators_.back().op, operators_.back().depth);
        });
        for (std::size_t i = 1; i < name.size(); ++i) {
            operators_.push_back({'*', depth_});
            Push(engine_.NewVariableTerm(name.substr(i, 1)));
        }
    }

    void OpenFunctionEntry(TFunctionOperator func) {
        if (functions_.size() >= functionRoom_) RaiseRangeError();
        functions_.push_back({func, depth_});
    }

    void ApplyFunction() {
        const TFunctionOperator func = functions_.back().func;
        functions_.pop_back();
        if (values_.empty()) RaiseNothingMore("Number");
        TTerm* argument = values_.back();
        values_.pop_back();
        Push(engine_.NewFunctionTerm(func, argument));
    }

    template <typename Condition> void ReduceWhile(Condition condition) {
        while (condition())
            Reduce();
    }

    void Reduce() {
        if (values_.size() < 2) RaiseNothingMore("Number");
        const char op = operators_.back().op;
        operators_.pop_back();
        TTerm* b = values_.back();
        values_.pop_back();
        TTerm* a = values_.back();
        values_.pop_back();
        switch (op) {
        case '+': Push(engine_.AddTerms(a, b)); break;
        case '-': Push(engine_.SubtractTerms(a, b)); break;
        case '*': Push(engine_.MultiplyTerms(a, b)); break;
        case '^': Push(engine_.PowerTerms(a, b)); break;
        // Both '/' and ':' divide; OperatorPriority has already refused any other character.
        default: Push(engine_.DivideTerms(a, b)); break;
        }
    }

    void Push(TTerm* term) {
        // The term is owned during push_back, so if growing the vector throws, the term is freed
        // rather than lost.
        OwnedTerm owned = Own(engine_, term);
        values_.push_back(term);
        owned.release();
    }

    TKorvex& engine_;
    const std::string& text_;
    const bool longNames_;
    const std::size_t functionRoom_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    bool expectValue_ = true;
    std::vector<TTerm*> values_;
    std::vector<PendingOperator> operators_;
    std::vector<OpenFunction> functions_;
};

} // namespace

TTerm* TKorvex::Parse(const std::string& text, uint8_t options) {
    // Without kLongVariables, multi-letter names split into single-letter variables.
    return Parser(*this, text, (options & kLongVariables) != 0).Run();
}

double ReadNumber(const std::string& text) {
    TNumberSpan digits;
    return ReadNumber(text, digits);
}

double ReadNumber(const std::string& text, TNumberSpan& digits) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    // Spaces are allowed on either side of the sign: " - 3.5" gives -3.5, with digits covering
    // only "3.5".
    if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) {
        negative = text[pos] == '-';
        ++pos;
    }
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos >= text.size()) RaiseNothingMore("Number");
    if (!IsDigit(text[pos])) RaiseExpected("Number");
    digits.begin = pos;
    const double value = TakeNumber(text, pos);
    digits.end = pos;
    return negative ? -value : value;
}

int OperatorPriority(char op, int depth) {
    int base = 0;
    switch (op) {
    case '+':
    case '-': base = 1; break;
    case '*':
    case '/':
    case ':': base = 2; break;
    case '^': base = 3; break;
    default: RaiseExpected("Operator");
    }
    int priority = 0;
    // Each depth adds 10, which is above the largest base of 3, so any operator inside brackets
    // outranks every operator outside: '+' at depth 1 is 11, while '^' at depth 0 is 3.
    if (__builtin_mul_overflow(depth, 10, &priority) || __builtin_add_overflow(priority, base, &priority))
        RaiseRangeError();
    return priority;
}
