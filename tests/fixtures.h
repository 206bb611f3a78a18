// Fixtures for tests that touch the machine, each undone when it goes however the test ends: a
// temporary folder with the files written into it, an environment variable set for one test,
// registry export files, and a registry that records every call made to it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "runtime/core/registry/memoryregistry.h"
#include "runtime/core/registry/registry.h"
#include "runtime/core/registry/registryexport.h"
#include "runtime/core/registry/registryfile.h"

namespace testing_support {

namespace fs = std::filesystem;

// Lets the owner run the file, as a program to start.
inline void makeExecutable(const fs::path& file) {
    fs::permissions(file, fs::perms::owner_exec | fs::perms::owner_read | fs::perms::owner_write);
}

// A path as a text value of a registry file writes it.
inline std::string regQuoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        if (c == '\\' || c == '"') {
            quoted.push_back('\\');
        }
        quoted.push_back(c);
    }
    return quoted + '"';
}

// A new, empty folder under the system's temporary folder, removed with everything in it when
// the fixture goes, however the test ends.
class TempFolder {
public:
    explicit TempFolder(std::string_view tag = "corvane") {
        std::random_device random;
        for (int attempt = 0; attempt < 100; ++attempt) {
            const fs::path candidate =
                fs::temp_directory_path() / (std::string(tag) + "-" + std::to_string(random()));
            if (fs::create_directory(candidate)) {
                m_path = candidate;
                return;
            }
        }
        ADD_FAILURE() << "no temporary folder could be made";
    }
    ~TempFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    TempFolder(TempFolder&&) = delete;
    TempFolder& operator=(TempFolder&&) = delete;

    [[nodiscard]] const fs::path& path() const { return m_path; }

    // How expand() writes the folder's path.
    enum class PathForm {
        Plain,
        // Inside a quoted text value of a registry file, backslashes and quotes escaped.
        InRegistryText,
    };

    // A test's text with every "{tmp}" replaced by the folder's path and every "{nul}" by a NUL
    // byte, which a table's C strings cannot hold.
    [[nodiscard]] std::string expand(std::string_view text, PathForm form = PathForm::Plain) const {
        std::string folder = m_path.string();
        if (form == PathForm::InRegistryText) {
            const std::string quoted = regQuoted(folder);
            folder = quoted.substr(1, quoted.size() - 2);
        }
        std::string expanded;
        for (std::size_t at = 0; at < text.size();) {
            if (text.substr(at).starts_with("{tmp}")) {
                expanded += folder;
                at += 5;
            } else if (text.substr(at).starts_with("{nul}")) {
                expanded.push_back('\0');
                at += 5;
            } else {
                expanded.push_back(text[at++]);
            }
        }
        return expanded;
    }

    // Writes a file below the folder, making the folders on its way; returns its full path.
    // Callers often name the file by its path later, so the path may go unused here.
    // NOLINTNEXTLINE(modernize-use-nodiscard)
    fs::path write(const fs::path& relative, std::string_view contents) const {
        fs::path file = m_path / relative;
        fs::create_directories(file.parent_path());
        std::ofstream out(file, std::ios::binary);
        out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
        EXPECT_TRUE(out.good()) << file;
        return file;
    }

private:
    fs::path m_path;
};

// A file in registry export format with the lines given under the first header.
inline std::string regFile(std::string_view body) {
    return "Windows Registry Editor Version 5.00\r\n\r\n" + std::string(body);
}

// The registry that a file's text parses into; a text that does not parse fails the test.
inline corvane::registry::MemoryRegistry registryFrom(std::string_view text) {
    auto result = corvane::registry::parseRegistryExport(text);
    if (const auto* error = std::get_if<corvane::registry::ExportError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message;
        return {};
    }
    return std::get<corvane::registry::MemoryRegistry>(std::move(result));
}

// A value as the registry hands it over: its type and its bytes.
struct Value {
    std::uint32_t type = 0;
    std::string data;

    friend bool operator==(const Value&, const Value&) = default;
};

inline void PrintTo(const Value& value, std::ostream* os) {
    *os << "type " << value.type << ", " << testing::PrintToString(value.data);
}

// A value read through the registry's own operations, or nothing when its key or the value is not
// there.
inline std::optional<Value> valueOf(corvane::registry::MemoryRegistry& registry,
                                    const std::string& keyPath, const std::string& name) {
    using namespace corvane::registry;
    Key key = 0;
    if (registry.regOpenKeyEx(kHKeyLocalMachine, keyPath.c_str(), 0, kKeyRead, &key) != kSuccess) {
        return std::nullopt;
    }
    Value value;
    std::uint32_t count = 0;
    Status status =
        registry.regQueryValueEx(key, name.c_str(), nullptr, &value.type, nullptr, &count);
    if (status == kSuccess) {
        std::vector<unsigned char> bytes(count);
        status =
            registry.regQueryValueEx(key, name.c_str(), nullptr, &value.type, bytes.data(), &count);
        value.data.assign(bytes.begin(), bytes.end());
    }
    registry.regCloseKey(key);
    return status == kSuccess ? std::optional(value) : std::nullopt;
}

// A registry loaded from a file, whose calls are recorded.
class RecordingRegistry {
public:
    explicit RecordingRegistry(const fs::path& file)
        : m_registry(corvane::registry::loadRegistryFile(file)) {}

    corvane::registry::Functions functions() {
        using corvane::registry::Key;
        using corvane::registry::Status;
        return {
            [this](Key root, const char* subKey, std::uint32_t options, std::uint32_t access,
                   Key* result) {
                opened.emplace_back(subKey);
                accessAsked.push_back(access);
                const Status status =
                    m_registry.regOpenKeyEx(root, subKey, options, access, result);
                if (status == corvane::registry::kSuccess) {
                    handles.push_back(*result);
                }
                return status;
            },
            [this](Key key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                   unsigned char* data, std::uint32_t* byteCount) {
                queried.emplace_back(valueName);
                return m_registry.regQueryValueEx(key, valueName, reserved, type, data, byteCount);
            },
            [this](Key key) {
                closed.push_back(key);
                return m_registry.regCloseKey(key);
            },
        };
    }

    // What was asked, in order.
    std::vector<std::string> opened;
    std::vector<std::uint32_t> accessAsked;
    std::vector<std::string> queried;
    // Handles that opens gave, and handles that closes were called with.
    std::vector<corvane::registry::Key> handles;
    std::vector<corvane::registry::Key> closed;

private:
    corvane::registry::MemoryRegistry m_registry;
};

// Sets an environment variable for the life of the fixture; the earlier value comes back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(std::string name, const char* value) : m_name(std::move(name)) {
        if (const char* old = std::getenv(m_name.c_str()); old != nullptr) {
            m_old = old;
            m_hadValue = true;
        }
        set(value);
    }
    ~ScopedEnvironment() { set(m_hadValue ? m_old.c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ScopedEnvironment(ScopedEnvironment&&) = delete;
    ScopedEnvironment& operator=(ScopedEnvironment&&) = delete;

private:
    void set(const char* value) const {
#ifdef _WIN32
        _putenv_s(m_name.c_str(), value != nullptr ? value : "");
#else
        if (value != nullptr) {
            setenv(m_name.c_str(), value, 1);
        } else {
            unsetenv(m_name.c_str());
        }
#endif
    }

    std::string m_name;
    std::string m_old;
    bool m_hadValue = false;
};

}  // namespace testing_support
