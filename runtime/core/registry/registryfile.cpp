#include "runtime/core/registry/registryfile.h"

#include <utility>
#include <variant>

#include "runtime/core/registry/cappedfile.h"
#include "runtime/core/registry/registryexport.h"

namespace corvane::registry {
namespace {

std::string withLine(const std::string& file, std::size_t line, const std::string& reason) {
    return file + ": " + (line != 0 ? "line " + std::to_string(line) + ": " : "") + reason;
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
    auto parsed = parseRegistryExport(std::get<std::string>(bytes));
    if (auto* error = std::get_if<ExportError>(&parsed)) {
        throw RegistryFileError(name, error->line, error->message);
    }
    return std::get<MemoryRegistry>(std::move(parsed));
}

}  // namespace corvane::registry
