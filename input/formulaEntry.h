#pragma once

#include <cstdint>
#include <memory>

#include "curveTerm.h"
#include "mathObjects.h"

/// The data of one row of the formula list.
struct TFormulaEntry {
    TTerm* formula = nullptr; ///< the row's formula record, with its derivative; owned by the engine
    int32_t color = 0;        ///< the curve colour, red in the lowest byte
    /// The derivatives the row's pictures and tooltips need, made with the row and gone with it.
    std::shared_ptr<const TFormulaDerivatives> derivatives;
};
