// Number to text and back: any double, written with either decimal separator and read again.
//
// A finite double's text reads back within 15 significant digits of it, with its sign (zero
// aside, which is always "0"). The one text that cannot be read back is the largest doubles
// rounded up to 15 digits, 1.79769313486232E+308, which lies beyond every double. For normal
// doubles the text is also stable: writing the number read back gives the same text. Infinities
// and NaN are written as words that are no number.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

#include "fuzzcheck.h"
#include "runtime/core/numbertext.h"

using fuzzcheck::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    double value = 0;
    if (size != sizeof value) {
        return -1;  // not worth keeping in the corpus
    }
    std::memcpy(&value, data, sizeof value);

    for (const char separator : {'.', ','}) {
        const corvane::NumberFormat format{separator};
        const std::string text = corvane::formatNumber(value, format);
        const std::optional<double> back = corvane::parseNumber(text, format);
        if (!std::isfinite(value)) {
            require(!back, "infinities and NaN are written as no number", text);
            continue;
        }
        if (!back) {
            const std::string beyond = std::string("1") + separator + "79769313486232E+308";
            require(text == beyond || text == "-" + beyond, "a finite double's text reads back",
                    text);
            continue;
        }
        const double tolerance =
            std::fabs(value) * 1e-14 + std::numeric_limits<double>::denorm_min();
        require(std::fabs(*back - value) <= tolerance, "the text keeps 15 significant digits",
                text);
        require(value == 0 || std::signbit(*back) == std::signbit(value), "the text keeps the sign",
                text);
        if (std::isnormal(*back)) {
            require(corvane::formatNumber(*back, format) == text,
                    "the number read back is written as the same text", text);
        }
    }
    return 0;
}
