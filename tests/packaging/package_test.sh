#!/usr/bin/env bash
# Builds the Debian packages of this build, unpacks them into a scratch folder and checks what a
# player and an administrator get: the game and the driver run from the unpacked tree alone, the menu
# entry, metainfo and icons are valid, lintian finds no errors, and the service starts as its unit
# would start it.
#   package_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
scratch=$(mktemp -d /tmp/hexstead-package-test.XXXXXX)
service_pid=""
cleanup() {
  [ -n "$service_pid" ] && kill "$service_pid" 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/packages" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log"; fail "cpack did not make the packages"; }
game_deb=$(ls "$scratch"/packages/hexstead_*.deb)
service_deb=$(ls "$scratch"/packages/hexstead-leaderboard_*.deb)

# Control fields: the names, and dependencies found from the shared libraries.
[ "$(dpkg-deb -f "$game_deb" Package)" = hexstead ] || fail "game package name"
[ "$(dpkg-deb -f "$service_deb" Package)" = hexstead-leaderboard ] || fail "service package name"
dpkg-deb -f "$game_deb" Depends | grep -q 'libsdl2-2.0-0' || fail "game package does not depend on SDL"
dpkg-deb -f "$game_deb" Depends | grep -q 'fonts-noto-core' || fail "game package does not depend on its fonts"
dpkg-deb -f "$service_deb" Depends | grep -q 'libsqlite3-0' || fail "service package does not depend on SQLite"

root="$scratch/root"
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$service_deb" "$root"
for f in usr/games/hexstead usr/games/hexstead-sim usr/sbin/hexstead-leaderboard \
  usr/share/games/hexstead/assets/i18n/en.po usr/share/games/hexstead/assets/i18n/de.po \
  usr/share/games/hexstead/assets/changelog.txt usr/share/games/hexstead/assets/changelog.de.txt \
  usr/share/games/hexstead/assets/changelog.ja.txt usr/share/games/hexstead/assets/tiles/compositions \
  usr/share/games/hexstead/assets/sfx usr/share/games/hexstead/assets/music \
  usr/share/applications/org.hexstead.Hexstead.desktop usr/share/metainfo/org.hexstead.Hexstead.metainfo.xml \
  usr/share/icons/hicolor/scalable/apps/hexstead.svg usr/share/man/man6/hexstead.6.gz \
  usr/share/man/man6/hexstead-sim.6.gz usr/share/man/man8/hexstead-leaderboard.8.gz \
  lib/systemd/system/hexstead-leaderboard.service usr/share/doc/hexstead/copyright; do
  [ -e "$root/$f" ] || fail "the packages lack /$f"
done
find "$root" -name '*.stamp' | grep -q . && fail "build stamps were packaged"
for size in 16 22 24 32 48 64 128 256 512; do
  icon="$root/usr/share/icons/hicolor/${size}x${size}/apps/hexstead.png"
  [ -e "$icon" ] || fail "no ${size}px icon"
  file "$icon" | grep -q "$size x $size" || fail "the ${size}px icon is $(file -b "$icon")"
