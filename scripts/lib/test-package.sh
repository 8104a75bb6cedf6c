#!/usr/bin/env bash
# Checks the Linux package as a player would get it: makes it from build/linux,
# runs lintian, desktop-file-validate and appstreamcli over it, then unpacks it
# into a scratch root (never installing it into this machine) and starts the
# launcher there as an unprivileged user under Xvfb: its settings must be
# seeded in that user's config folder and its window must come up.
# Run by scripts/test after the linux build; needs root (to switch users).
set -euo pipefail
cd "$(dirname "$0")/../.."

player=nobody
caption="Quorvane: Kel, Dru, Pav: shell v1.1"

if [ "${1:-}" = --as-player ]; then
    # Inside xvfb-run: the launcher from the scratch root, as the player.
    root=$2 home=$3
    cp "$XAUTHORITY" "$home/.Xauthority"
    chown "$player:" "$home/.Xauthority"
    setpriv --reuid="$player" --regid="$(id -g "$player")" --clear-groups \
        env -i HOME="$home" DISPLAY="$DISPLAY" XAUTHORITY="$home/.Xauthority" PATH=/usr/bin:/bin \
        QT_QPA_PLATFORM=xcb "$root/usr/bin/quorvane-shell" >"$home/launcher.log" 2>&1 &
    pid=$!
    window=
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "^${caption}\$" 2>/dev/null | head -1) || true
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    # Any other window of the launcher's would be an error box.
    others=$(xdotool search --onlyvisible --class quorvane-shell 2>/dev/null | grep -vx "${window:-none}" || true)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [ -z "$window" ]; then
        echo "FAIL: the launcher's window did not come up; its output:" >&2
        cat "$home/launcher.log" >&2
        exit 1
    fi
    if [ -n "$others" ]; then
        echo "FAIL: the launcher showed another window (an error box?): $others" >&2
        exit 1
    fi
    echo "window \"$caption\" came up as $player"
    exit 0
fi

fail() { echo "FAIL: $*" >&2; exit 1; }

rm -rf build/linux/package
cmake --build --preset linux --target package
debs=(build/linux/package/quorvane-shell_*.deb)
tarballs=(build/linux/package/quorvane-shell-*.tar.gz)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single Debian package: ${debs[*]}"
[ ${#tarballs[@]} -eq 1 ] && [ -f "${tarballs[0]}" ] || fail "no single tarball: ${tarballs[*]}"
deb=${debs[0]}
dpkg-deb --info "$deb"

echo "== lintian $deb"
status=0
report=$(lintian --fail-on error --display-info --pedantic "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ $status -eq 0 ] || fail "lintian found errors in the package"
# The hardening tags (no PIE, no RELRO, no BIND_NOW, unfortified calls) at any level.
! grep -E '(^|: )hardening-' <<<"$report" || fail "lintian finds the program not hardened"

scratch=$(mktemp -d)
trap 'rm -rf -- "$scratch"' EXIT
chmod 755 "$scratch"
root=$scratch/root
dpkg-deb -x "$deb" "$root"

echo "== the program is built hardened: PIE, full RELRO, stack protector, fortified calls"
program=$root/usr/bin/quorvane-shell
header=$(readelf -h "$program") dynamic=$(readelf -d "$program") segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program")
grep -q 'Type:[[:space:]]*DYN' <<<"$header" && grep -q 'Flags:.*PIE' <<<"$dynamic" ||
    fail "the program is not a position-independent executable"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no RELRO segment"
grep -Eq 'BIND_NOW|Flags:.*NOW' <<<"$dynamic" || fail "the program's RELRO is partial: no BIND_NOW"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -Eq '__[a-z0-9_]+_chk(@|$| )' <<<"$(grep -v __stack_chk_fail <<<"$symbols")" ||
    fail "the program calls no fortified function"

echo "== the tarball holds the same files"
diff <(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./||; s|/$||' | grep -v '^$' | sort) \
     <(tar -tzf "${tarballs[0]}" | sed 's|^[^/]*/||; s|/$||' | grep -v '^$' | sort) ||
    fail "the tarball and the Debian package differ"

echo "== desktop entry, AppStream entry, icons"
desktop=$root/usr/share/applications/quorvane-shell.desktop
desktop-file-validate "$desktop"
grep -qx 'Exec=/usr/bin/quorvane-shell' "$desktop" || fail "the desktop entry does not start /usr/bin/quorvane-shell"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}"
grep -q '<launchable type="desktop-id">quorvane-shell.desktop</launchable>' "${metainfo[@]}" ||
    fail "the AppStream entry does not launch quorvane-shell.desktop"
# Its screenshots are the pictures of docs/, and its newest release is the package's version.
shots=$(sed -n 's|.*<image[^>]*>[^<]*/\([^/<]*\)</image>.*|\1|p' "${metainfo[@]}")
[ -n "$shots" ] || fail "the AppStream entry has no screenshots"
for shot in $shots; do
    [ -f "docs/$shot" ] || fail "the AppStream entry shows $shot, which docs/ does not hold"
done
release=$(sed -n 's|.*<release version="\([^"]*\)".*|\1|p' "${metainfo[@]}" | head -1)
version=$(dpkg-deb -f "$deb" Version)
[ "$release" = "$version" ] || fail "the AppStream entry's newest release is \"$release\", the package's version $version"
for size in 32 48 64 128 256; do
    icon=$root/usr/share/icons/hicolor/${size}x${size}/apps/quorvane-shell.png
    [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] || fail "icon $icon is not ${size}x${size}"
done
zcat "$root/usr/share/man/man6/quorvane-shell.6.gz" | grep -q '^\.TH QUORVANE-SHELL 6' || fail "no manual page in section 6"
zcat "$root/usr/share/man/ru/man6/quorvane-shell.6.gz" | grep -q '^\.SH ОПИСАНИЕ' || fail "no Russian manual page"
# What the window itself needs: Qt's own translations for its dialogs, xdg-open for the folder.
for needed in qt6-translations-l10n xdg-utils; do
    dpkg-deb -f "$deb" Depends | grep -qw "$needed" || fail "the package does not depend on $needed"
done

echo "== the unpacked launcher as $player, under Xvfb"
home=$scratch/home
mkdir "$home"
chown "$player:" "$home"
chmod 700 "$home"
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" --as-player "$root" "$home"

settings=$home/.config/quorvane-shell/quorvane-shell.ini
[ -f "$settings" ] || fail "no settings at $settings"
[ ! -e "$root/usr/bin/quorvane-shell.ini" ] || fail "settings written beside the installed program"
[ "$(stat -c '%U %a' "$home/.config/quorvane-shell")" = "$player 700" ] ||
    fail "config folder: $(stat -c '%U %a' "$home/.config/quorvane-shell")"
for line in '[Paths]' 'AppPath=' 'Kel=Data_Kel' 'Alt_Pav=RUS_Pav' 'Pav_Options_File_Path=.\Data\'; do
    grep -qxF "$line" <(tr -d '\r' <"$settings") || fail "settings lack \"$line\": $(cat "$settings")"
done
echo "settings seeded in $settings:"
cat "$settings"
echo "package checks passed"
