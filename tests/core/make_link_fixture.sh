#!/bin/sh
# Lays out links for the Windows build's tests: Wine cannot make Unix symlinks itself.
set -e
dir=$1
rm -rf "$dir"
mkdir -p "$dir/keep" "$dir/game/Data_Kel" "$dir/game/Data_Dru" "$dir/game/Data_Pav"
echo -n mine > "$dir/keep/precious.txt"
ln -s ../keep "$dir/game/Data"
ln -s gone "$dir/dangling"

# A game folder whose "Dru.ini" another player made a link to a file only
# the player may read.
mkdir -p "$dir/planted/Data" "$dir/planted/Data_Dru" "$dir/planted/Data_Pav"
: > "$dir/planted/quorvane.exe"; : > "$dir/planted/quorvanedru.exe"; : > "$dir/planted/quorvanepav.exe"
printf '[Druification]\r\nOptions_File_Name=secret.dat\r\n' > "$dir/keep/private.ini"
chmod 600 "$dir/keep/private.ini"
ln -s ../keep/private.ini "$dir/planted/Dru.ini"
