/*
 * Parses registry-file text into a RegistryFile and loads such a file from disk. Parser takes
 * lines from Lines: header() checks the first line, then each later line is skipped as blank or a
 * comment, opens a [key] section that becomes the current key, or sets a value on that key.
 * byteList may take further lines for a continued list. Failures are thrown as ParseFailure, and
 * parseRegistryFile turns them into a FileError that carries the number of the line reached.
 * loadRegistryFile reads the file through readText, which checks it and reads in blocks under the
 * size cap, and raises RegistryError for a file that cannot be read or parsed.
 */
#include "runtime/core/registryexport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fstream>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "runtime/core/blanks.h"

namespace corvane::registry {
namespace {

std::string numberText(std::size_t number) {
    std::array<char, 24> digits{};
    // The buffer fits any size_t: a 64-bit number has at most 20 decimal digits.
    char* end = std::to_chars(digits.data(), digits.data() + digits.size(), number).ptr;
    return {digits.data(), end};
}

// ---- Parsing -------------------------------------------------------------------------------

// What Windows itself refuses to store.
constexpr std::size_t kMaxKeyNameLength = 255;
// Counted in levels below HKEY_LOCAL_MACHINE, one for each part of a key's path.
constexpr std::size_t kMaxKeyDepth = 512;
constexpr std::size_t kMaxValueNameLength = 16383;

constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_LOCAL_MACHINE";

// Folds ASCII letters only, so bytes of 0x80 and up compare exactly.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool startsWithFolded(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), s.begin(),
                      [](char a, char b) { return lower(a) == lower(b); });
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
    // At most eight digits, so value * 16 cannot overflow: "FFFFFFFF" gives 0xFFFFFFFF.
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
        // Lines end at '\n' only. A '\r' just before it is dropped, so CRLF and LF files read
        // alike, while a '\r' elsewhere stays in the line.
        const std::size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        // The text after the last '\n' is a final line. Text ending in '\n' therefore yields one
        // last empty line, and empty text yields a single empty line.
        if (end == std::string_view::npos) {
            m_done = true;
        } else {
            m_rest.remove_prefix(end + 1);
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // Counts the lines handed out, continuation lines taken by byteList included, so after a
        // failure it is the failing line.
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

    RegistryFile parse() {
        header();
        while (const auto line = m_lines.next()) {
            const std::string_view content = trimBlanksLeft(*line);
            // A ';' starts a comment only as the first character after leading blanks.
            if (content.empty() || content.front() == ';') {
                continue;
            }
            if (content.front() == '[') {
                section(trimBlanksRight(content));
            } else {
                value(content);
            }
        }
        return std::move(m_registry);
    }

    [[nodiscard]] std::size_t lineNumber() const {
        return std::max<std::size_t>(m_lines.number(), 1);
    }

private:
    void header() {
        const auto first = m_lines.next();
        std::string_view line = first.value_or(std::string_view{});
        // UTF-16 byte-order marks, in either byte order, are refused. The UTF-8 mark is dropped
        // and the line checked after it.
        if (line.starts_with("\xFF\xFE") || line.starts_with("\xFE\xFF")) {
            throw ParseFailure{"the file is in UTF-16; save it as 8-bit text"};
        }
        if (line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        // Only trailing blanks are allowed; blanks before the header make it fail.
        line = trimBlanksRight(line);
        if (line != kHeader5 && line != kHeader4) {
            throw ParseFailure{
                "the first line must be \"Windows Registry Editor Version 5.00\" "
                "or \"REGEDIT4\""};
        }
    }

    void section(std::string_view content) {
        // content starts with '[', so a line passing this check has at least two characters and
        // the substr below is in range.
        if (content.back() != ']') {
            throw ParseFailure{"a key's line must end in ']'"};
        }
        const std::string_view name = content.substr(1, content.size() - 2);
        if (name.starts_with('-')) {
            throw ParseFailure{"a key to delete cannot be loaded"};
        }
        // The root matches in any case, but it must be followed by a backslash or the end:
        // "[HKEY_LOCAL_MACHINEX]" is refused, while "[hkey_local_machine\Software]" is accepted.
        if (!startsWithFolded(name, kRoot) ||
            (name.size() > kRoot.size() && name[kRoot.size()] != '\\')) {
            throw ParseFailure{"only keys under HKEY_LOCAL_MACHINE can be loaded"};
        }
        std::string_view below =
            name.size() > kRoot.size() ? name.substr(kRoot.size() + 1) : std::string_view{};
        RegistryFile::KeyId key = RegistryFile::kRootKey;
        // The root itself when nothing follows it, a backslash included.
        for (std::size_t depth = 1; !below.empty(); ++depth) {
            const std::size_t end = below.find('\\');
            const std::string_view part = below.substr(0, end);
            // Refuses doubled backslashes, and a trailing one: for "Software\", find gives 8 and
            // the size is 9.
            if (part.empty() || (end != std::string_view::npos && end + 1 == below.size())) {
                throw ParseFailure{"a key's path has an empty name in it"};
            }
            if (part.size() > kMaxKeyNameLength) {
                throw ParseFailure{"a key's name is longer than " + numberText(kMaxKeyNameLength) +
                                   " characters"};
            }
            // depth counts the part about to be added, so the 513th part is the one refused.
            if (depth > kMaxKeyDepth) {
                throw ParseFailure{"a key is more than " + numberText(kMaxKeyDepth) +
                                   " levels below HKEY_LOCAL_MACHINE"};
            }
            // Each part is added below the key of the part before it.
            key = m_registry.addKey(key, part);
            below = end == std::string_view::npos ? std::string_view{} : below.substr(end + 1);
        }
        // Every value line after this one goes to this key until the next section.
        m_section = key;
    }

    void value(std::string_view content) {
        if (!m_section.has_value()) {
            throw ParseFailure{"a value comes before the first [key] line"};
        }
        std::string name;
        // For the default value @, the name stays empty.
        if (content.front() == '@') {
            content.remove_prefix(1);
        } else if (content.front() == '"') {
            name = quoted(content);
            // Counts bytes after unescaping, not UTF-16 units.
            if (name.size() > kMaxValueNameLength) {
                throw ParseFailure{"a value's name is longer than " +
                                   numberText(kMaxValueNameLength) + " characters"};
            }
        } else {
            throw ParseFailure{"a value's name must be @ or a text in quotes"};
        }
        // Blanks are allowed on both sides of '='.
        content = trimBlanksLeft(content);
        if (!content.starts_with('=')) {
            throw ParseFailure{"a value's name must be followed by '='"};
        }
        content = trimBlanksLeft(content.substr(1));
        m_registry.setValue(*m_section, name, data(content));
    }

    Value data(std::string_view content) {
        if (content.starts_with('"')) {
            std::string text = quoted(content);
            endOfLine(content);
            // The text is stored with a NUL added, so "ab" becomes the three bytes 'a', 'b', 0.
            text.push_back('\0');
            return {kRegSz, std::move(text)};
        }
        if (content.starts_with('-')) {
            throw ParseFailure{"a value to delete cannot be loaded"};
        }
        if (startsWithFolded(content, "dword:")) {
            // Only trailing blanks are trimmed: a blank after "dword:" is no hexadecimal digit and
            // is refused.
            const std::optional<std::uint32_t> number =
                hexNumber(trimBlanksRight(content.substr(6)));
            if (!number.has_value()) {
                throw ParseFailure{"a dword must be one to eight hexadecimal digits"};
            }
            std::string bytes(4, '\0');
            // Least significant byte first: dword:00000a05 gives 05 0A 00 00.
            for (std::size_t i = 0; i < 4; ++i) {
                bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFFU);
            }
            return {kRegDword, std::move(bytes)};
        }
        if (startsWithFolded(content, "hex:")) {
            return {kRegBinary, byteList(content.substr(4))};
        }
        if (startsWithFolded(content, "hex(")) {
            // The type lies between "hex(" and the first "):". "hex(7):" gives 7, while "hex():"
            // gives no digits and is refused.
            const std::size_t close = content.find("):");
            const std::optional<std::uint32_t> type = close == std::string_view::npos
                                                          ? std::nullopt
                                                          : hexNumber(content.substr(4, close - 4));
            if (!type.has_value()) {
                throw ParseFailure{
                    "a type in hex(...) must be one to eight hexadecimal digits "
                    "followed by \"):\""};
            }
            // Any 32-bit type number is stored as written, with its bytes.
            return {*type, byteList(content.substr(close + 2))};
        }
        throw ParseFailure{"a value must be a text in quotes, dword:, hex: or hex(N):"};
    }

    // Reads a text in quotes from the start of content, and leaves content after it.
    static std::string quoted(std::string_view& content) {
        std::string text;
        // Starts past the opening quote; callers call this only when content begins with '"'.
        std::size_t i = 1;
        for (; i < content.size() && content[i] != '"'; ++i) {
            if (content[i] == '\\') {
                ++i;
                if (i == content.size() || (content[i] != '\\' && content[i] != '"')) {
                    throw ParseFailure{
                        R"(a backslash in a text must be written \\, and a quote \")"};
                }
            }
            text.push_back(content[i]);
        }
        if (i == content.size()) {
            throw ParseFailure{"a text has no closing quote"};
        }
        // Leaves what follows the closing quote, for value() or data() to check.
        content.remove_prefix(i + 1);
        return text;
    }

    static void endOfLine(std::string_view rest) {
        if (!trimBlanksLeft(rest).empty()) {
            throw ParseFailure{"there is more on the line after the value"};
        }
    }

    // Bytes written as two hexadecimal digits each, separated by commas; a backslash at the end
    // of a line continues the list on the next line.
    std::string byteList(std::string_view segment) {
        std::string bytes;
        for (;;) {
            // Trailing blanks are trimmed before looking for the continuing backslash.
            segment = trimBlanksRight(segment);
            const bool continues = segment.ends_with('\\');
            if (continues) {
                segment = trimBlanksRight(segment.substr(0, segment.size() - 1));
            }
            if (continues && segment.ends_with(',')) {
                // The comma before a continuing backslash is dropped, so "01,02,\" followed by
                // "03" gives 01 02 03.
                segment.remove_suffix(1);
            }
            appendBytes(segment, bytes);
            if (!continues) {
                return bytes;
            }
            // Taking the line through m_lines counts it, so an error in it names its own line.
            const auto next = m_lines.next();
            if (!next.has_value()) {
                throw ParseFailure{"the list of bytes goes on past the end of the file"};
            }
            segment = *next;
        }
    }

    static void appendBytes(std::string_view segment, std::string& bytes) {
        segment = trimBlanksLeft(segment);
        // An empty segment adds nothing: "hex:" alone gives zero bytes, and a blank continuation
        // line adds none.
        if (segment.empty()) {
            return;
        }
        for (;;) {
            const std::size_t comma = segment.find(',');
            // Each item is trimmed and must be exactly two digits. "01,,02" fails on its empty
            // item, and so does a trailing comma on a list's last line.
            const std::string_view item = trimBlanks(segment.substr(0, comma));
            const int high = item.size() == 2 ? hexDigit(item[0]) : -1;
            const int low = item.size() == 2 ? hexDigit(item[1]) : -1;
            if (high < 0 || low < 0) {
                throw ParseFailure{
                    "a byte must be two hexadecimal digits, bytes separated by "
                    "commas"};
            }
            // For example, "a5" gives 10 * 16 + 5 = 165.
            bytes.push_back(static_cast<char>(high * 16 + low));
            if (comma == std::string_view::npos) {
                return;
            }
            segment.remove_prefix(comma + 1);
        }
    }

    Lines m_lines;
    RegistryFile m_registry;
    std::optional<RegistryFile::KeyId> m_section;
};

// ---- Reading -------------------------------------------------------------------------------

[[noreturn]] void refuse(const std::string& name, std::string_view what) {
    // Gives "The registry file NAME WHAT.", with WHAT as passed.
    throw RegistryError("The registry file " + name + " " + std::string(what) + ".");
}

void checkSize(std::uintmax_t size, const std::string& name) {
    // A size equal to the cap is accepted.
    if (size > kMaxRegistryFileSize) {
        refuse(name, "is larger than " +
                         numberText(kMaxRegistryFileSize / (std::size_t{1024} * 1024)) + " MiB");
    }
}

// The whole file, read through `readSome` (which answers how many bytes it put at the place it
// is given, 0 at the end). A file can grow while it is read, so no more than one byte beyond the
// cap is ever taken.
template <class ReadSome>
std::string readCapped(ReadSome readSome, const std::string& name) {
    constexpr std::size_t kBlock = std::size_t{64} * 1024;
    std::string text;
    for (;;) {
        const std::size_t had = text.size();
        // The buffer never grows past cap + 1. With a 4 MiB cap and 64 KiB blocks, 64 full blocks
        // reach the cap, and the next read is given room for 1 byte, which is enough to show the
        // file is larger.
        const std::size_t room = std::min(kBlock, kMaxRegistryFileSize + 1 - had);
        text.resize(had + room);
        const std::size_t count = readSome(text.data() + had, room);
        // Shrinks the buffer back to what was actually read.
        text.resize(had + count);
        if (count == 0) {
            return text;
        }
        // Checked after every read, so a file that grew after its size was first checked is still
        // refused.
        checkSize(text.size(), name);
    }
}

#ifdef _WIN32
// The registry file serves the tests alone on Windows, which has its own registry; there the
// standard library's checks and streams are enough.
std::string readText(const std::filesystem::path& path, const std::string& name) {
    std::error_code error;
    // std::filesystem::status follows symbolic links, so a link to a regular file passes.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error) {
        refuse(name, "cannot be read");
    }
    if (!std::filesystem::is_regular_file(status)) {
        refuse(name, "is not a regular file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        refuse(name, "cannot be read");
    }
    // Checked against the reported size before reading; readCapped checks again while reading.
    checkSize(size, name);
    return readCapped(
        [&](char* into, std::size_t count) {
            file.read(into, static_cast<std::streamsize>(count));
            // Only bad() is an error. Reaching the end sets failbit and eofbit, and gcount gives
            // the short count.
            if (file.bad()) {
                refuse(name, "cannot be read");
            }
            return static_cast<std::size_t>(file.gcount());
        },
        name);
}
#else
class Descriptor {
public:
    explicit Descriptor(int descriptor) : m_descriptor(descriptor) {}
    ~Descriptor() {
        // Only read from, so closing cannot lose anything.
        if (m_descriptor >= 0) {
            static_cast<void>(::close(m_descriptor));
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    // Neither copied nor moved, so there is never a second owner to close the same descriptor.
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    [[nodiscard]] int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Opened without waiting, then asked what it is: an open that waited would hang on a pipe with
// no writer, and a check of the path before the open could be answered for another file.
std::string readText(const std::filesystem::path& path, const std::string& name) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system's open() has no other form.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat info {};
    // A failed open and a failed fstat get the same message.
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0) {
        refuse(name, "cannot be read");
    }
    // fstat describes the open descriptor, so the check applies to the very file that is read.
    if (!S_ISREG(info.st_mode)) {
        refuse(name, "is not a regular file");
    }
    checkSize(static_cast<std::uintmax_t>(info.st_size), name);
    return readCapped(
        [&](char* into, std::size_t count) {
            for (;;) {
                // A read of 0 ends the file in readCapped. An interrupted read is retried.
                const ssize_t got = ::read(file.get(), into, count);
                if (got >= 0) {
                    return static_cast<std::size_t>(got);
                }
                if (errno != EINTR) {
                    refuse(name, "cannot be read");
                }
            }
        },
        name);
}
#endif

}  // namespace

std::variant<RegistryFile, FileError> parseRegistryFile(std::string_view text) {
    // Made outside the try, so the catch can still ask for the line reached.
    Parser parser(text);
    try {
        return parser.parse();
    } catch (const ParseFailure& failure) {
        // The line is the one m_lines had reached when the failure was thrown.
        return FileError{parser.lineNumber(), failure.message};
    }
}

RegistryFile loadRegistryFile(const std::filesystem::path& path) {
    const std::string name = path.string();
    // readText raises its own RegistryError for a file that cannot be used, before any parse.
    auto parsed = parseRegistryFile(readText(path, name));
    if (auto* error = std::get_if<FileError>(&parsed)) {
        throw RegistryError("The registry file " + name + ", line " + numberText(error->line) +
                            ": " + error->message + ".");
    }
    return std::get<RegistryFile>(std::move(parsed));
}

RegistryFile loadRegistryFromEnvironment() {
    const char* name = std::getenv("CORVANE_REGISTRY_FILE");
    if (name == nullptr || *name == '\0') {
        return {};
    }
    const std::filesystem::path path(name);
    std::error_code error;
    // Only a path that does not exist gives the empty registry. Any other outcome of status, an
    // error included, goes on to loadRegistryFile, which reports it.
    if (std::filesystem::status(path, error).type() == std::filesystem::file_type::not_found) {
        return {};
    }
    return loadRegistryFile(path);
}

}  // namespace corvane::registry
