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

# Wine shows a program's Windows path on its command line; the test folder's
# name keeps other tests' programs of the same name out.
tag=$(basename "$work")
ours() {  # the programs of this test's folders that Wine runs (editions,
    # starters), one a line
    local running
    running=$(pgrep -af -- "$tag") || return 0
    grep -F -- "$tag\\" <<< "$running" || true
}
