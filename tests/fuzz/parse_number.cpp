// Text to number: any bytes, read with either decimal separator.
//
// libFuzzer hands over a heap copy of exactly the input's size, so a read past the end of the
// text is a heap overflow that AddressSanitizer reports. Beyond not crashing, an accepted text
// must give a finite double, and the same double that the C library reads from it (once a comma
// separator is written as a point): both round correctly, so any difference is a fault of ours.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "fuzzcheck.h"
#include "runtime/numbertext.h"

using fuzzcheck::require;

namespace {

std::string_view withoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(static_cast<const char*>(static_cast<const void*>(data)), size);
    for (const char separator : {'.', ','}) {
        const std::optional<double> value = corvane::parseNumber(text, {separator});
        if (!value) {
            continue;
        }
        require(std::isfinite(*value), "an accepted text gives a finite double", text);

        std::string pointed(withoutBlanks(text));
        if (separator == ',') {
            for (char& c : pointed) {
                c = c == ',' ? '.' : c;
            }
        }
        char* end = nullptr;
        const double expected = std::strtod(pointed.c_str(), &end);
        require(end == pointed.c_str() + pointed.size(), "strtod reads all of an accepted text",
                text);
        require(std::bit_cast<std::uint64_t>(*value) == std::bit_cast<std::uint64_t>(expected),
                "an accepted text reads as strtod reads it", text);
    }
    return 0;
}
