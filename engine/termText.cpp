/*
 * Converts a term tree back to formula text. Printer recurses over the tree, appending to one
 * string. It places brackets by comparing OperatorPriority values at depth 0, and patches in '*'
 * or brackets where two digit runs would otherwise merge. A coefficient or variable exponent of 1
 * is omitted, and a subtraction from 0 prints as a bare minus.
 */
#include "asciiText.h"
#include "functionNames.h"
#include "mathObjects.h"

namespace {

bool IsOperator(const TTerm* t, char op) {
    return t && t->kind == nkOperator && t->op == op;
}

// Writes formula text into one growing string; the few rules that depend on a neighbour's
// first or last character look at what has already been written.
class Printer {
  public:
    std::string text;

    void Term(const TTerm* t) {
        if (!t) {
            text += "<error: nil>";
            return;
        }
        switch (t->kind) {
        case nkNumber: text += FormatNumber(t->value); break;
        case nkVariable:
            text += t->variable->name;
            // Any exponent other than the number 1 is written after '^'; a null exponent then
            // prints as the nil marker.
            if (!(t->exponent && t->exponent->kind == nkNumber && t->exponent->value == 1.0)) {
                text += '^';
                Term(t->exponent);
            }
            break;
        case nkOperator: Operator(t); break;
        case nkProduct: Product(t); break;
        case nkFunction:
            // A function value outside the name table prints only its bracketed argument.
            if (t->func >= 0 && t->func < kFunctionCount) text += kFunctionNames[t->func];
            text += '(';
            Term(t->argument);
            text += ')';
            break;
        case nkFormula: Term(t->body); break;
        }
    }

  private:
    static int Priority(char op) { return OperatorPriority(op, 0); }

    void Bracketed(const TTerm* t, bool brackets) {
        if (brackets) text += '(';
        Term(t);
        if (brackets) text += ')';
    }

    void Operator(const TTerm* t) {
        const TTerm* a = t->left;
        const TTerm* b = t->right;
        const int priority = Priority(t->op);
        const bool leftBrackets = a && a->kind == nkOperator && Priority(a->op) < priority;
        // The right operand of '-' or '/' is also bracketed at equal priority, so a-(b+c) and
        // a/(b*c) keep their grouping, while a+(b-c) prints as a+b-c.
        const bool rightBrackets =
            b && b->kind == nkOperator &&
            (Priority(b->op) < priority || ((t->op == '-' || t->op == '/') && Priority(b->op) == priority));
        const std::size_t leftStart = text.size();
        Bracketed(a, leftBrackets);
        const std::size_t leftEnd = text.size();
        switch (t->op) {
        case '*': {
            Bracketed(b, rightBrackets);
            // Multiplication is written by juxtaposition; '*' is inserted only where two digits
            // would merge, e.g. 2*3 prints "2*3" rather than "23", or when the left operand is a
            // division.
            const bool digitsMeet = leftEnd > leftStart && IsDigit(text[leftEnd - 1]) &&
                                    leftEnd < text.size() && IsDigit(text[leftEnd]);
            if (digitsMeet || IsOperator(a, '/')) text.insert(leftEnd, 1, '*');
            break;
        }
        case '-':
            // A left operand printed as exactly "0" is removed, so 0-x, the form the parser builds
            // for unary minus, prints as "-x".
            if (text.compare(leftStart, std::string::npos, "0") == 0) text.resize(leftStart);
            text += '-';
            Bracketed(b, rightBrackets);
            break;
        default:
            text += t->op;
            Bracketed(b, rightBrackets);
            break;
        }
    }

    void Product(const TTerm* t) {
        const std::size_t start = text.size();
        if (!(t->coefficient && t->coefficient->kind == nkNumber && t->coefficient->value == 1.0))
            Term(t->coefficient);
        for (const TFactorCell* cell = t->factors; cell; cell = cell->next) {
            const TTerm* f = cell->term;
            // Sums, differences and quotients among the factors are always bracketed.
            if (IsOperator(f, '+') || IsOperator(f, '-') || IsOperator(f, '/')) {
                Bracketed(f, true);
                continue;
            }
            const std::size_t factorStart = text.size();
            Term(f);
            // A factor that starts with a digit right after a digit is wrapped: a coefficient 2
            // followed by a factor 3 prints as "2(3)".
            if (factorStart > start && IsDigit(text[factorStart - 1]) && factorStart < text.size() &&
                IsDigit(text[factorStart])) {
                text.insert(factorStart, 1, '(');
                text += ')';
            }
        }
    }
};

} // namespace

std::string TKorvex::TermToString(const TTerm* term) const {
    Printer printer;
    printer.Term(term);
    return printer.text;
}
