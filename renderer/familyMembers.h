#pragma once

// The curves of a formula's family, visited one by one with the parameter values that DrawFormula
// gives them, for questions about the picture that need no drawing.

#include <functional>
#include <vector>

#include "mathObjects.h"

/// Gives the parameters of a formula record the values of each member of its family in turn, in the
/// order and with the arithmetic of DrawFormula (at most 5001 members), and calls visit for each
/// with the member's number from 0 and whether a slower parameter than the first swept one changed
/// since the member before (true for the first member). A formula without swept parameters has one
/// member.
void ForEachFamilyMember(TKorvex& engine, const TTerm* formula,
                         const std::function<void(int member, bool newRun)>& visit);

/// Keeps the values of variables and puts them back when it goes, so that a question about the
/// picture leaves the records as the picture left them.
class TValueKeeper {
  public:
    TValueKeeper(TKorvex& engine, const TVariableArray& variables);
    TValueKeeper(const TValueKeeper&) = delete;
    TValueKeeper& operator=(const TValueKeeper&) = delete;
    ~TValueKeeper();

  private:
    struct TKeptValue {
        tvariable* variable;
        double value;
    };
    TKorvex& engine_;
    std::vector<TKeptValue> kept_;
};
