# What the launch fault scripts share: a game folder laid out before a launch,
# a launch that must start, and the check that every edition then has its own
# data and options. Sourced; needs $click, the launch_click executable. A
# launcher of another system may set $app_path (the game folder as it spells
# it) and $edition (a program to stand in for each edition).
# In the sanitized build: LeakSanitizer can't work under strace (ptrace), which
# each of these scripts runs the launch under; the other checks stay on.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
go=$work/go
touch "$go"

value() {  # file key: the key's value, "" when missing
    sed -n "s/^$2=\(.*\)\r\?$/\1/p" "$1" 2>/dev/null | tr -d '\r' | head -1
}

lay_out() {  # active shared: whose data is "Data", whose options "Dru.ini" holds
    rm -rf "$work/game" "$work/launcher"
    mkdir -p "$work/game" "$work/launcher"
    local code
    for code in Kel Dru Pav; do
        local folder=$work/game/Data_$code
        [ "$code" = "$1" ] && folder=$work/game/Data
        mkdir "$folder"
        echo "$code" > "$folder/owner.txt"
    done
    for exe in quorvane.exe quorvanedru.exe quorvanepav.exe; do
        if [ -n "${edition:-}" ]; then
            cp "$edition" "$work/game/$exe"
        else
            printf '#!/bin/sh\nexit 0\n' > "$work/game/$exe"
            chmod +x "$work/game/$exe"
        fi
    done
    cat > "$work/launcher/quorvane-shell.ini" <<INI
[Paths]
AppPath=${app_path:-$work/game/}
[Data folders]
Kel=Data_Kel
Dru=Data_Dru
Pav=Data_Pav
[Russian]
Alt_Dru=RUS
Alt_Pav=RUS_Pav
[Last options]
Dru_Options_File_Name=DruOwn.dat
Dru_Options_File_Path=.\\dru\\
Pav_Options_File_Name=PavOwn.dat
Pav_Options_File_Path=.\\pav\\
INI
    local own=DruOwn.dat path='.\dru\'
    [ "$2" = Pav ] && own=PavOwn.dat path='.\pav\'
    printf '[Druification]\r\nOptions_File_Name=%s\r\nOptions_File_Path=%s\r\n' "$own" "$path" > "$work/game/Dru.ini"
}

launch() {  # code: a launch that must start its edition
    local tries=0
    # The edition started by the launch before may still be ending.
    until "$click" "$work/launcher/" "$1" "$go" > "$work/message" 2>&1; do
        tries=$((tries + 1))
        if [ $tries -ge 50 ]; then
            echo "launch of $1 stopped: $(cat "$work/message")"
            return 1
        fi
        sleep 0.1
    done
}

parked() {  # settings key: a parked option as the game folder's record has
    # it, else (a folder without one) as the settings file has it
    local record=$work/game/.quorvane-shell-state.ini
    if grep -q "^$2=" "$record" 2> /dev/null; then value "$record" "$2"; else value "$1" "$2"; fi
}

check() {  # code just launched [launcher folder]: "" when all is well, else what is wrong
    local code=$1 launcher=${2:-$work/launcher} wrong=
    [ "$(cat "$work/game/Data/owner.txt" 2>/dev/null)" = "$code" ] || wrong+=" Data is not $code's;"
    local edition own path name_now path_now
    for edition in Dru Pav; do
        own=${edition}Own.dat
        path='.\dru\'
        [ $edition = Pav ] && path='.\pav\'
        # What a story changed in the game: expect_Dru, expect_Dru_path.
        local want=expect_$edition want_path=expect_${edition}_path
        own=${!want:-$own} path=${!want_path:-$path}
        if [ $edition = "$code" ]; then
            name_now=$(value "$work/game/Dru.ini" Options_File_Name)
            path_now=$(value "$work/game/Dru.ini" Options_File_Path)
        else
            name_now=$(parked "$launcher/quorvane-shell.ini" ${edition}_Options_File_Name)
            path_now=$(parked "$launcher/quorvane-shell.ini" ${edition}_Options_File_Path)
        fi
        [ "$name_now" = "$own" ] && [ "$path_now" = "$path" ] ||
            wrong+=" $edition has options '$name_now' '$path_now';"
    done
    echo "$wrong"
}

lost=0 left=0
after_interruption() {  # what: the player's next launches, Dru, Pav, Kel and Dru,
    # each on its own data and options, and no INI write's temporary file left;
    # counted in $lost and $left, told with `what` (the interruption).
    local story= code temps
    for code in Dru Pav Kel Dru; do
        if ! launch $code > "$work/why"; then story+=" $(cat "$work/why")"; break; fi
        story+=$(check $code)
    done
    if [ -n "$story" ]; then
        lost=$((lost + 1))
        echo "$1:$story"
    fi
    temps=$(find "$work/game" "$work/launcher" -name '.*.ini.*' | wc -l)
    if [ "$temps" -gt 0 ]; then
        left=$((left + temps))
        echo "$1: $temps temporary file(s) left"
    fi
}
