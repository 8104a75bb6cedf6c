#!/usr/bin/env bash
# The shipped Windows exe under Wine, killed for real (SIGKILL, raised by a
# preloaded library, ini_write_kill.c) just before each write to either INI
# file (the settings file, "Dru.ini", or a copy of either in its folder) and
# before each flush of one, in one launch from ACTIVE's data and SHARED's
# options in "Dru.ini" to CHOSEN. After each kill both files must be whole:
# hold their text from before the launch or one that a write of the
# uninterrupted launch flushed. Then CHOSEN and ACTIVE are launched
# again: each must start on its own data and options, and no copy of an INI
# write may be left.
# Usage: killed_ini_write_test.sh SHELL-EXE STAND-IN-EXE "ACTIVE SHARED CHOSEN"
set -euo pipefail
shell_exe=$(realpath "$1") edition=$(realpath "$2")
read -r active shared chosen <<< "$3"
source "$(dirname "$0")/exe_under_wine.sh"
click=$work/click
# launch_click's interface for the exe: LAUNCHER-FOLDER CODE GO-FILE, 0 once
# the edition started. A launch that stops opens the window: it is ended.
cat > "$click" <<'SH'
#!/bin/sh
exec timeout -s KILL 60 wine "$1/quorvane-shell.exe" /LAUNCH "$2"
SH
chmod +x "$click"
settings=$work/launcher/quorvane-shell.ini shared_ini=$work/game/Dru.ini

lay_out_exe() {
    # The last launch's edition may still be writing its note in the game folder.
    local tries
    for ((tries = 0; tries < 50; tries++)); do rm -rf "$work/game" 2> /dev/null && break; sleep 0.1; done
    lay_out "$active" "$shared"
    cp "$shell_exe" "$work/launcher/quorvane-shell.exe"
    # The game's own section, which the launcher must never lose.
    printf '[Graphics]\r\nWidth=1024\r\n' | cat - "$shared_ini" > "$work/shared" && mv "$work/shared" "$shared_ini"
}

keys() {  # file: its sections and section/key names, one a line
    awk '{ sub(/\r$/, "") } /^\[/ { s = $0; print s; next } /=/ { print s "/" substr($0, 1, index($0, "=") - 1) }' \
        "$1" 2>/dev/null | sort -u
}

whole() {  # file before after: "" when it holds its text from before or one
    # the uninterrupted launch flushed, else what is wrong
    local name text missing
    name=$(basename "$1")
    for text in "$2" "$work/texts/"*".$name"; do
        cmp -s "$1" "$text" && return
    done
    [ -s "$1" ] || { echo " $name is empty or gone;"; return; }
    missing=$(comm -23 <(comm -12 <(keys "$2") <(keys "$3")) <(keys "$1") | tr '\n' ' ')
    echo " $name is torn${missing:+, without $missing};"
}

edition_ended() {  # waits until the edition just started has made its note and
    # its process has ended, else tells what still runs
    local tries
    for ((tries = 0; tries < 300; tries++)); do [ -f "$work/game/standin-ran.txt" ] && break; sleep 0.1; done
    rm -f "$work/game/standin-ran.txt"
    # The launcher refuses while an edition runs: the next launch waits until
    # it has ended, however long the system takes, not a guessed moment.
    for ((tries = 0; tries < 300; tries++)); do [ -z "$(ours)" ] && return; sleep 0.1; done
    echo " an edition still runs: $(ours | tr '\n' ' ');"
}

run_killed() {  # at texts: one launch of CHOSEN, killed at that write ("" for none),
    # keeping what it flushed in the folder texts ("" for nowhere)
    local status=0
    # The shell's note of the kill is not ours to print.
    { (LD_PRELOAD=$work/ini_write_kill.so QS_KILL_FOLDER=$work QS_KILL_AT=$1 QS_KILL_NOTES=$work/notes \
        QS_KILL_TEXTS=$2 timeout -s KILL 60 wine "$work/launcher/quorvane-shell.exe" /LAUNCH "$chosen" \
        > "$work/run.out" 2>&1); } \
        2> /dev/null || status=$?
    return $status
}

