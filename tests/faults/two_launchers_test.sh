#!/usr/bin/env bash
# Launchers that share a game folder, and one launcher moving between two
# copies of the game: every edition keeps its own options, the player's
# in-game change included, however the launches interleave, with one launch
# of each story killed before each of its changes in turn.
#   1. A launches Dru and the player changes Dru's options in the game; B
#      launches Kel (killed); A launches Dru: Dru has the changed options.
#   2. One launcher: Dru in copy 1 (options changed in the game), Pav in copy
#      2, Pav in copy 1 (killed), Dru in copy 1: Dru has the changed options.
#   3. A launches Dru; B launches Pav; B launches Dru (killed); A launches
#      Kel; then A and B launch Dru and Pav in turn, each on its own options.
# Usage: two_launchers_test.sh LAUNCH-CLICK [SHELL-EXE STAND-IN-EXE]
# With the Windows exe, A is the exe under Wine and B the Linux launcher
# (LAUNCH-CLICK); the editions are the Windows stand-in, which both start.
# Exits 77 (skipped) when the exe is named and not built.
set -euo pipefail
linux_click=$(realpath "$1")
command -v strace >/dev/null || { echo "strace is needed (Debian package strace)"; exit 1; }
calls=(rename renameat renameat2 write fsync fdatasync unlink unlinkat clone clone3 fork vfork)

if [ -n "${2:-}" ]; then
    [ -f "$2" ] && [ -f "${3:-}" ] || { echo "the Windows exe or stand-in is not built: $2 ${3:-}"; exit 77; }
    shell_exe=$(realpath "$2") edition=$(realpath "$3")
    source "$(dirname "$0")/exe_under_wine.sh"
    # A prefix given to this test alone is made once and kept.
    exec 9> "$WINEPREFIX.lock"
    flock 9
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i > /dev/null 2>&1 || { echo "wineboot -i failed for $WINEPREFIX"; exit 1; }
    trap 'wineserver -k 2> /dev/null; rm -rf "$work"' EXIT
    exe_click=$work/exe-click
    cat > "$exe_click" <<'SH'
#!/bin/sh
exec timeout -s KILL 60 wine "$1/quorvane-shell.exe" /LAUNCH "$2"
SH
    chmod +x "$exe_click"
    # The exe spells the game folder as Wine gives it to Windows programs.
    linux_app_path=$work/game/
    # Each launch starts Wine: the calls of the folder switch and its record.
    calls=(renameat2 rename fsync)
else
    source "$(dirname "$0")/launch_story.sh"
    exe_click=
fi
a=$work/launcher b=$work/second
click_a=${exe_click:-$linux_click} click_b=$linux_click

# Launcher folder A as lay_out makes it, and B with the same settings, its
# game folder spelt as the Linux program spells it.
lay_out_two() {
    lay_out "$1" "$2"
    rm -rf "$b" "$work/game2"
    mkdir -p "$b"
    sed "s|^AppPath=.*|AppPath=${linux_app_path:-$work/game/}|" "$a/quorvane-shell.ini" > "$b/quorvane-shell.ini"
    [ -z "$exe_click" ] || cp "$shell_exe" "$a/quorvane-shell.exe"
}

run() {  # launcher click code: one launch that must start its edition; the
    # edition started before may still be running or ending
    local tries=0
    until "$2" "$1/" "$3" "$go" > "$work/message" 2>&1; do
        tries=$((tries + 1))
        if [ $tries -ge 150 ]; then
            echo " the launch of $3 by $(basename "$1") stopped: $(head -c 300 "$work/message");"
            return 1
        fi
        sleep 0.1
    done
}

killed() {  # launcher code call n: the Linux launch killed before that call's nth
    # time; 0 when it was killed, 1 when the launch made no such call
    local status=0
    (strace -qq -o /dev/null -e inject="$3:signal=KILL:when=$4" \
        "$linux_click" "$1/" "$2" "$go" > /dev/null 2>&1) 2> /dev/null || status=$?
    [ $status -eq 137 ]
}

in_game() {  # name path: the player changes the active edition's options in the game
    printf '[Druification]\r\nOptions_File_Name=%s\r\nOptions_File_Path=%s\r\n' "$1" "$2" > "$work/game/Dru.ini"
}

game_folder() {  # launcher folder: point its settings at a game folder
    # A Windows spelling's backslashes, and "&", are literal in the replacement.
    local to=${2//\\/\\\\}
    sed -i "s|^AppPath=.*|AppPath=${to//&/\\&}|" "$1/quorvane-shell.ini"
}

points=0 lost=0
story() {  # name, then the story's steps as a function: "" when all is well
    local name=$1 steps=$2 call n told
    for call in "${calls[@]}"; do
        for ((n = 1; ; n++)); do
            told=$($steps "$call" $n) || break
            points=$((points + 1))
            if [ -n "$told" ]; then
                lost=$((lost + 1))
                echo "$name, killed at $call #$n:$told"
            fi
        done
    done
}

story1() {  # call n: exits 1 once the kill point is past the launch's calls
    lay_out_two Kel Dru
    run "$a" "$click_a" Dru || return 0
    in_game DruMine.dat '.\mine\'
    killed "$b" Kel "$1" "$2" || return 1
    run "$b" "$click_b" Kel || { echo " B could not launch Kel again"; return 0; }
    run "$a" "$click_a" Dru || return 0
    expect_Dru=DruMine.dat expect_Dru_path='.\mine\' check Dru "$a"
}

story2() {
    lay_out_two Kel Dru
    # Copy 2 of the game, laid out as copy 1 is.
    cp -r "$work/game" "$work/game2"
    local game1=${app_path:-$work/game/} game2
    game2=${game1%game*}game2${game1##*game}
    run "$a" "$click_a" Dru || return 0
    in_game DruMine.dat '.\mine\'
    game_folder "$a" "$game2"
    run "$a" "$click_a" Pav || return 0
    game_folder "$a" "$game1"
    # The killed launch is the Linux program's: A itself, or beside the exe B
    # with its settings pointed the same way.
    local killer=$a
    if [ -n "$exe_click" ]; then
        killer=$b
        game_folder "$b" "$linux_app_path"
    fi
    killed "$killer" Pav "$1" "$2" || return 1
    run "$killer" "$linux_click" Pav || return 0
    run "$a" "$click_a" Pav || return 0
    run "$a" "$click_a" Dru || return 0
    expect_Dru=DruMine.dat expect_Dru_path='.\mine\' check Dru "$a"
}

story3() {
    lay_out_two Kel Dru
    run "$a" "$click_a" Dru || return 0
    run "$b" "$click_b" Pav || return 0
    killed "$b" Dru "$1" "$2" || return 1
    run "$a" "$click_a" Kel || return 0
    local code who wrong=
    for code in Dru Pav Dru Kel Pav; do
        for who in a b; do
            if [ $who = a ]; then run "$a" "$click_a" $code; else run "$b" "$click_b" $code; fi || return 0
            wrong+=$(check $code "$([ $who = a ] && echo "$a" || echo "$b")")
        done
    done
    echo "$wrong"
}

story "1 (A Dru, in-game change, B Kel, A Dru)" story1
story "2 (Dru in copy 1, Pav in copy 2, Pav and Dru in copy 1)" story2
story "3 (A Dru, B Pav, B Dru, A Kel, then both in turn)" story3
echo "$points kill points: $lost with an edition on another's options"
[ $points -gt 0 ] && [ $lost -eq 0 ]
