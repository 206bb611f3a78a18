#include "runtime/core/registry/cappedfile.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <system_error>

#ifdef _WIN32
#include <fstream>
#else
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace corvane {
namespace {

// Thrown inside this file only; readCappedFile() hands it back.
struct Refusal {
    FileProblem problem;
};

// A copy of the text in a buffer of exactly `size` bytes: a string grown in place may take twice
// the room it had, and so hold far more than the cap.
std::string widened(const std::string& text, std::size_t size) {
    std::string wider(size, '\0');
    std::copy(text.begin(), text.end(), wider.begin());
    return wider;
}

// The whole stream, read through `readSome` into room for `expected` bytes and one more, which
// tells a stream that goes on. A file can grow while it is read, so the room grows too, but never
// beyond one byte past the cap.
std::string readUpTo(std::size_t maxSize, std::uintmax_t expected, const ReadSome& readSome) {
    constexpr std::size_t kBlock = std::size_t{64} * 1024;
    const std::size_t limit = maxSize + 1;
    std::string text(static_cast<std::size_t>(std::min<std::uintmax_t>(expected, maxSize)) + 1,
                     '\0');
    std::size_t had = 0;
    for (;;) {
        if (had == text.size()) {
            if (had == limit) {
                throw Refusal{FileProblem::TooLarge};
            }
            text = widened(text, std::min(limit, had + std::max(had, kBlock)));
        }
        const std::size_t count = readSome(text.data() + had, text.size() - had);
        if (count == 0) {
            text.resize(had);
            return text;
        }
        had += count;
    }
}

#ifdef _WIN32
// Off POSIX the file serves tests only, next to the system's own registry, so the standard
// library's checks and streams are enough.
std::string readRegular(const std::filesystem::path& path, std::size_t maxSize) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
        throw Refusal{FileProblem::Missing};
    }
    if (error) {
        throw Refusal{FileProblem::Unreadable};
    }
    if (!std::filesystem::is_regular_file(status)) {
        throw Refusal{FileProblem::NotRegular};
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    std::ifstream file(path, std::ios::binary);
    if (error || !file) {
        throw Refusal{FileProblem::Unreadable};
    }
    if (size > maxSize) {
        throw Refusal{FileProblem::TooLarge};
    }
    return readUpTo(maxSize, size, [&](char* into, std::size_t count) {
        file.read(into, static_cast<std::streamsize>(count));
        if (file.bad()) {
            throw Refusal{FileProblem::Unreadable};
        }
        return static_cast<std::size_t>(file.gcount());
    });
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
    Descriptor(Descriptor&&) = delete;
    Descriptor& operator=(Descriptor&&) = delete;

    [[nodiscard]] int get() const { return m_descriptor; }

private:
    int m_descriptor;
};

// Opened without waiting, then asked what it is: an open that waited would hang on a pipe with
// no writer, and a check of the path before the open could be answered for another file. The
// descriptor is read with read(), since the standard library cannot read from one, and opening
// the path a second time would let another file take its place.
std::string readRegular(const std::filesystem::path& path, std::size_t maxSize) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-vararg): the system's open() has no other form.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.get() < 0) {
        throw Refusal{errno == ENOENT ? FileProblem::Missing : FileProblem::Unreadable};
    }
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) {
        throw Refusal{FileProblem::Unreadable};
    }
    if (!S_ISREG(info.st_mode)) {
        throw Refusal{FileProblem::NotRegular};
    }
    const auto size = static_cast<std::uintmax_t>(info.st_size);
    if (size > maxSize) {
        throw Refusal{FileProblem::TooLarge};
    }
    return readUpTo(maxSize, size, [&](char* into, std::size_t count) {
        for (;;) {
            const ssize_t got = ::read(file.get(), into, count);
            if (got >= 0) {
                return static_cast<std::size_t>(got);
            }
            if (errno != EINTR) {
                throw Refusal{FileProblem::Unreadable};
            }
        }
    });
}
#endif

}  // namespace

std::variant<std::string, FileProblem> readCappedFile(const std::filesystem::path& path,
                                                      std::size_t maxSize) {
    try {
        return readRegular(path, maxSize);
    } catch (const Refusal& refusal) {
        return refusal.problem;
    }
}

std::variant<std::string, FileProblem> readCappedStream(std::size_t maxSize,
                                                        std::uintmax_t expected,
                                                        const ReadSome& readSome) {
    try {
        return readUpTo(maxSize, expected, readSome);
    } catch (const Refusal& refusal) {
        return refusal.problem;
    }
}

}  // namespace corvane
