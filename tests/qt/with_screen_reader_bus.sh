#!/bin/sh
# Runs a command as it runs beside a screen reader: inside its own D-Bus
# session, with the AT-SPI accessibility bus up and switched on, so that Qt's
# AT-SPI bridge turns on and sends accessibility events.
# Usage: dbus-run-session -- sh with_screen_reader_bus.sh command...
set -u
/usr/libexec/at-spi-bus-launcher --launch-immediately &
launcher=$!
# Ended on every way out, a failed step's included.
trap 'kill $launcher 2>/dev/null; wait $launcher 2>/dev/null' EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
i=0
until dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'; do
    i=$((i + 1))
    if [ $i -gt 100 ]; then
        echo "the AT-SPI bus launcher did not start" >&2
        exit 1
    fi
    sleep 0.1
done
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
    string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null || exit 1
QS_SCREEN_READER_BUS=1 "$@"
