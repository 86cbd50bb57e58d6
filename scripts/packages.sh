# shellcheck shell=sh disable=SC2034 # the lists are for the scripts that source this
# For any POSIX sh (dash, bash): sourced, never run by itself.
# What each task needs, and need, which installs with apt-get whatever of it
# is missing; and the programs' names. Sourced by ./run, ./test, .ci/run,
# scripts/release, scripts/check-release and the scripts in bench/, so that
# every list stands here once.
#
# A need is either a command, written COMMAND:PACKAGE, that is looked for on
# PATH, wherever it came from, with PACKAGE the Debian package that brings it;
# or a library, written as the Debian package that brings it, looked for with
# dpkg. Two commands are checked more closely: cmake must be of the version
# that the presets need (cmakeMinimumRequired in CMakePresets.json, read by
# cmake_is_recent below), and the C++ compiler is $CXX, or c++ where CXX is
# not set.

needs_build="cmake:cmake ninja:ninja-build c++:g++"
needs_test="$needs_build libgtest-dev libgmock-dev mandoc:mandoc po4a:po4a"
needs_benchmark="$needs_build libbenchmark-dev"
needs_throughput="$needs_benchmark hyperfine:hyperfine bc:bc factor:coreutils"
# The compilers of the other targets, and what builds the page.
compilers_linux="i686-linux-gnu-g++:g++-i686-linux-gnu
    arm-linux-gnueabihf-g++:g++-arm-linux-gnueabihf aarch64-linux-gnu-g++:g++-aarch64-linux-gnu"
compilers_windows="x86_64-w64-mingw32-g++-posix:g++-mingw-w64-x86-64-posix
    x86_64-w64-mingw32-gcc-posix:gcc-mingw-w64-x86-64-posix"
needs_page="$needs_build em++:emscripten node:nodejs npm:npm mandoc:mandoc po4a:po4a"
# And for each stage of CI (.ci/run) that needs more than the above, and
# for scripts/release and scripts/check-release.
needs_format="git:git clang-format:clang-format node:nodejs npm:npm"
needs_shellcheck="git:git shellcheck:shellcheck"
needs_tidy="git:git clang-tidy:clang-tidy $needs_test"
needs_sanitize="$needs_test clang++:clang libclang-rt-dev"
needs_fuzz="$needs_test clang++:clang libclang-rt-dev"
needs_coverage="$needs_test gcovr:gcovr clang++-19:clang-19 llvm-cov-19:llvm-19 libclang-rt-19-dev"
needs_package="$needs_test dpkg-shlibdeps:dpkg-dev file:file gzip:gzip lintian:lintian man:man-db
    hardening-check:devscripts"
needs_rpm="$needs_package rpm:rpm rpmlint:rpmlint"
needs_cross="$needs_test googletest $compilers_linux s390x-linux-gnu-g++:g++-s390x-linux-gnu
    qemu-i386:qemu-user qemu-arm:qemu-user qemu-aarch64:qemu-user qemu-s390x:qemu-user"
needs_windows="$needs_test googletest unzip:unzip $compilers_windows wine:wine wine64"
needs_wasm="$needs_test em++:emscripten node:nodejs"
needs_web="$needs_page chromium:chromium firefox-esr:firefox-esr WebKitWebDriver:webkit2gtk-driver
    xvfb-run:xvfb xauth:xauth"
# web/orca/heard.sh: Orca with Firefox ESR and Chromium, speaking to nowhere,
# on a display and a session bus of its own; xclip reads the session that
# the page copied.
needs_orca="node:nodejs firefox-esr:firefox-esr chromium:chromium orca:orca speech-dispatcher:speech-dispatcher
    speech-dispatcher-espeak-ng espeak-ng:espeak-ng libao4 /usr/libexec/at-spi-bus-launcher:at-spi2-core
    dbus-run-session:dbus-daemon dbus-launch:dbus-x11 gsettings:libglib2.0-bin xdotool:xdotool
    script:bsdutils xclip:xclip xvfb-run:xvfb xauth:xauth"
needs_debian13="git:git debootstrap:debootstrap"
needs_release="git:git $needs_build dpkg-shlibdeps:dpkg-dev rpmbuild:rpm file:file gzip:gzip
    $compilers_linux $compilers_windows $needs_page"

# The programs, for the scripts, as programs.txt names them
# (web/program-list.test.mjs holds this to it).
program_names="prime_check circle_calc triangle_check calculator"

