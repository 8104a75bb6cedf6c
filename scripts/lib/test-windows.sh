# Runs the Windows build's tests under Wine; sourced by scripts/test inside one
# Xvfb display, so that the Wine prefix, its services and every window share it.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/wine-prefix.sh"
qs_wine_prefix "$PWD/build/windows/wineprefix"
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
ctest --preset windows --output-on-failure -j"$(nproc)"
