# Sourced: readies a Wine prefix for the Windows build's programs, for the
# tests (scripts/lib/test-windows.sh) and the start-up bench alike.
#
#   qs_wine_prefix PREFIX
#
# Exports WINEPREFIX (and quiet, dialog-free Wine settings), makes the prefix
# when it is missing (no Mono or Gecko installer dialogs), then starts one
# persistent wineserver and Wine's background services, so that the first
# program is not the one that waits for them. Run it on the display the
# programs will use: the prefix's desktop stays on the display it started on.
# Sets QS_WINE_PREFIX_MADE to 1 when the prefix was made here, else 0.
qs_wine_prefix() {
    export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    QS_WINE_PREFIX_MADE=0
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "creating the Wine prefix $WINEPREFIX" >&2
        wineboot -i >/dev/null 2>&1 || true
        QS_WINE_PREFIX_MADE=1
    fi
    # One wineserver for the whole run: each program then starts in a second, not ten.
    # A server still up (from wineboot or an earlier run) is waited out first: -p refuses it.
    wineserver -w || true
    wineserver -p
    # Wine's background services start with the first program and keep its output
    # open; started here, they don't hold a caller's pipes until the end of time.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
