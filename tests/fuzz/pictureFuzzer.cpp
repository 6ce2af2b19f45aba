// A formula text made into a family of curves in a view, and every property of the picture holds
// (see pictureProperties.h): the curves drawn on one, two and three threads alike, jumps left out only
// by leaving lines out, a locus through extrema only, and questions at pixels answered with extrema
// and zeros that an independent refinement confirms.
//
// Input: the option byte of the parse fuzzer, the formula text, and optionally a line break followed
// by bytes that steer the choice of family and view; without them the choices follow from the text.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

#include "pictureProperties.h"

namespace {

uint64_t TextSeed(std::string_view text) {
    uint64_t hash = 0xCBF29CE484222325ULL;
    for (const char c : text)
        hash = (hash ^ uint8_t(c)) * 0x100000001B3ULL;
    return hash;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0 || size > 4096) return 0;
    const uint8_t options = data[0] & kLongVariables;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t lineBreak = rest.find('\n');
    const std::string text(rest.substr(0, lineBreak));
    std::span<const uint8_t> steering;
    if (lineBreak != std::string_view::npos) steering = std::span(data + 2 + lineBreak, size - 2 - lineBreak);

    TChoices choices(steering, TextSeed(text));
    const std::optional<TPictureCase> pictureCase = RandomPictureCase(text, options, choices);
    if (!pictureCase) return 0;
    const std::vector<std::string> violations = CheckPictureCase(*pictureCase);
    if (violations.empty()) return 0;
    std::fprintf(stderr, "%s\n", Describe(*pictureCase).c_str());
    for (const std::string& violation : violations)
        std::fprintf(stderr, "    %s\n", violation.c_str());
    __builtin_trap();
}
