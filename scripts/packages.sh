# The Debian packages that each task needs, and need_packages, which installs
# those that are missing. Sourced by ./run, ./test, .ci/run and the scripts in
# bench/, so that every list stands here once.

packages_build="cmake make g++"
packages_test="$packages_build libgtest-dev libgmock-dev mandoc"
packages_benchmark="$packages_build libbenchmark-dev"
packages_throughput="$packages_build hyperfine bc"
packages_package="$packages_build dpkg-dev file"
packages_ci="$packages_test $packages_package clang libclang-rt-dev clang-format"
# Only where a 32-bit x86 target sits beside the native one.
if [ "$(dpkg --print-architecture 2>/dev/null)" = amd64 ]; then
    packages_ci="$packages_ci g++-multilib"
fi

# need_packages WHY PACKAGE...
# Installs with apt-get those of the packages that are missing, saying so in
# one line on standard error; WHY says what they are for. Says nothing when
# all are there. Returns non-zero when they cannot be installed. Without
# dpkg this is no Debian system, and the names would mean nothing: the build
# then says itself what it misses.
need_packages()
{
    why=$1
    shift
    command -v dpkg-query >/dev/null 2>&1 || return 0

    missing=
    for package in "$@"; do
        case " $missing " in *" $package "*) continue ;; esac
        if ! dpkg-query -W -f='${Status}\n' "$package" 2>/dev/null | grep -q ' ok installed$'; then
            missing="${missing:+$missing }$package"
        fi
    done
    [ -n "$missing" ] || return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "$0: missing Debian packages $missing ($why); install them and try again" >&2
        return 1
    fi
    as_root=
    if [ "$(id -u)" -ne 0 ]; then
        if ! command -v sudo >/dev/null 2>&1; then
            echo "$0: missing Debian packages $missing ($why); as root, install them with apt-get" >&2
            return 1
        fi
        as_root=sudo
    fi

    echo "$0: installing $missing ($why)" >&2
    # apt-get's many lines are shown only when it fails.
    log=$(mktemp)
    # shellcheck disable=SC2086 # the lists are words
    if $as_root apt-get update >"$log" 2>&1 &&
        $as_root env DEBIAN_FRONTEND=noninteractive \
            apt-get install -y --no-install-recommends $missing >>"$log" 2>&1; then
        rm -f "$log"
        return 0
    fi
    cat "$log" >&2
    rm -f "$log"
    echo "$0: could not install $missing" >&2
    return 1
}
