// Text to number: any bytes, read under each decimal separator.
//
// libFuzzer hands over a heap copy of exactly the input's size, so a read past the end of the
// text is a heap overflow that AddressSanitizer reports. Beyond not crashing, an accepted text
// must hold no other separator than the one given, so that a figure written for another locale
// is never misread; it must give a finite double, and the same double that the C library reads
// from it (once a comma separator is written as a point): both round correctly, so any
// difference is a fault of ours. A text refused for its separator must hold the other one; one
// refused as too large must be one that the C library reads whole, as an infinity. The plain
// reading must agree with the one that gives causes.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "fuzzcheck.h"
#include "runtime/core/blanks.h"
#include "runtime/core/numbertext.h"

using fuzzcheck::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(static_cast<const char*>(static_cast<const void*>(data)), size);
    for (const char separator : {'.', ','}) {
        const char other = separator == ',' ? '.' : ',';
        const corvane::NumberReading reading = corvane::readNumber(text, {separator});
        const std::optional<double> plain = corvane::parseNumber(text, {separator});
        const double* value = std::get_if<double>(&reading);
        require((value != nullptr) == plain.has_value(), "both readings accept the same texts",
                text);
        const auto* error = std::get_if<corvane::NumberError>(&reading);
        if (error != nullptr && *error != corvane::NumberError::TooLarge) {
            require(*error != corvane::NumberError::OtherSeparator ||
                        text.find(other) != std::string_view::npos,
                    "a text refused for its separator holds the other one", text);
            continue;
        }
        require(text.find(other) == std::string_view::npos,
                "a number holds only the separator given", text);

        std::string pointed(corvane::trimFigureBlanks(text));
        if (separator == ',') {
            for (char& c : pointed) {
                c = c == ',' ? '.' : c;
            }
        }
        char* end = nullptr;
        const double expected = std::strtod(pointed.c_str(), &end);
        require(end == pointed.c_str() + pointed.size(), "strtod reads all of a number", text);
        if (error != nullptr) {
            require(std::isinf(expected), "a text too large reads as an infinity in strtod", text);
            continue;
        }
        require(std::bit_cast<std::uint64_t>(*value) == std::bit_cast<std::uint64_t>(*plain),
                "both readings give the same double", text);
        require(std::isfinite(*value), "an accepted text gives a finite double", text);
        require(std::bit_cast<std::uint64_t>(*value) == std::bit_cast<std::uint64_t>(expected),
                "an accepted text reads as strtod reads it", text);
    }
    return 0;
}
