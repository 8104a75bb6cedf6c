# The Debian packages the project builds and tests with, and their installer.

QS_BUILD_PACKAGES=(cmake ninja-build g++ lld pkg-config qt6-base-dev qt6-qpa-plugins)
# The game controller: SDL's headers (the window loads the library itself at run time).
QS_BUILD_PACKAGES+=(libsdl2-dev)
QS_TEST_PACKAGES=("${QS_BUILD_PACKAGES[@]}"
    g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix binutils-mingw-w64-x86-64
    wine wine64 xvfb xauth x11-utils imagemagick fluxbox dbus-daemon dbus-bin at-spi2-core libglib2.0-bin
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    python3 python3-pil fonts-urw-base35
    clang libclang-rt-dev
    dpkg-dev lintian desktop-file-utils appstream xdotool strace procps
    locales libc-l10n
    qt6-translations-l10n)
# The Linux package (scripts/package): dpkg-shlibdeps computes its dependencies.
QS_PACKAGE_PACKAGES=("${QS_BUILD_PACKAGES[@]}" dpkg-dev)
# The figures of docs/performance.md (bench/run.sh, bench/startup/run.sh).
QS_BENCH_PACKAGES=("${QS_BUILD_PACKAGES[@]}"
    libbenchmark-dev strace time valgrind libx11-dev libxdamage-dev
    xvfb xauth wine wine64 g++-mingw-w64-x86-64-posix python3 hyperfine)

qs_install_packages() {
    local missing=() p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "installing: ${missing[*]}"
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
}

# The Russian locale, so that tests can check the system's error texts come
# in the player's language.
qs_install_russian_locale() {
    locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$' && return 0
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo localedef -i ru_RU -f UTF-8 ru_RU.UTF-8
}
