# Read by cpack before it packs (CPACK_PROJECT_CONFIG_FILE). The Debian package's dependencies
# come from dpkg-shlibdeps, run on the files that `file` finds to be programs. Without
# dpkg-shlibdeps, cpack writes the package all the same, with no Depends line and only a note,
# and the package installs on machines that lack Qt; so packing stops here instead and names
# the Debian packages to install.
if(CPACK_GENERATOR STREQUAL "DEB")
    # A tool is found only where it can be run, as CPack's own search finds it.
    cmake_policy(PUSH)
    cmake_policy(SET CMP0109 NEW)
    set(corvane_missing)
    find_program(CORVANE_DPKG_SHLIBDEPS dpkg-shlibdeps)
    if(NOT CORVANE_DPKG_SHLIBDEPS)
        list(APPEND corvane_missing dpkg-dev)
    endif()
    find_program(CORVANE_FILE file)
    if(NOT CORVANE_FILE)
        list(APPEND corvane_missing file)
    endif()
    if(corvane_missing)
        list(JOIN corvane_missing " " corvane_missing)
        message(FATAL_ERROR
            "The Debian package's dependencies cannot be worked out: dpkg-shlibdeps (Debian "
            "package dpkg-dev) and file (package file) are needed. Install the missing "
            "packages with: apt-get install ${corvane_missing}")
    endif()
    cmake_policy(POP)
endif()