# need WHY LIST
# Installs with apt-get the Debian packages that bring the needs that are
# missing, saying so in one line on standard error; WHY says what they are
# for, and LIST, one of the lists above, what is needed. Says nothing when nothing is missing. Returns non-zero when they cannot
# be installed. Runs in a subshell of its own: it sets no variable of the
# caller's, and leaves nothing behind when interrupted.
need() (
    why=$1
    # The list's words, as they are: split, but not globbed.
    set -f
    # shellcheck disable=SC2086
    set -- $2

    # presets_cmake: the version of CMake that the presets need, as
    # CMakePresets.json, beside this file's folder, names it: "3.25".
    presets_cmake()
    {
        sed -n 's/.*"cmakeMinimumRequired": *{"major": *\([0-9]*\), *"minor": *\([0-9]*\).*/\1.\2/p' \
            "$(dirname "$0")/CMakePresets.json" "$(dirname "$0")/../CMakePresets.json" 2>/dev/null | sed 1q
    }

    # cmake_is_recent: whether the cmake on PATH is of that version or later.
    cmake_is_recent()
    {
        needed=$(presets_cmake)
        version=$(cmake --version 2>/dev/null | sed -n '1s/^cmake version \([0-9]*\.[0-9]*\).*/\1/p')
        [ -n "$version" ] && [ -n "$needed" ] || return 1
        [ "${version%.*}" -gt "${needed%.*}" ] ||
            { [ "${version%.*}" -eq "${needed%.*}" ] && [ "${version#*.}" -ge "${needed#*.}" ]; }
    }

    missing=
    add()
    {
        case " $missing " in *" $1 "*) ;; *) missing="${missing:+$missing }$1" ;; esac
    }

    for item in "$@"; do
        case $item in
        cmake:*)
            cmake_is_recent || add "${item#*:}"
            ;;
        c++:*)
            compiler=${CXX:-c++}
            if ! command -v "${compiler%% *}" >/dev/null 2>&1; then
                if [ -n "${CXX:-}" ]; then
                    echo "$0: $CXX, the C++ compiler that CXX names, is not found ($why)" >&2
                    exit 1
                fi
                add "${item#*:}"
            fi
            ;;
        *:*)
            command -v "${item%%:*}" >/dev/null 2>&1 || add "${item#*:}"
            ;;
        *)
            # Without dpkg this is no Debian system, and the name means
            # nothing: the build says itself what it misses.
            if command -v dpkg-query >/dev/null 2>&1 &&
                ! dpkg-query -W -f='${Status}\n' "$item" 2>/dev/null | grep -q ' ok installed$'; then
                add "$item"
            fi
            ;;
        esac
    done
    [ -n "$missing" ] || exit 0

    # shellcheck disable=SC2086 # the list is words
    apt_install "$why" $missing || exit 1
    case " $* " in
    *" cmake:"*)
        if ! cmake_is_recent; then
            echo "$0: $(cmake --version | sed 1q) is older than $(presets_cmake), which the presets need ($why): install a newer CMake (pip install cmake, say) and try again" >&2
            exit 1
        fi
        ;;
    esac
)

# need_libc WHY ARCH...
# Installs the C library of each Debian architecture ARCH beside this
# machine's own (multiarch: dpkg --add-architecture first) where it is
# missing, so that dpkg-shlibdeps can work out from it what a package built
# for ARCH depends on; WHY says what for. Says nothing when nothing is
# missing. Returns non-zero when they cannot be installed.
need_libc() (
    why=$1
    shift
    missing=
    for arch in "$@"; do
        if ! dpkg-query -W -f='${Status}\n' "libc6:$arch" 2>/dev/null | grep -q ' ok installed$'; then
            as_root dpkg --add-architecture "$arch" || exit 1
            missing="${missing:+$missing }libc6:$arch"
        fi
    done
    [ -n "$missing" ] || exit 0
    # shellcheck disable=SC2086 # the list is words
    apt_install "$why" $missing
)

# as_root COMMAND...
# Runs the command as root: through sudo where this is not root.
as_root()
{
    if [ "$(id -u)" -eq 0 ]; then
        "$@"
    else
        sudo "$@"
    fi
}

# apt_install WHY PACKAGE...
# Installs the Debian packages with apt-get, as root, saying so in one line
# on standard error first; apt-get's many lines are shown only when it fails.
# WHY says what they are for. Returns non-zero when they cannot be installed.
apt_install()
{
    apt_why=$1
    shift
    if ! command -v apt-get >/dev/null 2>&1; then
        echo "$0: missing $* ($apt_why); install them and try again" >&2
        return 1
    fi
    if [ "$(id -u)" -ne 0 ] && ! command -v sudo >/dev/null 2>&1; then
        echo "$0: missing Debian packages $* ($apt_why); as root, install them with apt-get" >&2
        return 1
    fi
    echo "$0: installing $* ($apt_why)" >&2
    if ! apt_log=$(as_root apt-get update 2>&1 &&
        as_root env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends "$@" 2>&1); then
        printf '%s\n' "$apt_log" >&2
        echo "$0: could not install $*" >&2
        return 1
    fi
}
