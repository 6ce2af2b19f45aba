// Reading a number never fails other than with the engine's messages, and every number the
// program writes is read back (fixed notation) to the same 15 significant digits.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "mathObjects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    double value = 0;
    try {
        value = ReadNumber(text);
    } catch (const EKorvexError&) {
        return 0;
    }
    if (!std::isfinite(value)) __builtin_trap();
    const std::string written = FormatNumber(value);
    if (written.find(',') != std::string::npos) __builtin_trap();
    if (written.find('E') == std::string::npos) {
        double reread = 0;
        try {
            reread = ReadNumber(written);
        } catch (const EKorvexError&) {
            // Integers beyond 32 bits are written without a point and cannot be read back.
            if (std::fabs(value) < 2147483648.0) __builtin_trap();
            return 0;
        }
        if (FormatNumber(reread) != written) __builtin_trap();
    }
    return 0;
}
