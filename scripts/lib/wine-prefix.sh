# Sourced: readies a Wine prefix for the Windows build's programs, for the
# tests (scripts/lib/test-windows.sh) and the start-up bench alike.
#
#   qs_wine_prefix PREFIX
#
# Exports WINEPREFIX (and quiet, dialog-free Wine settings), makes the prefix
# when it is missing (no Mono or Gecko installer dialogs), gives it Wine's own
# fonts, then starts one persistent wineserver and Wine's background services,
# so that the first program is not the one that waits for them. Run it on the display the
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
    # Wine's own faces (Tahoma, MS Sans Serif, ...), as a player's prefix has
    # them: Debian's Wine 8 reads fonts only from the prefix's Fonts folder and
    # fontconfig, never from /usr/share/wine/fonts, so without this copy every
    # Windows face would be a Linux substitute. Copied while no Wine process
    # runs, so that its font list holds them.
    local fonts=$WINEPREFIX/drive_c/windows/Fonts
    if [ -d /usr/share/wine/fonts ] && [ -d "$fonts" ]; then
        cp -n /usr/share/wine/fonts/* "$fonts/" 2>/dev/null || true
    fi
    wineserver -p
    # Wine's background services start with the first program and keep its output
    # open; started here, they don't hold a caller's pipes until the end of time.
    wine cmd /c exit >/dev/null 2>&1 </dev/null || true
}
