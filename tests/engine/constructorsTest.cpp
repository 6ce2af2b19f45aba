/*
 * Checks that the term constructors leave their results in normal form, and that numeric folds
 * which fail release the operands they were handed. Most tests parse a text and compare the
 * printed result and the root's kind. ProductStructure walks the factor list directly. The last
 * test builds products by hand, so the constructors cannot repair them, and checks that
 * IsNormalProduct rejects each forbidden shape. Every term made is released with FreeTerm, so
 * LeakSanitizer can catch any node left behind.
 */
#include <algorithm>
#include <functional>
#include <vector>

#include "engineTestSupport.h"

namespace {

using ConstructorsTest = EngineTest;

// One parse expectation: the input text, the form it must print as, and the kind its root node
// must have.
struct NormalFormCase {
    const char* text;
    const char* printed;
    TNodeKind kind;
};

// Parsing builds every node through the constructors, so print(parse(text)) shows what they made.
TEST_F(ConstructorsTest, NormalForms) {
    // The cases fix both folding and factor order. For example, "2*x*3" gathers its numbers into
    // the coefficient 6, and "b*a*c*a" sorts variables by name and merges the repeated a into a^2.
    // Subtracting 0 and dividing by 1 stay unfolded.
    const NormalFormCase cases[] = {
        {"2+3", "5", nkNumber},
        {"x+0", "x", nkVariable},
        {"0+x", "x", nkVariable},
        {"x-0", "x-0", nkOperator},
        {"x-x", "x-x", nkOperator},
        {"x*x", "x^2", nkVariable},
        {"x*y*x", "x^2y", nkProduct},
        {"2*x*3", "6x", nkProduct},
        {"0*x", "0", nkNumber},
        {"1*x", "x", nkVariable},
        {"0.5*(2x)", "x", nkProduct}, // the product stays, with coefficient 1
        {"y*x", "xy", nkProduct},
        {"(a-b)*c", "c(a-b)", nkProduct},
        {"(x*y)*(x*z)", "x^2yz", nkProduct},
        {"(x*x*y)*(x*z)", "x^3yz", nkProduct},
        {"2x*(x*y)", "2x^2y", nkProduct},
        {"x^2*x", "xx^2", nkProduct}, // a power is an operator term and is not merged
        {"sin(x)*(2y)", "2ysin(x)", nkProduct},
        {"(2y)*sin(x)", "2ysin(x)", nkProduct},
        {"0/x", "0", nkNumber},
        {"x/1", "x/1", nkOperator},
        {"x^0", "1", nkNumber},
        {"x^1", "x", nkVariable},
        {"2^3", "8", nkNumber},
        {"2^-1", "0.5", nkNumber},
        {"0^0", "1", nkNumber},
        {"b*a*c*a", "a^2bc", nkProduct},
        {"ab*ba", "a^2b^2", nkProduct},
    };
    for (const auto& c : cases) {
        TTerm* term = engine.Parse(c.text, 0);
        EXPECT_EQ(engine.TermToString(term), c.printed) << c.text;
        // The kind is checked as well because the printed form alone can hide the node: "0.5*(2x)"
        // prints as x but must remain a product.
        EXPECT_EQ(term->kind, c.kind) << c.text;
        engine.FreeTerm(term);
    }
}

TEST_F(ConstructorsTest, ProductStructure) {
    // sin(x)·(2y): the product 2y is a factor of a new product with coefficient 1.
    TTerm* term = engine.Parse("sin(x)*(2y)", 0);
    // ASSERT stops the test when the root is not a product, because the lines below dereference
    // its coefficient and factors.
    ASSERT_EQ(term->kind, nkProduct);
    EXPECT_EQ(term->coefficient->value, 1.0);
    ASSERT_NE(term->factors, nullptr);
    // The inner product 2y must come first and the function second, with exactly two cells in the
    // list.
    EXPECT_EQ(term->factors->term->kind, nkProduct);
    ASSERT_NE(term->factors->next, nullptr);
    EXPECT_EQ(term->factors->next->term->kind, nkFunction);
    EXPECT_EQ(term->factors->next->next, nullptr);
    engine.FreeTerm(term);

    // 0.5·(2x) keeps a product with coefficient 1 and the single factor x.
    term = engine.Parse("0.5*(2x)", 0);
    // 0.5 times the inner coefficient 2 gives 1, yet the product node is kept instead of
    // collapsing to its factor x.
    ASSERT_EQ(term->kind, nkProduct);
    EXPECT_EQ(term->coefficient->value, 1.0);
    EXPECT_EQ(term->factors->term->kind, nkVariable);
    EXPECT_EQ(term->factors->next, nullptr);
    engine.FreeTerm(term);
}

TEST_F(ConstructorsTest, ExpAndLnOfNumbers) {
    // The exponential of the number 0 folds to the number 1, while the logarithm of 1 stays a
    // function node.
    TTerm* e = engine.ExpTerm(engine.NewNumber(0));
    EXPECT_EQ(e->kind, nkNumber);
    EXPECT_EQ(e->value, 1.0);
    engine.FreeTerm(e);
    TTerm* ln = engine.LnTerm(engine.NewNumber(1));
    EXPECT_EQ(engine.TermToString(ln), "ln(1)");
    engine.FreeTerm(ln);
}

// Each call hands both operands to the constructor. The constructor must fold, raise the error and
// free both operands before the exception leaves; ErrorOf returns the message.
TEST_F(ConstructorsTest, FoldingFailuresReleaseTheirOperands) {
    // LeakSanitizer checks that the operands handed over are released.
    EXPECT_EQ(ErrorOf([&] { engine.DivideTerms(engine.NewNumber(1), engine.NewNumber(0)); }),
              "Gleitkommadivision durch Null");
    EXPECT_EQ(ErrorOf([&] { engine.DivideTerms(engine.NewNumber(0), engine.NewNumber(0)); }),
              "Ungültige Gleitkommaoperation");
    EXPECT_EQ(ErrorOf([&] { engine.PowerTerms(engine.NewNumber(10), engine.NewNumber(400)); }),
              "Gleitkommaüberlauf");
    // A negative base with a non-integer exponent has no real power, so the fold reports an
    // invalid operation.
    EXPECT_EQ(ErrorOf([&] { engine.PowerTerms(engine.NewNumber(-8), engine.NewNumber(1.0 / 3)); }),
              "Ungültige Gleitkommaoperation");
    // 1e200 times 1e200 is 1e400, beyond the largest double (about 1.8e308), so the product
    // overflows.
    EXPECT_EQ(ErrorOf([&] { engine.MultiplyTerms(engine.NewNumber(1e200), engine.NewNumber(1e200)); }),
              "Gleitkommaüberlauf");
    EXPECT_EQ(ErrorOf([&] { engine.ExpTerm(engine.NewNumber(1000)); }), "Gleitkommaüberlauf");
}

// Two products that share a variable add its exponents while their factor lists are merged. When the
// sum overflows, the lists are made whole again before the error is raised, so that both operands,
// the factors before and after the shared one included, are released (LeakSanitizer watches).
TEST_F(ConstructorsTest, MergingProductsWhoseExponentsOverflowReleasesBoth) {
    // Sets the exponent of every x factor to 1e308, so adding the two exponents during the merge
    // gives 2e308 and overflows.
    auto withHugeX = [&](const char* text) {
        TTerm* product = engine.Parse(text, 0);
        for (TFactorCell* cell = product->factors; cell; cell = cell->next)
            if (cell->term->kind == nkVariable && cell->term->variable->name == "x")
                cell->term->exponent->value = 1e308;
        return product;
    };
    // In both operands x sits between a variable that sorts before it and one that sorts after it,
    // followed by a function, so cells exist on both sides of the shared factor.
    EXPECT_EQ(ErrorOf([&] { engine.MultiplyTerms(withHugeX("a*x*y*sin(x)"), withHugeX("b*x*z*cos(x)")); }),
              "Gleitkommaüberlauf");
}

// A named hand-built product, and whether IsNormalProduct must accept it. The build function runs
// inside the loop, so each case gets fresh nodes.
struct ProductShapeCase {
    const char* name;
    std::function<TTerm*()> build;
    bool normal;
};

// The check rejects each shape that the normal form rules out.
TEST_F(ConstructorsTest, NormalProductCheckRejectsEachForbiddenShape) {
    auto number = [&](double value) { return engine.NewNumber(value); };
    auto variable = [&](const char* name) { return engine.NewVariableTerm(name); };
    auto sine = [&] { return engine.NewFunctionTerm(foSin, variable("x")); };
    // Built by hand, one level higher than its highest factor.
    auto product = [&](TTerm* coefficient, std::vector<TTerm*> factors) {
        TTerm* made = engine.NewProduct();
        made->coefficient = coefficient;
        int32_t height = coefficient->height;
        // Walking the vector backwards while prepending leaves the cells in vector order: for {x,
        // y, sine}, sine is prepended first and x last.
        for (auto factor = factors.rbegin(); factor != factors.rend(); ++factor) {
            made->factors = engine.NewFactorCell(*factor, made->factors);
            height = std::max(height, (*factor)->height);
        }
        // The height ends one above the tallest of the coefficient and the factors; with no
        // factors, only the coefficient counts.
        made->height = height + 1;
        return made;
    };
    const ProductShapeCase cases[] = {
        {"2·[x, y, sin(x)]",
         [&] {
             return product(number(2), {variable("x"), variable("y"), sine()});
         },
         true},
        {"no factors", [&] { return product(number(2), {}); }, false},
        {"a number as factor",
         [&] {
             return product(number(1), {variable("x"), number(3)});
         },
         false},
        {"a variable as coefficient", [&] { return product(variable("a"), {variable("x")}); }, false},
        {"variables out of order",
         [&] {
             return product(number(1), {variable("y"), variable("x")});
         },
         false},
        {"a variable twice",
         [&] {
             return product(number(1), {variable("x"), variable("x")});
         },
         false},
        {"a function before a variable",
         [&] {
             return product(number(1), {sine(), variable("x")});
         },
         false},
        {"a variable whose exponent is not a number",
         [&] {
             TTerm* x = variable("x");
             // The default exponent is freed before the variable n replaces it, so no node is left
             // unowned.
             engine.FreeTerm(x->exponent);
             x->exponent = variable("n");
             return product(number(1), {x});
         },
         false},
        {"not higher than its factors",
         [&] {
             TTerm* made = product(number(1), {variable("x")});
             // Overwrites the computed height so the product claims height 1, which the check must
             // reject.
             made->height = 1;
             return made;
         },
         false},
    };
    for (const auto& c : cases) {
        TTerm* made = c.build();
        // FreeTerm has to release every shape here, the rejected ones included.
        EXPECT_EQ(IsNormalProduct(made), c.normal) << c.name;
        engine.FreeTerm(made);
    }
}

} // namespace
