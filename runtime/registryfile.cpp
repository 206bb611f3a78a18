/*
 * Parses the text of a registry export into an in-memory map from folded key path to folded value
 * name to typed bytes, and answers three Windows-style registry calls from that map. Parser pulls
 * lines from Lines: the header must come first, each [key] line adds the key and its ancestors and
 * becomes the current section, and each value line is stored under that section; byte lists may
 * pull further lines. Any ParseFailure is turned into a FileError that carries the number of the
 * last line read. regOpenKeyEx hands out handles that regQueryValueEx and regCloseKey look up in
 * m_open, while HKEY_LOCAL_MACHINE is a fixed root that is never stored there.
 */
#include "runtime/registryfile.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

namespace corvane::registry {
namespace {

// Rights that only read; also the two flags that pick a 32- or 64-bit view, which grant nothing.
constexpr std::uint32_t kReadOnlyAccess = kKeyRead | 0x0100U | 0x0200U;
constexpr std::uint32_t kKeyQueryValue = 0x0001U;

// Lowers only ASCII A to Z and leaves every other byte as it is, so names that differ only in
// non-ASCII letters stay distinct. Every stored and looked-up name goes through this.
std::string fold(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

// Joins a key path below a parent, or nothing when a name in it is empty (a leading, trailing or
// doubled backslash): no key has an empty name.
std::optional<std::string> joinPath(const std::string& parent, std::string_view below) {
    // An empty subkey names the parent itself, so an open with a null or empty subkey opens the
    // parent key again.
    if (below.empty()) {
        return parent;
    }
    // For example, "Software\" and "Software\\Corvane" give nothing, while "Software\Corvane"
    // below "" gives "software\corvane".
    if (below.front() == '\\' || below.back() == '\\' ||
        below.find("\\\\") != std::string_view::npos) {
        return std::nullopt;
    }
    // Only the part below is folded; the parent is taken as already folded, as OpenKey paths are.
    return parent.empty() ? fold(below) : parent + '\\' + fold(below);
}

// A 64-bit size_t has at most 20 decimal digits, so 24 chars always hold the number and the
// returned ptr marks its end.
std::string numberText(std::size_t number) {
    std::array<char, 24> digits{};
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return {digits.data(), end};
}

// ---- Parsing -------------------------------------------------------------------------------

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE";

// Only space and tab count as blanks; Lines strips the '\r', and any other character is content.
bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view trimLeft(std::string_view s) {
    while (!s.empty() && isBlank(s.front())) {
        s.remove_prefix(1);
    }
    return s;
}

std::string_view trimRight(std::string_view s) {
    while (!s.empty() && isBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// A text shorter than the prefix never matches; the comparison ignores ASCII case, so "DWORD:"
// matches "dword:".
bool startsWithFolded(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && fold(s.substr(0, prefix.size())) == fold(prefix);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A number of one to eight hexadecimal digits.
std::optional<std::uint32_t> hexNumber(std::string_view digits) {
    // Eight digits are at most 32 bits, so the shift-and-add below cannot overflow; "0a05" gives
    // 2565.
    if (digits.empty() || digits.size() > 8) {
        return std::nullopt;
    }
    std::uint32_t value = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        value = value * 16U + static_cast<std::uint32_t>(digit);
    }
    return value;
}

// The file split into lines, each without its line end.
class Lines {
public:
    explicit Lines(std::string_view text) : m_rest(text) {}

    // The next line, or nothing at the end of the text.
    std::optional<std::string_view> next() {
        if (m_done) {
            return std::nullopt;
        }
        // An empty text yields one empty line, and a text ending in '\n' yields a last empty line
        // after it, so the end is reported only after that.
        const std::size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        if (end == std::string_view::npos) {
            m_done = true;
        } else {
            m_rest.remove_prefix(end + 1);
        }
        // Drops one '\r' so that lines ending in CRLF read the same as lines ending in LF.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // After each call, this count is the 1-based number of the line just returned, and error
        // messages report it.
        ++m_number;
        return line;
    }

    [[nodiscard]] std::size_t number() const { return m_number; }

private:
    std::string_view m_rest;
    std::size_t m_number = 0;
    bool m_done = false;
};

// Thrown inside the parser only; parseRegistryFile() turns it into its FileError.
struct ParseFailure {
    std::string message;
};

class Parser {
public:
    explicit Parser(std::string_view text) : m_lines(text) {}

    // The header has to be read before any other line, because the loop below treats every line as
    // a key, a value or a comment.
    RegistryFile parse() {
        header();
        while (const auto line = m_lines.next()) {
            const std::string_view content = trimLeft(*line);
            // Only leading blanks are trimmed, so a comment may be indented, but a ';' later on a
            // line is not a comment.
            if (content.empty() || content.front() == ';') {
                continue;
            }
            if (content.front() == '[') {
                section(trimRight(content));
            } else {
                value(content);
            }
        }
        // The registry is moved out, so parse() is meant to be called once.
        return std::move(m_registry);
    }

    [[nodiscard]] std::size_t lineNumber() const {
        return std::max<std::size_t>(m_lines.number(), 1);
    }

private:
    void header() {
        const auto first = m_lines.next();
        // A fresh Lines always returns a first line, even for an empty text, so an empty text
        // fails the header check below.
        std::string_view line = first.value_or(std::string_view{});
        if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")) {
            throw ParseFailure{"the file is in UTF-16; save it as 8-bit text"};
        }
        // These three leading bytes are dropped before the comparison, so a file that starts with
        // them still passes.
        if (line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        // The header must match exactly, case included; only blanks after it are allowed.
        line = trimRight(line);
        if (line != kHeader5 && line != kHeader4) {
            throw ParseFailure{
                "the first line must be \"Windows Registry Editor Version 5.00\" "
                "or \"REGEDIT4\""};
        }
    }

    // The content starts with '[' and was trimmed on the right, so back() exists. For example,
    // "[HKEY_LOCAL_MACHINE\Software\Corvane]" gives below "Software\Corvane", and
    // "[HKEY_LOCAL_MACHINE]" gives "", the root.
    void section(std::string_view content) {
        if (content.back() != ']') {
            throw ParseFailure{"a key's line must end in ']'"};
        }
        const std::string_view name = content.substr(1, content.size() - 2);
        if (name.starts_with('-')) {
            throw ParseFailure{"a key to delete cannot be loaded"};
        }
        // The second test rejects a root name that merely starts the same way, such as
        // "HKEY_LOCAL_MACHINEX".
        if (!startsWithFolded(name, kRoot) ||
            (name.size() > kRoot.size() && name[kRoot.size()] != '\\')) {
            throw ParseFailure{"only keys under HKEY_LOCAL_MACHINE can be loaded"};
        }
        const std::string_view below =
            name.size() > kRoot.size() ? name.substr(kRoot.size() + 1) : std::string_view{};
        // joinPath only checks the path here and its result is discarded, because addKey folds the
        // path itself.
        if (name.size() > kRoot.size() && !joinPath({}, below).has_value()) {
            throw ParseFailure{"a key's path has an empty name in it"};
        }
        m_registry.addKey(below);
        // The section keeps the unfolded text; setValue folds it when the value is stored.
        m_section = std::string(below);
    }

    void value(std::string_view content) {
        if (!m_section.has_value()) {
            throw ParseFailure{"a value comes before the first [key] line"};
        }
        std::string name;
        // '@' stores under the empty name, so a quoted empty name "" writes the same entry.
        if (content.front() == '@') {
            content.remove_prefix(1);
        } else if (content.front() == '"') {
            name = quoted(content);
        } else {
            throw ParseFailure{"a value's name must be @ or a text in quotes"};
        }
        content = trimLeft(content);
        if (!content.starts_with('=')) {
            throw ParseFailure{"a value's name must be followed by '='"};
        }
        content = trimLeft(content.substr(1));
        // A later line with the same name in the same key replaces the earlier value.
        m_registry.setValue(*m_section, name, data(content));
    }

    Value data(std::string_view content) {
        if (content.starts_with('"')) {
            std::string text = quoted(content);
            endOfLine(content);
            // For example, "abc" is stored as four bytes, the last one NUL.
            text.push_back('\0');
            return {kRegSz, std::move(text)};
        }
        if (content.starts_with('-')) {
            throw ParseFailure{"a value to delete cannot be loaded"};
        }
        // Only the right side is trimmed, so "dword: 0a" fails on the blank. The value is stored
        // little-endian: 00000a05 becomes the bytes 05 0a 00 00.
        if (startsWithFolded(content, "dword:")) {
            const std::optional<std::uint32_t> number = hexNumber(trimRight(content.substr(6)));
            if (!number.has_value()) {
                throw ParseFailure{"a dword must be one to eight hexadecimal digits"};
            }
            std::string bytes(4, '\0');
            for (std::size_t i = 0; i < 4; ++i) {
                bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFFU);
            }
            return {kRegDword, std::move(bytes)};
        }
        if (startsWithFolded(content, "hex:")) {
            return {kRegBinary, byteList(content.substr(4))};
        }
        if (startsWithFolded(content, "hex(")) {
            // The type lies between "hex(" and the first "):", so "hex(7):00" gives type 7 with
            // one byte.
            const std::size_t close = content.find("):");
            const std::optional<std::uint32_t> type = close == std::string_view::npos
                                                          ? std::nullopt
                                                          : hexNumber(content.substr(4, close - 4));
            if (!type.has_value()) {
                throw ParseFailure{
                    "a type in hex(...) must be one to eight hexadecimal digits "
                    "followed by \"):\""};
            }
            return {*type, byteList(content.substr(close + 2))};
        }
        throw ParseFailure{"a value must be a text in quotes, dword:, hex: or hex(N):"};
    }

    // Reads a text in quotes from the start of content, and leaves content after it.
    static std::string quoted(std::string_view& content) {
        std::string text;
        std::size_t i = 1;
        for (; i < content.size() && content[i] != '"'; ++i) {
            if (content[i] == '\\') {
                ++i;
                if (i == content.size() || (content[i] != '\\' && content[i] != '"')) {
                    throw ParseFailure{
                        "a backslash in a text must be written \\\\, and a quote \\\""};
                }
            }
            text.push_back(content[i]);
        }
        if (i == content.size()) {
            throw ParseFailure{"a text has no closing quote"};
        }
        content.remove_prefix(i + 1);
        return text;
    }

    // After a quoted text only blanks may follow on the line.
    static void endOfLine(std::string_view rest) {
        if (!trimLeft(rest).empty()) {
            throw ParseFailure{"there is more on the line after the value"};
        }
    }

    // Bytes written as two hexadecimal digits each, separated by commas; a backslash at the end
    // of a line continues the list on the next line.
    std::string byteList(std::string_view segment) {
        std::string bytes;
        for (;;) {
            // For example, "01,02,\" continues: the backslash, the blank before it and the
            // trailing comma are removed, leaving "01,02". Without a continuation, a trailing
            // comma leaves an empty item, which appendBytes rejects.
            segment = trimRight(segment);
            const bool continues = segment.ends_with('\\');
            if (continues) {
                segment = trimRight(segment.substr(0, segment.size() - 1));
            }
            if (continues && segment.ends_with(',')) {
                segment.remove_suffix(1);
            }
            appendBytes(segment, bytes);
            if (!continues) {
                return bytes;
            }
            // Continuation lines come from the same Lines, so an error found in them reports their
            // own line number.
            const auto next = m_lines.next();
            if (!next.has_value()) {
                throw ParseFailure{"the list of bytes goes on past the end of the file"};
            }
            segment = *next;
        }
    }

    static void appendBytes(std::string_view segment, std::string& bytes) {
        segment = trimLeft(segment);
        // An empty segment adds nothing, so "hex:" alone gives zero bytes, and a continuation line
        // holding only a backslash is accepted.
        if (segment.empty()) {
            return;
        }
        for (;;) {
            const std::size_t comma = segment.find(',');
            const std::string_view item = trimRight(trimLeft(segment.substr(0, comma)));
            // Each item is trimmed and must be exactly two digits, so "1" or "001" fails.
            const int high = item.size() == 2 ? hexDigit(item[0]) : -1;
            const int low = item.size() == 2 ? hexDigit(item[1]) : -1;
            if (high < 0 || low < 0) {
                throw ParseFailure{
                    "a byte must be two hexadecimal digits, bytes separated by "
                    "commas"};
            }
            bytes.push_back(static_cast<char>(high * 16 + low));
            if (comma == std::string_view::npos) {
                return;
            }
            segment.remove_prefix(comma + 1);
        }
    }

    Lines m_lines;
    RegistryFile m_registry;
    // This stays empty until the first [key] line, which is how value() rejects values that come
    // before any key.
    std::optional<std::string> m_section;
};

// std::unique_ptr never calls its deleter on a null pointer, so fclose only ever receives an open
// file.
struct FileCloser {
    // Only read from, so closing cannot lose anything.
    void operator()(std::FILE* file) const { static_cast<void>(std::fclose(file)); }
};

}  // namespace

// ---- The registry ----------------------------------------------------------------------------

void RegistryFile::addKey(std::string_view path) {
    // For example, "Software\Corvane\Forms" creates "software", then "software\corvane", then the
    // full path. operator[] leaves existing keys and their values untouched, and the root ""
    // exists from the start.
    const std::string folded = fold(path);
    for (std::size_t end = folded.find('\\'); end != std::string::npos;
         end = folded.find('\\', end + 1)) {
        m_keys[folded.substr(0, end)];
    }
    m_keys[folded];
}

void RegistryFile::setValue(std::string_view keyPath, std::string_view name, Value value) {
    // at() throws std::out_of_range when the key was not added first.
    m_keys.at(fold(keyPath))[fold(name)] = std::move(value);
}

const Value* RegistryFile::find(std::string_view keyPath, std::string_view name) const {
    const auto key = m_keys.find(fold(keyPath));
    if (key == m_keys.end()) {
        return nullptr;
    }
    const auto value = key->second.find(fold(name));
    return value == key->second.end() ? nullptr : &value->second;
}

const RegistryFile::OpenKey* RegistryFile::openKey(Key key) const {
    // The root is a fixed entry with an empty path and read-only rights; since it is never in
    // m_open, closing it cannot remove it.
    static const OpenKey root{"", kReadOnlyAccess};
    if (key == kHKeyLocalMachine) {
        return &root;
    }
    const auto open = m_open.find(key);
    return open == m_open.end() ? nullptr : &open->second;
}

Status RegistryFile::regOpenKeyEx(Key root, const char* subKey, std::uint32_t /*options*/,
                                  std::uint32_t access, Key* result) {
    // The checks run in this order, so a request for a missing key reports kFileNotFound even when
    // it also asks for rights to change the key.
    if (result == nullptr) {
        return kInvalidParameter;
    }
    const OpenKey* parent = openKey(root);
    if (parent == nullptr) {
        return kInvalidHandle;
    }
    const std::optional<std::string> path =
        joinPath(parent->path, subKey == nullptr ? std::string_view{} : subKey);
    if (!path.has_value() || !m_keys.contains(*path)) {
        return kFileNotFound;
    }
    if ((access & ~kReadOnlyAccess) != 0) {
        return kAccessDenied;
    }
    // Handles start at 0x10 and step by 4, for example 0x10 then 0x14, and are never reused, so a
    // closed handle stays invalid.
    const Key handle = m_nextHandle;
    m_nextHandle += 4;
    m_open.emplace(handle, OpenKey{*path, access});
    *result = handle;
    return kSuccess;
}

Status RegistryFile::regQueryValueEx(Key key, const char* valueName, const std::uint32_t* reserved,
                                     std::uint32_t* type, unsigned char* data,
                                     std::uint32_t* byteCount) {
    // reserved must be null, and data needs byteCount to say how large its buffer is.
    if (reserved != nullptr || (data != nullptr && byteCount == nullptr)) {
        return kInvalidParameter;
    }
    const OpenKey* open = openKey(key);
    if (open == nullptr) {
        return kInvalidHandle;
    }
    // The rights checked are the ones recorded when the key was opened.
    if ((open->access & kKeyQueryValue) == 0) {
        return kAccessDenied;
    }
    const Value* value = find(open->path, valueName == nullptr ? std::string_view{} : valueName);
    if (value == nullptr) {
        return kFileNotFound;
    }
    // The type is written before the size check, so it is set even when kMoreData is returned.
    if (type != nullptr) {
        *type = value->type;
    }
    // Without byteCount the call only reports that the value exists, along with its type.
    if (byteCount == nullptr) {
        return kSuccess;
    }
    const auto size = static_cast<std::uint32_t>(value->data.size());
    // For example, the stored value "abc" takes 4 bytes; a 2-byte buffer gets nothing copied,
    // byteCount becomes 4, and the call returns kMoreData.
    if (data != nullptr && size > *byteCount) {
        *byteCount = size;
        return kMoreData;
    }
    // A null data pointer with byteCount only reports the size, and the call returns kSuccess.
    if (data != nullptr) {
        std::copy(value->data.begin(), value->data.end(), data);
    }
    *byteCount = size;
    return kSuccess;
}

Status RegistryFile::regCloseKey(Key key) {
    if (key == kHKeyLocalMachine) {
        return kSuccess;
    }
    // A second close of the same handle finds nothing to erase and returns kInvalidHandle.
    return m_open.erase(key) == 1 ? kSuccess : kInvalidHandle;
}

Functions RegistryFile::functions() {
    // The lambdas call through the captured this pointer, so they stay bound to this object and
    // not to one it is moved into.
    return {
        [this](Key root, const char* subKey, std::uint32_t options, std::uint32_t access,
               Key* result) { return regOpenKeyEx(root, subKey, options, access, result); },
        [this](Key key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
               unsigned char* data, std::uint32_t* byteCount) {
            return regQueryValueEx(key, valueName, reserved, type, data, byteCount);
        },
        [this](Key key) { return regCloseKey(key); },
    };
}

// ---- Files -----------------------------------------------------------------------------------

std::variant<RegistryFile, FileError> parseRegistryFile(std::string_view text) {
    // The parser is declared outside the try so that the catch can still ask it for the line
    // number.
    Parser parser(text);
    try {
        return parser.parse();
    } catch (const ParseFailure& failure) {
        // The line is the last one read when the failure was thrown, which in a byte list can be a
        // continuation line.
        return FileError{parser.lineNumber(), failure.message};
    }
}

RegistryFile loadRegistryFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    const std::unique_ptr<std::FILE, FileCloser> file(std::fopen(name.c_str(), "rb"));
    std::string text;
    bool readable = file != nullptr;
    if (readable) {
        std::array<char, 4096> block{};
        std::size_t count = 0;
        // Reading stops when fread returns 0; ferror then tells a read error apart from the end of
        // the file.
        while ((count = std::fread(block.data(), 1, block.size(), file.get())) > 0) {
            text.append(block.data(), count);
        }
        readable = std::ferror(file.get()) == 0;
    }
    if (!readable) {
        throw RegistryError("The registry file " + name + " cannot be read.");
    }
    auto parsed = parseRegistryFile(text);
    if (auto* error = std::get_if<FileError>(&parsed)) {
        throw RegistryError("The registry file " + name + ", line " + numberText(error->line) +
                            ": " + error->message + ".");
    }
    return std::get<RegistryFile>(std::move(parsed));
}

RegistryFile loadRegistryFromEnvironment() {
    const char* name = std::getenv("CORVANE_REGISTRY_FILE");
    // An unset or empty variable gives a registry that holds only the root key.
    if (name == nullptr || *name == '\0') {
        return {};
    }
    const std::filesystem::path path(name);
    std::error_code error;
    // Only a file that does not exist gives the empty registry; any other error in status() falls
    // through to loadRegistryFile, which raises RegistryError if the file cannot be read.
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        return {};
    }
    return loadRegistryFile(path);
}

}  // namespace corvane::registry
