# Sourced: runs the launcher as a player does, an ordinary user with a home
# of its own, so that a picture of it shows what a player sees.
#
#   home=$(qs_player_home)          a fresh home for the player, XDG folders included
#   qs_player_owns PATH...          hands PATH (recursively) to the player
#   qs_as_player HOME COMMAND...    runs COMMAND as the player in that home
#
# Run by an ordinary user, the player is that user. Run by root (a CI
# container, a build machine), it is the system user qs-player, made here
# when missing: run by root, the Linux launcher shows that instead of its
# greeting, and Wine wants its prefix owned by whoever runs it.
QS_PLAYER=qs-player

qs_player_is_other() { [ "$(id -u)" -eq 0 ]; }

qs_player_ready() {
    qs_player_is_other || return 0
    id -u "$QS_PLAYER" >/dev/null 2>&1 && return 0
    echo "making the user $QS_PLAYER, who runs the launcher for root"
    useradd --system --user-group --no-create-home --home-dir /nonexistent \
        --shell /usr/sbin/nologin "$QS_PLAYER"
}

qs_player_owns() {
    qs_player_is_other || return 0
    chown -R "$QS_PLAYER:$QS_PLAYER" -- "$@"
}

qs_player_home() {
    qs_player_ready >&2
    local home
    home=$(mktemp -d)
    mkdir -p "$home/.config" "$home/.local/share" "$home/.local/state" "$home/.cache" "$home/.run"
    chmod 700 "$home/.run"
    qs_player_owns "$home"
    echo "$home"
}

qs_as_player() {
    local home=$1
    shift
    # Nothing of the caller's session: its bus, display and folders are not the player's.
    local session=(env -u DBUS_SESSION_BUS_ADDRESS -u XAUTHORITY -u DISPLAY -u WAYLAND_DISPLAY
        HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
        XDG_STATE_HOME="$home/.local/state" XDG_CACHE_HOME="$home/.cache" XDG_RUNTIME_DIR="$home/.run")
    if qs_player_is_other; then
        setpriv --reuid="$QS_PLAYER" --regid="$QS_PLAYER" --init-groups \
            "${session[@]}" USER="$QS_PLAYER" LOGNAME="$QS_PLAYER" "$@"
    else
        "${session[@]}" "$@"
    fi
}
