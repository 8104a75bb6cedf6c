#!/bin/bash
# What a screen reader finds of the window through AT-SPI while no game is
# found: a frame, the message line naming the picker (described by nothing
# but itself), the alert that stands for that refusal, and the button that
# picks the game folder. Runs inside with_screen_reader_bus.sh on an X server.
# Usage: screen_reader_tree_test.sh path/to/quorvane-shell
set -u
scratch=$(mktemp -d)
trap 'kill $app 2>/dev/null; rm -rf "$scratch"' EXIT
mkdir -p "$scratch/launcher" "$scratch/home"
cp "$1" "$scratch/launcher/quorvane-shell"
settings="$scratch/launcher/quorvane-shell.ini"
printf '[Paths]\nAppPath=\n' >"$settings"
HOME="$scratch/home" LANGUAGE= LC_ALL= LC_MESSAGES= LANG=en_US.UTF-8 QT_QPA_PLATFORM=xcb \
    "$scratch/launcher/quorvane-shell" & app=$!

bus=$(gdbus call --session --dest org.a11y.Bus --object-path /org/a11y/bus --method org.a11y.Bus.GetAddress |
      sed "s/^('\(.*\)',)$/\1/")
call() { gdbus call -a "$bus" -d "$1" -o "$2" -m "$3" "${@:4}" 2>/dev/null; }
# Every object below `path` of the application on `name`, one a line: role,
# name, then description.
walk() {
    local role name description child
    role=$(call "$1" "$2" org.a11y.atspi.Accessible.GetRoleName)
    name=$(call "$1" "$2" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Name)
    description=$(call "$1" "$2" org.freedesktop.DBus.Properties.Get org.a11y.atspi.Accessible Description)
    echo "$role $name $description"
    for child in $(call "$1" "$2" org.a11y.atspi.Accessible.GetChildren | grep -o "'/org/a11y/atspi/accessible/[^']*'" | tr -d "'"); do
        walk "$1" "$child"
    done
}

tree=
for attempt in $(seq 50); do
    sleep 0.2
    apps=$(call org.a11y.atspi.Registry /org/a11y/atspi/accessible/root org.a11y.atspi.Accessible.GetChildren)
    tree=
    for name in $(echo "$apps" | grep -o "(':[^']*'" | sed "s/('//;s/'//"); do
        tree+=$(walk "$name" /org/a11y/atspi/accessible/root)$'\n'
    done
    # Once the first tick has said that the game was not found.
    if echo "$tree" | grep -q "Game not found"; then break; fi
done

status=0
echo "$tree" | grep -q "^('label',) .*Game not found.*Choose the game folder…" ||
    { echo "no message line naming the picker" >&2; status=1; }
echo "$tree" | grep -q "^('frame',) (<'Quorvane: Kel, Dru, Pav: shell v1.1'>,)" ||
    { echo "the window is no frame" >&2; status=1; }
echo "$tree" | grep -q "^('label',) .*Game not found.*Choose the game folder….* (<''>,)$" ||
    { echo "the message line has a description besides its text" >&2; status=1; }
echo "$tree" | grep -Eq "^\('alert( message)?',\) .*Game not found.*Choose the game folder…" ||
    { echo "no alert for the refusal" >&2; status=1; }
echo "$tree" | grep -q "^('push button',) (<'Choose the game folder…'>,)" ||
    { echo "no button named 'Choose the game folder…'" >&2; status=1; }
[ $status = 0 ] || echo "$tree" >&2
exit $status
