/*
 * Turns the bytes of a registry export into a MemoryRegistry, or into an ExportError that names a
 * line. decode() drops a byte-order mark and makes UTF-16LE into UTF-8; Lines hands out the text
 * line by line, counting them; Parser checks the header line, then treats each line as a comment,
 * a [key] line or a value line, feeding keys and values under HKEY_LOCAL_MACHINE or HKLM to a
 * MemoryRegistry::Builder and dropping the values of the other known roots. Every failure is a
 * ParseFailure, which parseRegistryExport() catches and turns into its ExportError.
 */
#include "runtime/core/registry/registryexport.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <utility>

#include "runtime/core/blanks.h"
#include "runtime/core/registry/asciicase.h"
#include "runtime/core/registry/utf16.h"

namespace corvane::registry {
namespace {

// What Windows itself refuses to store.
constexpr std::size_t kMaxKeyNameLength = 255;
// checkPath counts names from 0 and refuses the name at index 512, so a path holds at most 512
// names.
constexpr std::size_t kMaxKeyDepth = 512;
// Compared with a name's length in bytes once its escapes are undone.
constexpr std::size_t kMaxValueNameLength = 16383;

// Which header a file has also decides, in header(), whether hex(1), hex(2) and hex(7) data are
// UTF-16LE.
constexpr std::string_view kHeader5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kHeader4 = "REGEDIT4";
// A UTF-8 mark is dropped and the bytes after it are used as they are; a file with no mark is used
// the same way.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

// The roots a registry editor exports, long and short; only the first is loaded.
constexpr std::array<std::string_view, 2> kLoadedRoots = {"HKEY_LOCAL_MACHINE", "HKLM"};
// A key under one of these is accepted and its values are still checked, but nothing of it is
// stored; a key under any other root is refused.
constexpr std::array<std::string_view, 8> kSkippedRoots = {
    "HKEY_CURRENT_USER", "HKCU", "HKEY_CLASSES_ROOT",   "HKCR",
    "HKEY_USERS",        "HKU",  "HKEY_CURRENT_CONFIG", "HKCC"};

// Thrown inside the parser only; parseRegistryExport() turns it into its ExportError.
struct ParseFailure {
    std::string message;
    // The line it names; 0 for the line the parser has reached.
    std::size_t line = 0;
};

// A number of one to eight hexadecimal digits, the whole text.
std::optional<std::uint32_t> hexNumber(std::string_view digits) {
    std::uint32_t value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    // More than eight digits is refused before from_chars could report an overflow; an end short
    // of the text's end, as at the 'g' of "1g", refuses a text that has more than digits in it.
    if (digits.empty() || digits.size() > 8 || error != std::errc{} ||
        end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

// The 1-based line of a place in UTF-16LE bytes: one more than the line feeds before it.
std::size_t utf16Line(std::string_view bytes, std::size_t offset) {
    std::size_t line = 1;
    // Steps in whole 16-bit units below the offset, a line feed being the pair 0A 00: for offset 6
    // it looks at the units at 0, 2 and 4.
    for (std::size_t at = 0; at + 1 < offset; at += 2) {
        if (bytes[at] == '\n' && bytes[at + 1] == '\0') {
            ++line;
        }
    }
    return line;
}

// Why bytes are not UTF-16, at the place that utf8FromUtf16Le() names.
std::string utf16Problem(std::string_view bytes, Utf16Error error) {
    // An offset at the text's last byte means that byte has no partner: with 5 bytes the error is
    // at offset 4.
    return error.offset + 1 == bytes.size() ? "has an odd number of bytes"
                                            : "holds a lone surrogate";
}

// The text of an export without its byte-order mark: the bytes as they are, or their UTF-8 form,
// made in `converted`, when they are UTF-16.
std::string_view decode(std::string_view bytes, std::string& converted) {
    if (bytes.starts_with(kUtf16LeMark)) {
        bytes.remove_prefix(kUtf16LeMark.size());
        auto text = utf8FromUtf16Le(bytes);
        if (const auto* error = std::get_if<Utf16Error>(&text)) {
            // The offset counts from just after the mark, which holds no line feed, so the line
            // found is still the file's line.
            throw ParseFailure{"the file is UTF-16 but " + utf16Problem(bytes, *error),
                               utf16Line(bytes, error->offset)};
        }
        // The view handed back lives in `converted`, so the caller must keep that string alive as
        // long as the text is read.
        converted = std::get<std::string>(std::move(text));
        return converted;
    }
    if (bytes.starts_with(kUtf16BeMark)) {
        throw ParseFailure{
            "the file is in big-endian UTF-16; save it as UTF-16LE, as Windows does, or as "
            "UTF-8",
            1};
    }
    if (bytes.starts_with(kUtf8Mark)) {
        bytes.remove_prefix(kUtf8Mark.size());
    }
    return bytes;
}

// The text split into lines, each without its line end. The text's last line break ends its last
// line rather than starting an empty one.
class Lines {
public:
    explicit Lines(std::string_view text) : m_rest(text) {}

    // The next line, or nothing at the end of the text.
    std::optional<std::string_view> next() {
        // A last line with no line feed after it is still handed out; "a\n\n" gives "a" and then
        // "".
        if (m_rest.empty()) {
            return std::nullopt;
        }
        const std::size_t end = m_rest.find('\n');
        std::string_view line = m_rest.substr(0, end);
        m_rest.remove_prefix(end == std::string_view::npos ? m_rest.size() : end + 1);
        // A carriage return before the line feed is dropped, so lines ended by CR LF read the same
        // as lines ended by LF.
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        ++m_number;
        return line;
    }

    // The number of the line last handed out, 0 before the first.
    [[nodiscard]] std::size_t number() const { return m_number; }

private:
    std::string_view m_rest;
    std::size_t m_number = 0;
};

class Parser {
public:
    explicit Parser(std::string_view text) : m_lines(text) {}

    MemoryRegistry parse() && {
        header();
        while (const auto line = m_lines.next()) {
            const std::string_view content = trimBlanksLeft(*line);
            if (content.empty() || content.front() == ';') {
                continue;
            }
            if (content.front() == '[') {
                section(trimBlanksRight(content));
            } else {
                value(content);
            }
        }
        return std::move(m_registry).build();
    }

    [[nodiscard]] std::size_t lineNumber() const {
        return std::max<std::size_t>(m_lines.number(), 1);
    }

private:
    // Where the values of the latest section go: a key, or nowhere for a key that is skipped.
    struct Section {
        // Empty for a key under a skipped root; m_section itself stays empty until the first [key]
        // line.
        std::optional<MemoryRegistry::Builder::KeyId> key;
    };

    void header() {
        // An empty file yields an empty line here and fails the comparison below; blanks after the
        // header are allowed, blanks before it are not.
        const std::string_view line = trimBlanksRight(m_lines.next().value_or(std::string_view{}));
        if (line != kHeader5 && line != kHeader4) {
            throw ParseFailure{
                "the first line must be \"Windows Registry Editor Version 5.00\" "
                "or \"REGEDIT4\""};
        }
        m_textsInUtf16 = line == kHeader5;
    }

    void section(std::string_view content) {
        // content is at least "[", as parse() saw it start with '['; "[]" leaves an empty root
        // name, which matches no root and is refused below.
        if (content.back() != ']') {
            throw ParseFailure{"a key's line must end in ']'"};
        }
        const std::string_view name = content.substr(1, content.size() - 2);
        if (name.starts_with('-')) {
            throw ParseFailure{"a key to delete cannot be loaded"};
        }
        const std::size_t rootEnd = name.find('\\');
        const std::string_view root = name.substr(0, rootEnd);
        const auto isRoot = [root](std::string_view known) {
            return equalsIgnoringAsciiCase(root, known);
        };
        const bool loaded = std::any_of(kLoadedRoots.begin(), kLoadedRoots.end(), isRoot);
        if (!loaded && std::none_of(kSkippedRoots.begin(), kSkippedRoots.end(), isRoot)) {
            throw ParseFailure{
                "a key must lie under a root key of the registry, such as "
                "HKEY_LOCAL_MACHINE"};
        }
        // "[HKLM]" has no backslash and names the root itself, whose empty path is not checked;
        // "[HKLM\]" gives an empty path that checkPath refuses.
        const std::string_view path =
            rootEnd == std::string_view::npos ? std::string_view{} : name.substr(rootEnd + 1);
        if (rootEnd != std::string_view::npos) {
            checkPath(path);
        }
        m_section = Section{loaded ? std::optional(m_registry.addKey(path)) : std::nullopt};
    }

    // The names of a path below a root: none empty, none too long, and not too many.
    static void checkPath(std::string_view path) {
        std::size_t depth = 0;
        // For "A\B" the name A is checked at depth 0, B at depth 1, and the loop returns at B as
        // no backslash follows it.
        for (std::size_t start = 0;; ++depth) {
            const std::size_t end = path.find('\\', start);
            const std::size_t length = (end == std::string_view::npos ? path.size() : end) - start;
            if (length == 0) {
                throw ParseFailure{"a key's path has an empty name in it"};
            }
            if (length > kMaxKeyNameLength) {
                throw ParseFailure{"a key's name is longer than " +
                                   std::to_string(kMaxKeyNameLength) + " characters"};
            }
            if (depth == kMaxKeyDepth) {
                throw ParseFailure{"a key is more than " + std::to_string(kMaxKeyDepth) +
                                   " levels below its root"};
            }
            if (end == std::string_view::npos) {
                return;
            }
            start = end + 1;
        }
    }

    void value(std::string_view content) {
        if (!m_section.has_value()) {
            throw ParseFailure{"a value comes before the first [key] line"};
        }
        // Taken before data() runs, since byteList may read further lines; a UTF-16 failure is
        // reported at the line where the value starts.
        const std::size_t line = m_lines.number();
        std::string name;
        // '@' names the default value, whose name stays "".
        if (content.front() == '@') {
            content.remove_prefix(1);
        } else if (content.front() == '"') {
            name = quoted(content);
            if (name.size() > kMaxValueNameLength) {
                throw ParseFailure{"a value's name is longer than " +
                                   std::to_string(kMaxValueNameLength) + " characters"};
            }
        } else {
            throw ParseFailure{"a value's name must be @ or a text in quotes"};
        }
        content = trimBlanksLeft(content);
        if (!content.starts_with('=')) {
            throw ParseFailure{"a value's name must be followed by '='"};
        }
        auto [type, bytes] = data(trimBlanksLeft(content.substr(1)), line);
        if (m_section->key.has_value()) {
            m_registry.setValue(*m_section->key, name, type, bytes);
        }
    }

    // A value's type and bytes, from what follows its '='; `line` is the line it starts on.
    std::pair<std::uint32_t, std::string> data(std::string_view content, std::size_t line) {
        // A quoted text is stored with a NUL added after it, so "abc" becomes 4 bytes of type
        // kRegSz; it is never made into UTF-16, whatever the header.
        if (content.starts_with('"')) {
            std::string text = quoted(content);
            endOfLine(content);
            text.push_back('\0');
            return {kRegSz, std::move(text)};
        }
        if (content.starts_with('-')) {
            throw ParseFailure{"a value to delete cannot be loaded"};
        }
        if (startsWithIgnoringAsciiCase(content, "dword:")) {
            const std::optional<std::uint32_t> number =
                hexNumber(trimBlanksRight(content.substr(6)));
            if (!number.has_value()) {
                throw ParseFailure{"a dword must be one to eight hexadecimal digits"};
            }
            // Little-endian, as Windows stores a dword: dword:00000102 becomes the bytes 02 01 00
            // 00.
            std::string bytes(4, '\0');
            for (std::size_t i = 0; i < 4; ++i) {
                bytes[i] = static_cast<char>((*number >> (8 * i)) & 0xFFU);
            }
            return {kRegDword, std::move(bytes)};
        }
        if (startsWithIgnoringAsciiCase(content, "hex:")) {
            return {kRegBinary, byteList(content.substr(4))};
        }
        if (startsWithIgnoringAsciiCase(content, "hex(")) {
            // The type sits between "hex(" and "):", as in hex(7):, which gives type 7; hex():00
            // has no digits and is refused.
            const std::size_t close = content.find("):");
            const std::optional<std::uint32_t> type = close == std::string_view::npos
                                                          ? std::nullopt
                                                          : hexNumber(content.substr(4, close - 4));
            if (!type.has_value()) {
                throw ParseFailure{
                    "a type in hex(...) must be one to eight hexadecimal digits "
                    "followed by \"):\""};
            }
            std::string bytes = byteList(content.substr(close + 2));
            // Only under the version 5 header, and only for the three text types; other types keep
            // their bytes as written.
            if (m_textsInUtf16 &&
                (*type == kRegSz || *type == kRegExpandSz || *type == kRegMultiSz)) {
                bytes = textFromUtf16(bytes, line);
            }
            return {*type, std::move(bytes)};
        }
        throw ParseFailure{"a value must be a text in quotes, dword:, hex: or hex(N):"};
    }

    // A text value's UTF-16LE bytes as the 8-bit text that Windows' 8-bit query hands over: all
    // of them, NULs included.
    static std::string textFromUtf16(std::string_view bytes, std::size_t line) {
        auto text = utf8FromUtf16Le(bytes);
        if (const auto* error = std::get_if<Utf16Error>(&text)) {
            throw ParseFailure{
                "a text written as hex(1), hex(2) or hex(7) must be UTF-16, but it " +
                    utf16Problem(bytes, *error),
                line};
        }
        return std::get<std::string>(std::move(text));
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
                        R"(a backslash in a text must be written \\, and a quote \")"};
                }
            }
            text.push_back(content[i]);
        }
        if (i == content.size()) {
            throw ParseFailure{"a text has no closing quote"};
        }
        // Leaves content just after the closing quote, where value() looks for '=' and data() for
        // the end of the line.
        content.remove_prefix(i + 1);
        return text;
    }

