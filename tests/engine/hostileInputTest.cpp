/*
 * Feeds nested, very long, odd-character and random texts through the whole engine. Each must end
 * in a working term or in one specific error message. Exercise runs parse, print, evaluate, copy
 * and both derivative routes on a 1 MiB thread. ErrorOf wraps the chain, so the first error ends
 * it and its message is returned. Each term the chain produces must pass IsNormalTerm. The tests
 * compare the returned message with kTooDeep, kTooLarge, a parse message or the empty string.
 */
#include <pthread.h>

#include <functional>
#include <random>
#include <string>

#include "engineTestSupport.h"

namespace {

// Runs `work` on a thread with a 1 MiB stack, so that a pass shows the engine is safe on
// platforms with small stacks too.
void RunOnSmallStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 1 << 20);
    pthread_t thread;
    // A lambda without captures converts to the plain function pointer that pthread_create needs;
    // it casts the argument back and calls the work.
    auto run = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    // pthread_create takes a non-const void pointer, hence the const_cast; the thread only calls
    // the function. If creation fails, ASSERT_EQ returns from the helper without joining.
    ASSERT_EQ(pthread_create(&thread, &attributes, run, const_cast<std::function<void()>*>(&work)), 0);
    // Joining before returning keeps work, and everything it captures by reference, alive while
    // the thread runs.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
}

// Concatenates count copies of piece; a count of zero or less gives an empty string.
std::string Repeat(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += piece;
    return text;
}

const std::string kTooDeep = "Formula nested too deeply: more than 1000 levels";
const std::string kTooLarge = "Derivative too large: it would need more than 200000 terms";

class HostileInputTest : public EngineTest {
  protected:
    /// Parses, prints, evaluates, copies and differentiates `text`; returns the first error's message.
    /// The term and its derivative, where they are made, must be in normal form.
    std::string Exercise(const std::string& text, uint8_t options = 0) {
        std::string message;
        // message is captured by reference, and the join inside RunOnSmallStack ensures it is set
        // before it is returned.
        RunOnSmallStack([&] {
            message = ErrorOf([&] {
                TTerm* formula = engine.MakeFormula("x", engine.Parse(text, options));
                EXPECT_TRUE(IsNormalTerm(formula->body)) << "parsed from: " << text;
                engine.TermToString(formula);
                // Every variable the parse created is found through the engine's variable list and
                // gets the value 0.5.
                for (tvariable* v = engine.FirstVariable; v; v = v->next)
                    engine.SetVariableValue(v, 0.5);
                double value = 0;
                // The result is ignored, because a domain error at 0.5 is acceptable here.
                engine.TryEvaluate(formula->body, value);
                // Copies the body and frees the copy at once, exercising CopyTerm and FreeTerm on
                // the same shape.
                engine.FreeTerm(engine.CopyTerm(formula->body));
                formula->derivative = engine.DeriveFormula(formula);
                EXPECT_TRUE(IsNormalTerm(formula->derivative->body)) << "derivative of: " << text;
                engine.TermToString(formula->derivative);
                engine.TryEvaluate(formula->derivative->body, value);
                // DeriveByPowerRule may return null; only a returned term is checked and freed.
                if (TTerm* powerRule = engine.DeriveByPowerRule(formula->body, formula->argVariable)) {
                    EXPECT_TRUE(IsNormalTerm(powerRule)) << "power rule derivative of: " << text;
                    engine.TryEvaluate(powerRule, value);
                    engine.FreeTerm(powerRule);
                }
            });
        });
        return message;
    }
};

struct HostileCase {
    const char* name;
    std::string text;
    std::string message; ///< "" when the text must work
};

