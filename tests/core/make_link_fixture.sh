#!/bin/sh
# Lays out links for the Windows build's tests: Wine cannot make Unix symlinks itself.
set -e
dir=$1
rm -rf "$dir"
mkdir -p "$dir/keep" "$dir/game/Data_Kel" "$dir/game/Data_Dru" "$dir/game/Data_Pav"
echo -n mine > "$dir/keep/precious.txt"
ln -s ../keep "$dir/game/Data"
ln -s gone "$dir/dangling"