    static void endOfLine(std::string_view rest) {
        // Only blanks may follow a quoted text's closing quote.
        if (!trimBlanksLeft(rest).empty()) {
            throw ParseFailure{"there is more on the line after the value"};
        }
    }

    // Bytes written as two hexadecimal digits each, separated by commas; a backslash at the end
    // of a line continues the list on the next line.
    std::string byteList(std::string_view segment) {
        std::string bytes;
        for (;;) {
            segment = trimBlanksRight(segment);
            // A trailing backslash, and a comma just before it, are taken off, so "01,02,\" then
            // "03" on the next line gives 01 02 03.
            const bool continues = segment.ends_with('\\');
            if (continues) {
                segment = trimBlanksRight(segment.substr(0, segment.size() - 1));
            }
            if (continues && segment.ends_with(',')) {
                segment.remove_suffix(1);
            }
            appendBytes(segment, bytes);
            if (!continues) {
                return bytes;
            }
            // A continued line is read as it is, never skipped as a comment or blank line, and
            // takes its place in the count of lines.
            const auto next = m_lines.next();
            if (!next.has_value()) {
                throw ParseFailure{"the list of bytes goes on past the end of the file"};
            }
            segment = *next;
        }
    }

    static void appendBytes(std::string_view segment, std::string& bytes) {
        segment = trimBlanksLeft(segment);
        // A segment of only blanks adds no bytes, so "hex:" gives a value of zero bytes.
        if (segment.empty()) {
            return;
        }
        for (;;) {
            const std::size_t comma = segment.find(',');
            const std::string_view item = trimBlanks(segment.substr(0, comma));
            // Exactly two digits: "1" and "001" are refused, and so is the empty item after a
            // trailing comma in "01,".
            const std::optional<std::uint32_t> byte =
                item.size() == 2 ? hexNumber(item) : std::nullopt;
            if (!byte.has_value()) {
                throw ParseFailure{
                    "a byte must be two hexadecimal digits, bytes separated by "
                    "commas"};
            }
            bytes.push_back(static_cast<char>(*byte));
            if (comma == std::string_view::npos) {
                return;
            }
            segment.remove_prefix(comma + 1);
        }
    }

    Lines m_lines;
    MemoryRegistry::Builder m_registry;
    std::optional<Section> m_section;
    // Set by header(); true only after "Windows Registry Editor Version 5.00".
    bool m_textsInUtf16 = false;
};

}  // namespace

std::variant<MemoryRegistry, ExportError> parseRegistryExport(std::string_view bytes) {
    // Declared outside the try so that the text it may hold outlives the parse below.
    std::string converted;
    std::string_view text;
    try {
        text = decode(bytes, converted);
    } catch (const ParseFailure& failure) {
        return ExportError{failure.line, failure.message};
    }
    Parser parser(text);
    try {
        return std::move(parser).parse();
    } catch (const ParseFailure& failure) {
        // A failure with no line of its own is reported at the line the parser had reached.
        return ExportError{failure.line != 0 ? failure.line : parser.lineNumber(), failure.message};
    }
}

}  // namespace corvane::registry
