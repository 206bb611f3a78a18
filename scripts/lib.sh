# Shared by the scripts: installs missing Debian packages, builds a preset, and stops the Wine
# server of the Windows tests.

# Installs the named Debian packages that are not installed yet. As root it runs apt-get;
# otherwise it prints the command to run and fails.
need_packages() {
    local missing=()
    local package
    for package in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -eq 0 ]; then
        echo "Installing: ${missing[*]}"
        # Another installer may hold the package database for a while; wait for it.
        apt-get -o DPkg::Lock::Timeout=600 update -qq
        DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
            --no-install-recommends "${missing[@]}"
    else
        echo "Missing packages. Install them with:" >&2
        echo "  sudo apt-get update && sudo apt-get install -y ${missing[*]}" >&2
        return 1
    fi
}

# What the program and its tests need to build.
BUILD_PACKAGES=(cmake ninja-build g++ qt6-base-dev libfontconfig-dev libgl-dev libgtest-dev fonts-dejavu-core python3)

# What scripts/check-install needs: the desktop validators, dpkg-shlibdeps and file for the
# package's dependencies, readelf for its hardening, man and lexgrog for the manual page, lintian
# for the package, and a resource compiler for the Windows version block.
INSTALL_CHECK_PACKAGES=(desktop-file-utils appstream dpkg-dev file binutils man-db lintian
    binutils-mingw-w64-x86-64)

# What scripts/lint needs: the formatter and the linter of the same LLVM release.
LINT_PACKAGES=(clang-format clang-tidy python3 git)

# What scripts/fuzz needs: clang with libFuzzer and the sanitizer run-times.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)

# What bench/run needs: Google Benchmark, Xlib for the start-up probe, an X server to start
# the program on with the fonts xcalc draws with, and xcalc as the baseline.
BENCH_PACKAGES=(libbenchmark-dev libx11-dev xvfb xfonts-base x11-apps)

# What scripts/test-windows needs: the MinGW-w64 cross compiler, GoogleTest's sources to build
# for Windows, and Wine to run the result.
WINDOWS_TEST_PACKAGES=(cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine64)

# Configures and builds one CMake preset; further arguments go to the build, e.g. --target.
build_preset() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" --parallel "$(nproc)" "${@:2}"
}

# The Wine prefix of the Windows tests: the one the toolchain's wine-run gives the windows-core
# preset's build folder.
WINDOWS_WINE_PREFIX=build/win-core/wine

# Stops the Wine server of the Windows tests' prefix, and with it every Wine program of that
# prefix. The server runs as a daemon, outside the process group of whatever started it.
stop_windows_wine() {
    WINEPREFIX=$PWD/$WINDOWS_WINE_PREFIX /usr/lib/wine/wineserver --kill 2>/dev/null || true
}
