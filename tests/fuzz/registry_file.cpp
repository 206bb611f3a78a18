// The registry export parser: any bytes, 8-bit or UTF-16, either load as a registry or fail with
// a line of the file and a reason. A registry that loads is then read as the About window reads it,
// through GetKeyValue and its 1024-byte buffer, for the two values it looks up: each read gives a
// text of at most 1024 bytes, or fails with an empty text, or raises the registry's error for a
// value with no data. An ASCII file and its UTF-16LE twin load the same.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "about/getkeyvalue.h"
#include "fuzzcheck.h"
#include "runtime/core/registry/memoryregistry.h"
#include "runtime/core/registry/registryexport.h"
#include "tests/utf16le.h"

using fuzzcheck::require;

namespace {

// What GetKeyValue answered for one value: true or false and the text, or a raised error.
struct Reading {
    std::int16_t found = 0;
    std::string text;
    bool raised = false;

    friend bool operator==(const Reading&, const Reading&) = default;
};

std::vector<Reading> readAsTheAboutWindowDoes(corvane::registry::MemoryRegistry& registry,
                                              std::string_view input) {
    const corvane::registry::Functions functions = registry.functions();
    const std::array<std::pair<const char*, const char*>, 2> lookups = {{
        {R"(SOFTWARE\Microsoft\Shared Tools\MSINFO)", "PATH"},
        {R"(SOFTWARE\Microsoft\Shared Tools Location)", "MSINFO"},
    }};
    std::vector<Reading> readings;
    for (const auto& [key, name] : lookups) {
        Reading& reading = readings.emplace_back(Reading{0, "as passed", false});
        try {
            reading.found = corvane::GetKeyValue(functions, corvane::registry::kHKeyLocalMachine,
                                                 key, name, reading.text);
            require(reading.found == corvane::kTrue || reading.found == corvane::kFalse,
                    "GetKeyValue answers true or false", input);
            require(reading.text.size() <= 1024, "a value read fits the 1024-byte buffer", input);
            require(reading.found == corvane::kTrue || reading.text.empty(),
                    "a failed read gives an empty text", input);
        } catch (const corvane::registry::RegistryError&) {
            reading.raised = true;
            require(reading.text == "as passed", "a raised error leaves the text as it was", input);
        }
    }
    return readings;
}

// The file's parse, or its error as a reading, so that two files can be compared.
std::variant<std::vector<Reading>, corvane::registry::ExportError> parseAndRead(
    std::string_view text) {
    auto result = corvane::registry::parseRegistryExport(text);
    if (const auto* error = std::get_if<corvane::registry::ExportError>(&result)) {
        // Every line feed holds a byte 10, in UTF-16 as well, so this is the most lines there are.
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        require(error->line >= 1 && error->line <= lines, "a failure names a line of the file",
                text);
        require(!error->message.empty(), "a failure says what is wrong", text);
        return *error;
    }
    return readAsTheAboutWindowDoes(std::get<corvane::registry::MemoryRegistry>(result), text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(static_cast<const char*>(static_cast<const void*>(data)), size);
    const auto asWritten = parseAndRead(text);
    // The same text saved as Windows saves it, in UTF-16LE with its mark, holds the same: ASCII
    // text has one UTF-16 unit for each byte.
    if (std::all_of(text.begin(), text.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        require(parseAndRead("\xFF\xFE" + testing_support::utf16Le(text)) == asWritten,
                "UTF-16 text loads as its 8-bit twin does", text);
    }
    return 0;
}