done
for page in man6/hexstead.6.gz man6/hexstead-sim.6.gz man8/hexstead-leaderboard.8.gz; do
  warnings=$(zcat "$root/usr/share/man/$page" | LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "manual page $page: $warnings"
done

desktop-file-validate "$root/usr/share/applications/org.hexstead.Hexstead.desktop" ||
  fail "desktop-file-validate"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.hexstead.Hexstead.metainfo.xml" ||
  fail "appstreamcli validate"
lintian --no-tag-display-limit "$game_deb" "$service_deb" >"$scratch/lintian.log" 2>&1 || true
if grep -E '^E: ' "$scratch/lintian.log"; then fail "lintian reports errors"; fi

# The unpacked programs, started with nothing but a plain environment, from a folder outside the
# build; every file they touch is traced, and none may lie in the build or the source tree.
run_clean() {
  (cd "$scratch" && env -i PATH=/usr/bin:/bin HOME="$scratch/home" SDL_AUDIODRIVER=dummy "$@")
}
mkdir -p "$scratch/home"
version=$(run_clean "$root/usr/games/hexstead" --version)
[ "$version" = "hexstead $(dpkg-deb -f "$game_deb" Version)" ] || fail "hexstead --version said '$version'"
version=$(run_clean "$root/usr/games/hexstead-sim" --version)
echo "$version" | grep -q "$(dpkg-deb -f "$game_deb" Version)" || fail "hexstead-sim --version said '$version'"
# The driver finds the installed texts: a key comes back translated, not as itself.
answer=$(echo '{"op":"text","what":"key","key":"T_UI_SAGA_NEW"}' |
  run_clean "$root/usr/games/hexstead-sim" --data-dir "$scratch/sim")
echo "$answer" | grep -q '"ok":true' || fail "the unpacked driver answered $answer"
echo "$answer" | grep -q '"text":"T_UI_SAGA_NEW"' && fail "the unpacked driver found no texts: $answer"

shot="$scratch/title.png"
# Where tracing is not allowed (a container without ptrace) the game still runs; only the trace
# checks are left out, and the log says so.
tracer=(strace -f -qq -e trace=open,openat,stat,newfstatat,access,execve -o "$scratch/trace")
traced=1
strace -f -qq -o /dev/null true 2>/dev/null || { traced=0; tracer=(); echo "note: strace cannot trace here"; }
run_clean "${tracer[@]}" \
  xvfb-run -a -s '-screen 0 1280x720x24' "$root/usr/games/hexstead" --windowed --data-dir "$scratch/data" \
  --screenshot "$shot" --screenshot-frames 30 || fail "the unpacked game did not take its screenshot"
[ -s "$shot" ] || fail "no screenshot"
# A blank or single-colour window compresses to a few kilobytes; the title with its pictures does not.
bytes=$(stat -c %s "$shot")
[ "$bytes" -gt 20000 ] || fail "the screenshot is nearly empty ($bytes bytes)"
if [ $traced = 1 ]; then
  if grep -E "\"($build|$source)[/\"]" "$scratch/trace" | grep -v ENOENT | head -5 | grep .; then
    fail "the unpacked game reached into the build or the source tree"
  fi
  grep -q "$root/usr/share/games/hexstead/assets/i18n/en.po" "$scratch/trace" ||
    fail "the unpacked game did not read its own texts"
  grep -q "$root/usr/share/games/hexstead/assets/tiles" "$scratch/trace" ||
    fail "the unpacked game did not read its own pictures"
fi

# Without its data the game says where it looked, and stops.
mv "$root/usr/share/games/hexstead" "$scratch/moved"
if message=$(run_clean "$root/usr/games/hexstead" --windowed --data-dir "$scratch/data" 2>&1); then
  fail "the game started without its data"
fi
echo "$message" | grep -q "$root/usr/share/games/hexstead/assets" || fail "the message names no folder: $message"
mv "$scratch/moved" "$root/usr/share/games/hexstead"

# The unit: systemd's own check, its sandbox settings, and the service started with its arguments.
unit="$root/lib/systemd/system/hexstead-leaderboard.service"
for setting in DynamicUser=yes StateDirectory=hexstead-leaderboard ProtectSystem=strict NoNewPrivileges=yes \
  StandardError=journal; do
  grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
done
# systemd checks the unit against this machine's own units, with the command and the manual page
# taken from the unpacked tree.
mkdir -p "$scratch/units"
sed "s|^ExecStart=/usr/sbin/|ExecStart=$root/usr/sbin/|" "$unit" >"$scratch/units/hexstead-leaderboard.service"
MANPATH="$root/usr/share/man" SYSTEMD_LOG_LEVEL=warning \
  systemd-analyze verify "$scratch/units/hexstead-leaderboard.service" >"$scratch/verify.log" 2>&1 ||
  { cat "$scratch/verify.log"; fail "systemd-analyze verify"; }
if grep -i 'hexstead' "$scratch/verify.log"; then fail "systemd-analyze found faults in the unit"; fi

exec_start=$(sed -n 's/^ExecStart=//p' "$unit")
address=$(sed -n 's/^Environment=HEXSTEAD_LEADERBOARD_ADDRESS=//p' "$unit")
[ "$address" = 127.0.0.1 ] || fail "the unit listens on '$address', not the loopback"
# The unit's command line with its own variables; the port left to the system and the state folder
# moved into the scratch folder, as a test cannot have /var/lib.
mkdir -p "$scratch/state"
db=$(sed -n 's/^Environment=HEXSTEAD_LEADERBOARD_DB=//p' "$unit")
options=$(sed -n 's/^Environment=HEXSTEAD_LEADERBOARD_OPTIONS=//p' "$unit")
args=$(echo "$exec_start" | sed -e "s|\${HEXSTEAD_LEADERBOARD_ADDRESS}|$address|" \
  -e 's|${HEXSTEAD_LEADERBOARD_PORT}|0|' -e "s|\${HEXSTEAD_LEADERBOARD_DB}|$db|" \
  -e "s|\$HEXSTEAD_LEADERBOARD_OPTIONS|$options|" -e "s|/var/lib/hexstead-leaderboard/|$scratch/state/|" \
  -e "s|^/usr/sbin/hexstead-leaderboard|$root/usr/sbin/hexstead-leaderboard|")
# NoNewPrivileges and, where we may drop them (as root), no capabilities, as the unit asks.
drop=()
[ "$(id -u)" -eq 0 ] && drop=(--inh-caps=-all --bounding-set=-all)
# shellcheck disable=SC2086
(cd / && exec env -i setpriv --no-new-privs "${drop[@]}" $args >"$scratch/service.out" 2>"$scratch/service.err") &
service_pid=$!
for _ in $(seq 1 100); do
  grep -q '^listening on ' "$scratch/service.out" 2>/dev/null && break
  sleep 0.05
done
listening=$(head -1 "$scratch/service.out")
echo "$listening" | grep -q '^listening on http://127.0.0.1:[0-9]*$' ||
  { cat "$scratch/service.err"; fail "the service did not start: '$listening'"; }
[ -s "$scratch/state/leaderboard.sqlite" ] || fail "the service made no database in its state folder"
kill -TERM "$service_pid"
wait "$service_pid" || fail "the service did not stop cleanly on SIGTERM"
service_pid=""
echo "packages checked: $(basename "$game_deb") $(basename "$service_deb")"
