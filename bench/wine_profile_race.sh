#!/bin/sh
# Two launchers writing one INI file at once through the Windows profile
# functions under Wine, as the Windows build does: 500 keys each. Prints how
# many of the 1000 keys the file keeps. A measurement, not a test: the Linux
# build's own engine locks and keeps all of them (ini_tests).
# Usage: WINEPREFIX=<prefix> sh bench/wine_profile_race.sh
set -e
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
x86_64-w64-mingw32-gcc-posix -O2 -o "$work/race.exe" "$(dirname "$0")/wine_profile_race.c"
export WINEDEBUG=-all
ini="Z:$(echo "$work" | tr / '\\')\\shared.ini"
printf '; shared\r\n[Both]\r\n' > "$work/shared.ini"
wine "$work/race.exe" go &
sleep 1
wine "$work/race.exe" "$ini" a &
wine "$work/race.exe" "$ini" b &
wait
kept=$(grep -c '^[ab][0-9]*=' "$work/shared.ini" || true)
comment=$(grep -c '^; shared' "$work/shared.ini" || true)
echo "keys kept: $kept of 1000; the file's comment line kept: $comment of 1"
