# Runs the Windows build's tests under Wine; sourced by scripts/test inside one
# Xvfb display, so that the Wine prefix, its services and every window share it.
set -euo pipefail
export WINEPREFIX="$PWD/build/windows/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "creating the Wine prefix $WINEPREFIX"
    wineboot -i >/dev/null 2>&1 || true
fi
# One wineserver for the whole run: each test binary then starts in a second, not ten.
# A server still up (from wineboot or an earlier run) is waited out first: -p refuses it.
wineserver -w || true
wineserver -p
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
# Wine's background services start with the first program and keep its output
# open; started here, they don't hold ctest's pipes until the end of time.
wine cmd /c exit >/dev/null 2>&1 </dev/null || true
ctest --preset windows --output-on-failure -j"$(nproc)"