next_launch() {  # code: the player's next launch of CODE, its INI writes
    # noted (none killed), what Wine printed kept; its status
    local status=0
    rm -f "$work/click-notes"
    { (LD_PRELOAD=$work/ini_write_kill.so QS_KILL_FOLDER=$work QS_KILL_NOTES=$work/click-notes \
        "$click" "$work/launcher" "$1" > "$work/click.out" 2>&1); } 2> /dev/null || status=$?
    return $status
}

"$cc" -shared -fPIC -O2 -o "$work/ini_write_kill.so" "$(dirname "$0")/ini_write_kill.c" -ldl

# The launch uninterrupted: the files it leaves, and how many writes it makes.
lay_out_exe
cp "$settings" "$work/settings.before"; cp "$shared_ini" "$work/shared.before"
rm -f "$work/notes"
mkdir "$work/texts"
run_killed "" "$work/texts" || { echo "the uninterrupted launch $active -> $chosen failed"; exit 1; }
story=$(edition_ended)
[ -z "$story" ] || { echo "the uninterrupted launch $active -> $chosen:$story"; exit 1; }
cp "$settings" "$work/settings.after"; cp "$shared_ini" "$work/shared.after"
writes=$(wc -l < "$work/notes")

count=0 torn=0 lost=0 left=0
for ((at = 1; at <= writes; at++)); do
    lay_out_exe
    rm -f "$work/notes"
    status=0
    run_killed $at "" || status=$?
    if [ ! -f "$work/notes" ]; then
        # No write at all: Wine that failed to start the exe under load tells
        # why on its output; the point is tried once more.
        echo "$active -> $chosen: no INI write before #$at (status $status), tried again: $(head -c 500 "$work/run.out")"
        lay_out_exe
        status=0
        run_killed $at "" || status=$?
    fi
    what=$(sed -n "${at}s|^[0-9]* \([a-z]*\) $work/|\1 |p" "$work/notes" 2> /dev/null || true)
    if [ $status -ne 137 ]; then
        echo "$active -> $chosen: no kill at write #$at (status $status)"
        lost=$((lost + 1))
        continue
    fi
    count=$((count + 1))
    story=$(whole "$settings" "$work/settings.before" "$work/settings.after")
    story+=$(whole "$shared_ini" "$work/shared.before" "$work/shared.after")
    [ -z "$story" ] || torn=$((torn + 1))
    for code in "$chosen" "$active"; do
        status=0
        next_launch "$code" || status=$?
        if [ $status -ne 0 ] && [ $status -ne 137 ] && [ ! -f "$work/click-notes" ]; then
            # Ended at once, before any INI write, and not stopped in its
            # window: Wine that failed to start the exe under load tells why
            # on its output; the launch is tried once more, as a player would.
            echo "$active -> $chosen, killed at #$at: the next launch of $code ended at once (status $status)," \
                 "tried again: $(head -c 500 "$work/click.out")"
            status=0
            next_launch "$code" || status=$?
        fi
        if [ $status -ne 0 ]; then
            story+=" the next launch of $code did not start (status $status$(ours | tr '\n' ' ' |
                sed 's/^./, running: &/; s/ $//')): $(head -c 300 "$work/click.out");"
            break
        fi
        ended=$(edition_ended)
        story+=$ended$(check "$code")
        [ -z "$ended" ] || break
    done
    if [ -n "$story" ]; then
        lost=$((lost + 1))
        echo "$active -> $chosen, killed at #$at ($what):$story"
    fi
    temps=$(find "$work/game" "$work/launcher" -name '*.qs-*.tmp' | wc -l)
    if [ "$temps" -gt 0 ]; then
        left=$((left + temps))
        echo "$active -> $chosen, killed at #$at ($what): $temps copies left"
    fi
done
echo "$active -> $chosen: $count kill points: $torn with a torn INI file," \
     "$lost with a failed or wrong next launch, $left copies left"
[ $count -gt 0 ] && [ $torn -eq 0 ] && [ $lost -eq 0 ] && [ $left -eq 0 ]