TEST_F(HostileInputTest, DeepAndLongFormulasEndInATermOrAClearMessage) {
    // Bracket depth alone is accepted even at 16000. 16000 nested functions, powers, sums or minus
    // signs exceed the 1000-level limit. 900 nested sines, 600 tangents, 900 logarithms and 400
    // nested powers stay within it but exceed the 200000-term derivative limit. 60 tangents and 40
    // powers stay within both limits.
    const HostileCase cases[] = {
        {"16000 brackets", Repeat("(", 16000) + "x" + Repeat(")", 16000), ""},
        {"16000 unclosed brackets", Repeat("(", 16000) + "x", ""},
        {"16000 function calls", Repeat("sin(", 16000) + "x" + Repeat(")", 16000), kTooDeep},
        {"16000 bars", Repeat("|", 16000) + "x" + Repeat("|", 16000), "Fehler bei Bereichsprüfung"},
        {"16000 powers", "x" + Repeat("^x", 16000), kTooDeep},
        {"16000 sums", "x" + Repeat("+x", 16000), kTooDeep},
        {"900 sums", "x" + Repeat("+x", 900), ""},
        {"900 nested sines", Repeat("sin(", 900) + "x" + Repeat(")", 900), kTooLarge},
        {"600 nested tangents", Repeat("tan(", 600) + "x" + Repeat(")", 600), kTooLarge},
        {"60 nested tangents", Repeat("tan(", 60) + "x" + Repeat(")", 60), ""},
        {"900 nested logarithms", Repeat("ln(", 900) + "x" + Repeat(")", 900), kTooLarge},
        {"powers 400 deep", Repeat("(", 400) + "x" + Repeat("+1)^2", 400), kTooLarge},
        {"powers 40 deep", Repeat("(", 40) + "x" + Repeat("+1)^2", 40), ""},
        {"30000 letters", std::string(30000, 'q'), ""},
        {"3000 letters with digits",
         Repeat("a", 1) +
             [] {
                 std::string t;
                 for (int i = 0; i < 3000; ++i)
                     t += " v" + std::to_string(i);
                 return t;
             }(),
         ""},
        {"unary minus chain", Repeat("-", 16000) + "x", kTooDeep},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exercise(c.text), c.message) << c.name;
}

TEST_F(HostileInputTest, LongNamesInLongVariableMode) {
    // In long-variable mode the 30000 letters form a single name, which FindVariable then finds.
    EXPECT_EQ(Exercise(std::string(30000, 'q'), kLongVariables), "");
    EXPECT_NE(engine.FindVariable(std::string(30000, 'q')), nullptr);
    // A product of thousands of parameters differentiates in time linear in its length.
    std::string names = "x";
    for (int i = 0; i < 3000; ++i)
        names += " v" + std::to_string(i);
    // names is x followed by v0 to v2999; the next call appends another x and a function to that
    // product.
    EXPECT_EQ(Exercise(names, kLongVariables), "");
    EXPECT_EQ(Exercise(names + " x sin(x)", kLongVariables), "");
}

TEST_F(HostileInputTest, StrangeCharacters) {
    // Characters outside the formula alphabet, NUL, tab and newline among them, must end in a
    // parse message; the last three rows must parse.
    const HostileCase cases[] = {
        {"superscript two", "x\xC2\xB2", "\"Operator\" expected, but not found"},
        {"minus sign", "\xE2\x88\x92x", "\"Value\" expected, but not found"},
        {"times sign", "2\xC3\x97x", "\"Operator\" expected, but not found"},
        {"pi", "\xCF\x80", "\"Value\" expected, but not found"},
        {"fullwidth digit", "\xEF\xBC\x91", "\"Value\" expected, but not found"},
        {"arabic-indic digit", "\xD9\xA1", "\"Value\" expected, but not found"},
        {"NUL inside", std::string("x\0+1", 4), "\"Operator\" expected, but not found"},
        {"NUL after plus", std::string("+\0", 2), "\"Number\" expected, but not found"},
        {"tab", "x\t+1", "\"Operator\" expected, but not found"},
        {"line break", "x\n", "\"Operator\" expected, but not found"},
        {"right-to-left override", "\xE2\x80\xAEx", "\"Value\" expected, but not found"},
        {"x++", "x++", "Number expected, but nothing more found"},
        {"x**2", "x**2", "\"Value\" expected, but not found"},
        {"2^", "2^", "Number expected, but nothing more found"},
        {"^2", "^2", "\"Value\" expected, but not found"},
        {"sin", "sin", "Value expected, but nothing more found"},
        {"sin(x,y)", "sin(x,y)", "\"Operator\" expected, but not found"},
        {"2(3)4", "2(3)4", ""},
        {"|x|y|z|", "|x|y|z|", ""},
        {"|(x|)", "|(x|)", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Exercise(c.text), c.message) << c.name;
}

// Random texts from the formula alphabet and some stray bytes: every one ends in a term in normal form
// (Exercise checks it and its derivative) or in an EKorvexError, without a crash, a hang or a leak
// (the sanitizers watch).
TEST_F(HostileInputTest, RandomTexts) {
    const std::string alphabet = "xyab12.0+-*/:^()|  sincolnexpqrtabsgtn_\xC2\xB2\t,";
    // The fixed seed makes the 3000 texts the same on every run.
    std::mt19937 random(12345);
    for (int i = 0; i < 3000; ++i) {
        std::string text;
        // Lengths run from 0 to 39, so empty texts are among them.
        const int length = static_cast<int>(random() % 40);
        for (int j = 0; j < length; ++j)
            text += alphabet[random() % alphabet.size()];
        // The option byte alternates between 0 and 1 with i. The returned message goes unchecked,
        // because only the expectations inside Exercise and the sanitizers decide a pass.
        Exercise(text, static_cast<uint8_t>(i % 2));
    }
}

} // namespace
