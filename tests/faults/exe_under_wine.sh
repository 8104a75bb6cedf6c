# What the fault scripts that drive the shipped Windows exe under Wine share:
# a C compiler for their small Linux helpers, the build's own Wine prefix
# unless one is given, quiet Wine, and the launch story with the game folder
# spelt as the exe sees it. Sourced once $shell_exe is set.
cc=${CC_FOR_TESTS:-cc}
command -v "$cc" >/dev/null || { echo "a C compiler for Linux is needed (Debian package gcc)"; exit 1; }
if [ -z "${WINEPREFIX:-}" ]; then
    dir=$(dirname "$shell_exe")
    while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
    export WINEPREFIX=$dir/wineprefix
fi
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

source "$(dirname "${BASH_SOURCE[0]}")/launch_story.sh"
app_path="Z:$(tr / '\\' <<< "$work/game/")"
