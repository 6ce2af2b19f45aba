#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "curveTerm.h"
#include "mathObjects.h"

/// The data of one row of the formula list.
struct TFormulaEntry {
    TTerm* formula = nullptr; ///< the row's formula record, with its derivative; owned by the engine
    int32_t color = 0;        ///< the curve colour, red in the lowest byte
    std::string text;         ///< the formula as the user typed it, offered again for editing
    bool longVariables =
        false; ///< the formula was read with every identifier of several letters one variable
    /// The derivatives the row's pictures and tooltips need, made with the row and gone with it.
    std::shared_ptr<const TFormulaDerivatives> derivatives;
};
