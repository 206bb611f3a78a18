// The four motion calculations and the kilometre step, as operations on number texts.
//
// Part of the core library. Each one converts its texts in a fixed order (the first text that is
// no number is the one reported), does one checked multiplication or division, and writes the
// result back as text. The windows read their boxes, call one of these, and write the result.
#pragma once

#include <string>
#include <string_view>

#include "runtime/core/numbertext.h"
#include "runtime/core/outcome.h"

namespace corvane {

using CalcResult = Outcome<std::string>;

// Miles per hour times hours. The time text is converted before the speed text.
CalcResult CalcDistance(std::string_view speedText, std::string_view timeText,
                        NumberFormat format = {});

// Miles to kilometres, from the distance text as shown.
CalcResult CalcKm(std::string_view distanceText, NumberFormat format = {});

// Miles over miles per hour. The distance text is converted first.
CalcResult CalcTime(std::string_view distanceText, std::string_view speedText,
                    NumberFormat format = {});

// Miles over hours. The distance text is converted first.
CalcResult CalcSpeed(std::string_view distanceText, std::string_view timeText,
                     NumberFormat format = {});

// Speed over time, in whatever units were typed. The speed text is converted first.
CalcResult CalcAcceleration(std::string_view speedText, std::string_view timeText,
                            NumberFormat format = {});

}  // namespace corvane
