#!/usr/bin/env bash
# A person plays a whole match through the installed library's C API alone: install into a prefix
# inside the build tree, build tests/capi/host-driver against it, start `yut server` on loopback
# (logging each action it takes from a player), and let the driver throw on the gauge, pick units,
# tap lit places, type a chat line and confirm the result screen. Every action the server took
# from the driver's seat must be one the driver sent.
#   host-play-test.sh BUILD_DIR SOURCE_DIR YUT WORKDIR "CXX_FLAGS"
set -euo pipefail
build=$1
source=$2
yut=$3
work=$4
cxxflags=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
cmake -S "$source/tests/capi/host-driver" -B "$work/driver" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="$cxxflags" > "$work/configure.log" 2>&1 ||
  fail "configuring the driver failed: $(cat "$work/configure.log")"
cmake --build "$work/driver" > "$work/build.log" 2>&1 || fail "building the driver failed: $(cat "$work/build.log")"

umask 077
head -c 32 /dev/urandom | base64 > "$work/secret"
# The person's phases wait long enough for the person; the bots play fast.
exec 3< <(exec "$yut" server --port 0 --secret-file "$work/secret" --fill-wait 0 --pace fast \
  --throw-seconds 20 --move-seconds 6 --seed 5 --log-level debug 2> "$work/server.err")
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
read -r -t 30 -u 3 listening || fail "yut server did not start: $(cat "$work/server.err")"
port=${listening##*:}

token=$("$yut" token --user-id 12 --name hana --secret-file "$work/secret")
printf '%s\n127.0.0.1\nFalse\nFalse\nen\n%s\n' "$token" "$port" > "$work/session.txt"
status=0
timeout 200 "$work/driver/host-driver" "$work/session.txt" 170 > "$work/driver.out" 2> "$work/driver.err" || status=$?
[ "$status" = 0 ] || fail "the driver exited $status: $(tail -n 5 "$work/driver.out") $(tail -n 5 "$work/driver.err")"

out=$work/driver.out
seat=$(sed -n 's/^| Room [0-9]*:.* seat \([0-9]\) hana (you) .*/\1/p' "$out" | head -n 1)
[ -n "$seat" ] || fail "the driver's seat is not in its transcript"
grep -q " wins the match: you " "$out" || fail "the match did not end: $(tail -n 3 "$out")"
grep -q "^sent ok$" "$out" || fail "the result screen was not confirmed"
grep -q "good luck, all" <(grep '^| ' "$out") || fail "the chat line did not come back from the server"

# The server's actions for the driver's seat: "0|GAUGE" throws and "1|UNIT|PLACE" moves.
grep -o "seat $seat: the player's action [0-9|-]* was taken" "$work/server.err" |
  sed 's/.*action \([0-9|-]*\) was taken/\1/' > "$work/taken.txt" || true
throwsTaken=$(grep -c '^0|' "$work/taken.txt" || true)
movesTaken=$(grep -c '^1|' "$work/taken.txt" || true)
throwsSent=$(grep -c '^sent throw$' "$out" || true)
releases=$(grep -c '^sent release$' "$out" || true)
[ "$throwsTaken" -ge 1 ] || fail "the server took no throw of the driver's"
[ "$movesTaken" -ge 1 ] || fail "the server took no move of the driver's"
[ "$throwsSent" -ge 1 ] || fail "the driver never threw on the gauge"
[ "$throwsTaken" -le "$releases" ] || fail "the server took $throwsTaken throws; the driver released $releases times"
while IFS='|' read -r kind unit place; do
  [ "$kind" = 1 ] || continue
  grep -q "^sent move $unit $place$" "$out" || fail "the server took the move of unit $unit to $place, which the driver did not send"
done < "$work/taken.txt"
grep "^host-driver: " "$out"
echo "host play: the server took $throwsTaken throws and $movesTaken moves of the driver's; it threw $throwsSent times on the gauge, released $releases times and sent $(grep -c '^sent move' "$out") moves"
