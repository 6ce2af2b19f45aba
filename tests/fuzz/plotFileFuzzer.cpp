// Any bytes read as a plot file give a plot or an error with a message, never a crash, a hang or a
// leak; a plot that was read is written and read back unchanged, and checking it in the engine
// raises nothing but the program's errors.

#include <QByteArray>
#include <cstddef>
#include <cstdint>

#include "korvexError.h"
#include "plotFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TPlotFile plot;
    try {
        plot = ReadPlotFile(text);
    } catch (const EKorvexError& error) {
        if (error.what()[0] == '\0') __builtin_trap();
        return 0;
    }
    const QByteArray written = WritePlotFile(plot);
    if (!(ReadPlotFile(written) == plot)) __builtin_trap();
    if (WritePlotFile(ReadPlotFile(written)) != written) __builtin_trap();
    try {
        CheckPlotFile(plot);
    } catch (const EKorvexError& error) {
        if (error.what()[0] == '\0') __builtin_trap();
    }
    return 0;
}
