/*
 * Checks the engine's variable registry: names match without regard to case, and the list starting
 * at FirstVariable holds the newest first. New names raise OnNewVariable once, and Clear empties
 * everything so that names are announced and indexed anew.
 */
#include <vector>

#include "engineTestSupport.h"

namespace {

std::vector<std::string> Names(const TVariableArray& variables) {
    std::vector<std::string> names;
    for (const tvariable* v : variables)
        names.push_back(v->name);
    return names;
}

// Walks the list from FirstVariable along next, which puts the newest variable first.
std::vector<std::string> RegistryNames(const TKorvex& engine) {
    std::vector<std::string> names;
    for (const tvariable* v = engine.FirstVariable; v; v = v->next)
        names.push_back(v->name);
    return names;
}

using RegistryTest = EngineTest;

// "a" and "A" share one variable, so the event fires only for the first spelling; a fresh variable
// term carries exponent 1.
TEST_F(RegistryTest, NewVariableTermRegistersOnceAndFiresTheEventOnce) {
    std::vector<std::string> fired;
    engine.OnNewVariable = [&](TKorvex& source, tvariable* v) {
        EXPECT_EQ(&source, &engine);
        fired.push_back(v->name);
    };
    TTerm* first = engine.NewVariableTerm("a");
    TTerm* second = engine.NewVariableTerm("A");
    EXPECT_EQ(first->variable, second->variable);
    EXPECT_EQ(first->exponent->value, 1.0);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
    engine.FreeTerm(first);
    engine.FreeTerm(second);
}

// A name of digits becomes a number term with that value and leaves the registry empty.
TEST_F(RegistryTest, DigitNamesAreNumbersAndRegisterNothing) {
    TTerm* term = engine.NewVariableTerm("42");
    EXPECT_EQ(term->kind, nkNumber);
    EXPECT_EQ(term->value, 42.0);
    EXPECT_EQ(engine.FirstVariable, nullptr);
    engine.FreeTerm(term);
}

TEST_F(RegistryTest, FindVariableIgnoresCaseAndNeverRegisters) {
    engine.FreeTerm(engine.Parse("x", 0));
    ASSERT_NE(engine.FindVariable("X"), nullptr);
    EXPECT_EQ(engine.FindVariable("X")->name, "x");
    EXPECT_EQ(engine.FindVariable("y"), nullptr);
    EXPECT_EQ(RegistryNames(engine), std::vector<std::string>{"x"});
}

TEST_F(RegistryTest, NewestVariableComesFirst) {
    engine.FreeTerm(engine.Parse("a + b", 0));
    engine.FreeTerm(engine.Parse("c", 0));
    EXPECT_EQ(RegistryNames(engine), (std::vector<std::string>{"c", "b", "a"}));
}

// The value term is overwritten in place, so a pointer to a->value taken earlier sees -2 too.
TEST_F(RegistryTest, SetVariableValueOverwritesTheSameNumberTerm) {
    engine.FreeTerm(engine.Parse("a", 0));
    tvariable* a = engine.FindVariable("a");
    engine.SetVariableValue(a, 1.5);
    const TTerm* value = a->value;
    engine.SetVariableValue(a, -2.0);
    EXPECT_EQ(a->value, value);
    EXPECT_EQ(a->value->value, -2.0);
}

// In "b(a+b)+a", b comes first and repeats add nothing; a plain number has no variables.
TEST_F(RegistryTest, CollectVariablesInOrderOfFirstOccurrence) {
    TTerm* term = engine.Parse("b(a+b)+a", 0);
    EXPECT_EQ(Names(engine.CollectVariables(term)), (std::vector<std::string>{"b", "a"}));
    engine.FreeTerm(term);
    TTerm* number = engine.NewNumber(3);
    EXPECT_TRUE(engine.CollectVariables(number).empty());
    engine.FreeTerm(number);
}

// With no x registered the formula has no argument variable, a and b become its parameters, and
// the derivative stays null until DeriveFormula sets it.
TEST_F(RegistryTest, MakeFormulaBeforeAnyXHasNoArgumentButListsParameters) {
    TTerm* formula = engine.MakeFormula("x", engine.Parse("a+b", 0));
    EXPECT_EQ(formula->kind, nkFormula);
    EXPECT_EQ(formula->argVariable, nullptr);
    EXPECT_EQ(Names(formula->parameters), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(formula->derivative, nullptr);
}

// After Clear, "b + a" fires b then a, and the registry lists a before b since a is newest. b
// takes index 0, so a has 1.
TEST_F(RegistryTest, ClearForgetsEveryVariableAndFormulaAndAnnouncesNamesAgain) {
    TTerm* formula = engine.MakeFormula("x", engine.Parse("a x + b", 0));
    formula->derivative = engine.DeriveFormula(formula);
    engine.Clear();
    EXPECT_EQ(engine.FirstVariable, nullptr);
    EXPECT_EQ(engine.NodesMade(), 0u);
    std::vector<std::string> fired;
    engine.OnNewVariable = [&](TKorvex&, tvariable* v) { fired.push_back(v->name); };
    TTerm* again = engine.MakeFormula("x", engine.Parse("b + a", 0));
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(RegistryNames(engine), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(engine.FindVariable("a")->index, 1) << "indices count from 0 again";
    EXPECT_EQ(engine.TermToString(again->body), "b+a");
}

// Freeing null throws with this message rather than doing nothing.
TEST_F(RegistryTest, FreeTermOfNilFails) {
    EXPECT_EQ(ErrorOf([&] { engine.FreeTerm(nullptr); }), "tried to free nil");
}

} // namespace
