/*
 * Loads a registry file in two steps: readCappedFile reads at most kMaxRegistryFileSize bytes, and
 * parseRegistryExport turns them into a MemoryRegistry. Either failure becomes a RegistryFileError
 * whose text withLine builds from the escaped file name, the line when there is one, and the
 * reason. The overload that takes a Report calls the plain one and, when it throws, passes the
 * error's text on before rethrowing.
 */
#include "runtime/core/registry/registryfile.h"

#include <string_view>
#include <utility>
#include <variant>

#include "runtime/core/registry/cappedfile.h"
#include "runtime/core/registry/registryexport.h"

namespace corvane::registry {
namespace {

// The name with every control character escaped: C0 and DEL as \n, \r, \t or \x followed by two
// hexadecimal digits, and the C1 characters that UTF-8 writes in two bytes as those two bytes.
// A terminal would act on any of them, from breaking the line to taking the rest as a command.
std::string printable(std::string_view name) {
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string text;
    // Writes \x and two lowercase hexadecimal digits: 0x1B has high half 1 and low half 11, giving
    // "\x1b".
    const auto escape = [&text, kDigits](unsigned char byte) {
        text += "\\x";
        text += kDigits[byte >> 4U];
        text += kDigits[byte & 0xFU];
    };
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        // A 0xC2 byte followed by 0x80 to 0x9F is UTF-8 for U+0080 to U+009F. A 0xC2 as the last
        // byte has no second byte, so it is copied as it stands.
        const bool c1 = byte == 0xC2 && i + 1 < name.size() &&
                        static_cast<unsigned char>(name[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(name[i + 1]) <= 0x9F;
        if (byte == '\n') {
            text += "\\n";
        } else if (byte == '\r') {
            text += "\\r";
        } else if (byte == '\t') {
            text += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            escape(byte);
        } else if (c1) {
            escape(byte);
            // Escapes the second byte too and moves i past it, so "\xC2\x9B" becomes "\xc2\x9b".
            escape(static_cast<unsigned char>(name[++i]));
        } else {
            // Every other byte, including the rest of UTF-8, is copied unchanged.
            text.push_back(name[i]);
        }
    }
    return text;
}

std::string withLine(const std::string& file, std::size_t line, const std::string& reason) {
    return printable(file) + ": " + (line != 0 ? "line " + std::to_string(line) + ": " : "") +
           reason;
}

std::string describe(FileProblem problem) {
    switch (problem) {
        case FileProblem::Missing:
            return "no such file";
        case FileProblem::NotRegular:
            return "not a regular file";
        case FileProblem::TooLarge:
            return "larger than " +
                   std::to_string(kMaxRegistryFileSize / (std::size_t{1024} * 1024)) + " MiB";
        case FileProblem::Unreadable:
            break;
    }
    // Reached for Unreadable and for any value that is none of the listed enumerators.
    return "cannot be read";
}

}  // namespace

RegistryFileError::RegistryFileError(const std::string& file, std::size_t line,
                                     const std::string& reason)
    : RegistryError(withLine(file, line, reason)) {}

MemoryRegistry loadRegistryFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    auto bytes = readCappedFile(path, kMaxRegistryFileSize);
    if (const auto* problem = std::get_if<FileProblem>(&bytes)) {
        throw RegistryFileError(name, 0, describe(*problem));
    }
    // The parser's 1-based line is passed through, so a parse failure always names its line.
    auto parsed = parseRegistryExport(std::get<std::string>(bytes));
    if (auto* error = std::get_if<ExportError>(&parsed)) {
        throw RegistryFileError(name, error->line, error->message);
    }
    return std::get<MemoryRegistry>(std::move(parsed));
}

MemoryRegistry loadRegistryFile(const std::filesystem::path& path, const Report& report) {
    try {
        return loadRegistryFile(path);
    } catch (const RegistryFileError& error) {
        if (report) {
            // Called only when report is set.
            report(error.what());
        }
        // A bare throw rethrows the same RegistryFileError, so callers see the error the plain
        // overload raised.
        throw;
    }
}

}  // namespace corvane::registry
