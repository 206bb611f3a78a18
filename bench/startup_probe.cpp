// Measures how long programs take from the start of their process to the first map of their
// main window on the X server, and their proportional memory once that window is up.
//
// The probe watches the root window for MapNotify (SubstructureNotifyMask) before it starts
// each program, so no map can slip by; the clock starts just before the process is spawned.
// Runs of the programs are interleaved, so that a drift in the machine's load touches all of
// them alike, and each program gets one run first that is not counted (cold disk cache).
//
//   startup-probe [--runs N] [--settle MS] BASELINE_LABEL BASELINE_PATH [LABEL PATH]...
//
// Prints one table: program, median ms, ratio to the baseline's median, Pss in MB (median).
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct Program {
    std::string label;
    std::string path;
    std::vector<double> milliseconds;
    std::vector<double> pssMegabytes;
};

struct Options {
    int runs = 15;
    int settleMs = 500;
    std::vector<Program> programs;  // the first is the baseline
};

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: startup-probe [--runs N] [--settle MS] BASELINE_LABEL BASELINE_PATH "
                 "[LABEL PATH]...\n");
    std::exit(2);
}

Options parseOptions(int argc, char** argv) {
    Options options;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        const std::string_view text = argv[i + 1];
        int value = -1;
        if (std::from_chars(text.data(), text.data() + text.size(), value).ptr !=
            text.data() + text.size()) {
            usage();
        }
        if (std::strcmp(argv[i], "--runs") == 0 && value > 0) {
            options.runs = value;
        } else if (std::strcmp(argv[i], "--settle") == 0 && value >= 0) {
            options.settleMs = value;
        } else {
            usage();
        }
    }
    if ((argc - i) < 2 || (argc - i) % 2 != 0) {
        usage();
    }
    for (; i < argc; i += 2) {
        options.programs.push_back({argv[i], argv[i + 1], {}, {}});
    }
    return options;
}

// The pid a client stores on its window, when it stores one.
std::optional<pid_t> windowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", True);
    if (property == None) {
        return std::nullopt;
    }
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    std::optional<pid_t> pid;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &remaining, &data) == Success &&
        type == XA_CARDINAL && format == 32 && count == 1) {
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    if (data != nullptr) {
        XFree(data);
    }
    return pid;
}

double pssMegabytes(pid_t pid) {
    std::ifstream rollup("/proc/" + std::to_string(pid) + "/smaps_rollup");
    std::string line;
    while (std::getline(rollup, line)) {
        if (line.rfind("Pss:", 0) == 0) {
            return std::strtod(line.c_str() + 4, nullptr) / 1024.0;
        }
    }
    throw std::runtime_error("no Pss in /proc/" + std::to_string(pid) + "/smaps_rollup");
}

void drainEvents(Display* display) {
    while (XPending(display) > 0) {
        XEvent event;
        XNextEvent(display, &event);
    }
}

// Waits for the first map of a top-level window of the process; false when it exits first or
// nothing is mapped within the time limit.
bool waitForMap(Display* display, pid_t pid, Clock::time_point deadline) {
    const Window root = DefaultRootWindow(display);
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            // Menus and tooltips are override-redirect windows; the main window is not.
            if (event.type == MapNotify && event.xmap.event == root &&
                event.xmap.override_redirect == False) {
                const std::optional<pid_t> owner = windowPid(display, event.xmap.window);
                if (!owner || *owner == pid) {
                    return true;
                }
            }
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            return false;
        }
        poll(&connection, 1, 20);
    }
    return false;
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void measureOnce(Display* display, Program& program, int settleMs, bool counted) {
    drainEvents(display);
    char* const arguments[] = {program.path.data(), nullptr};
    pid_t pid = 0;
    const Clock::time_point start = Clock::now();
    if (const int error =
            posix_spawn(&pid, program.path.c_str(), nullptr, nullptr, arguments, environ);
        error != 0) {
        throw std::runtime_error("cannot start " + program.path + ": " + std::strerror(error));
    }
    if (!waitForMap(display, pid, start + std::chrono::seconds(20))) {
        stop(pid);
        throw std::runtime_error(program.path + " mapped no window");
    }
    const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // Let the window paint and the program settle into its event loop before its memory is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(settleMs));
    const double pss = pssMegabytes(pid);
    stop(pid);
    if (counted) {
        program.milliseconds.push_back(elapsed);
        program.pssMegabytes.push_back(pss);
    }
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 != 0 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options = parseOptions(argc, argv);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "startup-probe: cannot open the X display\n");
        return 1;
    }
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    try {
        for (int run = -1; run < options.runs; ++run) {
            for (Program& program : options.programs) {
                measureOnce(display, program, options.settleMs, run >= 0);
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "startup-probe: %s\n", error.what());
        return 1;
    }
    XCloseDisplay(display);

    const double baseline = median(options.programs.front().milliseconds);
    std::printf("Start-up to the first map of the main window, median of %d runs\n\n",
                options.runs);
    std::printf("%-24s %10s %8s %8s\n", "program", "median ms", "ratio", "Pss MB");
    for (const Program& program : options.programs) {
        const double ms = median(program.milliseconds);
        std::printf("%-24s %10.1f %8.2f %8.1f\n", program.label.c_str(), ms, ms / baseline,
                    median(program.pssMegabytes));
    }
    return 0;
}
