// The registry export parser: any bytes, 8-bit or UTF-16, either load as a registry or fail with
// a line of the file and a reason. A registry that loads is then read as the About window reads it,
// through GetKeyValue and its 1024-byte buffer, for the two values it looks up: each read gives a
// text of at most 1024 bytes, or fails with an empty text, or raises the registry's error for a
// value with no data.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "about/getkeyvalue.h"
#include "fuzzcheck.h"
#include "runtime/core/memoryregistry.h"
#include "runtime/core/registryexport.h"

using fuzzcheck::require;

namespace {

void readAsTheAboutWindowDoes(corvane::registry::MemoryRegistry& registry, std::string_view input) {
    const corvane::registry::Functions functions = registry.functions();
    const std::array<std::pair<const char*, const char*>, 2> lookups = {{
        {R"(SOFTWARE\Microsoft\Shared Tools\MSINFO)", "PATH"},
        {R"(SOFTWARE\Microsoft\Shared Tools Location)", "MSINFO"},
    }};
    for (const auto& [key, name] : lookups) {
        std::string text = "as passed";
        try {
            const std::int16_t found = corvane::GetKeyValue(
                functions, corvane::registry::kHKeyLocalMachine, key, name, text);
            require(found == corvane::kTrue || found == corvane::kFalse,
                    "GetKeyValue answers true or false", input);
            require(text.size() <= 1024, "a value read fits the 1024-byte buffer", input);
            require(found == corvane::kTrue || text.empty(), "a failed read gives an empty text",
                    input);
        } catch (const corvane::registry::RegistryError&) {
            require(text == "as passed", "a raised error leaves the text as it was", input);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(static_cast<const char*>(static_cast<const void*>(data)), size);
    auto result = corvane::registry::parseRegistryExport(text);
    if (const auto* error = std::get_if<corvane::registry::ExportError>(&result)) {
        // Every line feed holds a byte 10, in UTF-16 as well, so this is the most lines there are.
        const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        require(error->line >= 1 && error->line <= lines, "a failure names a line of the file",
                text);
        require(!error->message.empty(), "a failure says what is wrong", text);
        return 0;
    }
    readAsTheAboutWindowDoes(std::get<corvane::registry::MemoryRegistry>(result), text);
    return 0;
}
