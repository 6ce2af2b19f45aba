/*
 * Each test built on this fixture gets a fresh TKorvex, and both helpers free the term they parse
 * before returning.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "errorOf.h"
#include "mathObjects.h"

// An engine with helpers that parse, print and evaluate in one step.
class EngineTest : public ::testing::Test {
  protected:
    TKorvex engine;

    std::string Print(const std::string& text, uint8_t options = 0) {
        TTerm* term = engine.Parse(text, options);
        std::string printed = engine.TermToString(term);
        engine.FreeTerm(term);
        return printed;
    }

    double Value(const std::string& text, double x = 0.0) {
        TTerm* term = engine.Parse(text, 0);
        if (tvariable* v = engine.FindVariable("x")) engine.SetVariableValue(v, x);
        try {
            const double value = engine.Evaluate(term);
            engine.FreeTerm(term);
            return value;
        } catch (...) {
            engine.FreeTerm(term);
            throw;
        }
    }
};
