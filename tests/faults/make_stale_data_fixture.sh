#!/bin/sh
# Lays out a game folder whose stale "Data" holds a link to a folder outside it,
# for the Windows build's fault tests: Wine cannot make Unix symlinks itself.
# The test fills the rest of the stale tree.
set -e
dir=$1
rm -rf "$dir"
mkdir -p "$dir/outside/inner" "$dir/game/Data/d4/s4"
for edition in Kel Dru Pav; do
  mkdir "$dir/game/Data_$edition"
  printf %s "$edition" > "$dir/game/Data_$edition/owner.txt"
done
i=0
while [ $i -lt 100 ]; do printf 'kept %s' $i > "$dir/outside/f$i.txt"; i=$((i + 1)); done
i=0
while [ $i -lt 10 ]; do printf 'inner %s' $i > "$dir/outside/inner/g$i.txt"; i=$((i + 1)); done
ln -s ../../../../outside "$dir/game/Data/d4/s4/outside-link"
