#include "runtime/core/processstart.h"

#include <array>
#include <cerrno>
#include <future>
#include <system_error>
#include <thread>

#include <spawn.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves the declaration to the program; glibc's <unistd.h> makes it for GNU sources.
#ifndef _GNU_SOURCE
extern char** environ;
#endif

namespace corvane {
namespace {

// A session of its own, where the system offers one at the start, and no open file of this
// program's beyond standard input, output and error. Elsewhere than glibc the program's own
// descriptors are opened with O_CLOEXEC, as the toolkit's are, so they close at the start all
// the same; glibc's closing of the rest also covers libraries that forgot to.
int prepare(posix_spawnattr_t& attributes, [[maybe_unused]] posix_spawn_file_actions_t& actions) {
    short flags = 0;
#ifdef POSIX_SPAWN_SETSID
    flags = static_cast<short>(flags | POSIX_SPAWN_SETSID);
#endif
    int error = posix_spawnattr_setflags(&attributes, flags);
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
#if __GLIBC_PREREQ(2, 34)
    if (error == 0) {
        error = posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    }
#endif
#endif
    return error;
}

// Starts the file at `path` with the arguments given; 0 and the child's id, or the errno value.
// glibc reports a file that cannot be run (missing, a folder, without the right to run it, no
// program) here rather than in the child.
int spawn(const char* path, char* const* arguments, pid_t& child) noexcept {
    posix_spawnattr_t attributes;
    int error = posix_spawnattr_init(&attributes);
    if (error != 0) {
        return error;
    }
    posix_spawn_file_actions_t actions;
    error = posix_spawn_file_actions_init(&actions);
    if (error == 0) {
        error = prepare(attributes, actions);
        if (error == 0) {
            error = posix_spawn(&child, path, &actions, &attributes, arguments, environ);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    posix_spawnattr_destroy(&attributes);
    return error;
}

// Waits for the child whose id comes, so that it leaves no zombie once it ends; an id of 0 says
// that nothing started.
void reap(std::future<pid_t> started) {
    const pid_t child = started.get();
    if (child <= 0) {
        return;
    }
    while (::waitpid(child, nullptr, 0) == -1 && errno == EINTR) {
    }
}

}  // namespace

std::uint32_t startProcess(const std::string& path) {
    // posix_spawn() takes the arguments as changeable, though it leaves them as they are.
    std::string name = path;
    const std::array<char*, 2> arguments{name.data(), nullptr};

    // The reaper waits before the program starts: a thread that could not be made after it had
    // started would leave it behind as a zombie. Nothing below can throw, so the reaper always
    // learns what started.
    std::promise<pid_t> started;
    try {
        std::thread(reap, started.get_future()).detach();
    } catch (const std::system_error& error) {
        return static_cast<std::uint32_t>(error.code().value());
    }
    pid_t child = 0;
    const int error = spawn(path.c_str(), arguments.data(), child);
    started.set_value(error == 0 ? child : 0);
    return static_cast<std::uint32_t>(error);
}

}  // namespace corvane
