#!/usr/bin/env bash
# Runs with no person at the screen end by themselves: `yut client --headless` against
# `yut server` plays the match to its results and exits 0, a --screenshot whose frame comes after
# the run's last one is reported and fails the run instead of passing in silence, and one a few
# seconds after a fast match's end is of the result screen.
#   unattended-runs.sh YUT WORKDIR
set -euo pipefail
yut=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config
export YUT_TOKEN_SECRET=unattended-runs-test-secret-of-32-bytes
fail() { echo "FAIL: $*" >&2; exit 1; }
server=""
trap '[ -n "$server" ] && kill $server 2>/dev/null || true' EXIT

"$yut" server --port 0 --fill-wait 0 --pace fast --throw-seconds 0.05 --move-seconds 0.05 --seed 3 > "$work/server.out" 2>&1 &
server=$!
for _ in $(seq 1 200); do grep -q 'listening on 127.0.0.1:[0-9]*' "$work/server.out" && break; sleep 0.05; done
port=$(grep -o -m1 'listening on 127.0.0.1:[0-9]*' "$work/server.out" | head -n1 | cut -d: -f2)
[ -n "$port" ] || fail "the server did not start: $(cat "$work/server.out")"
printf '%s\n127.0.0.1\nFalse\nFalse\nen\n%s' "$("$yut" token --user-id 3 --name unattended --ttl 600)" "$port" \
  > "$work/session.txt"

status=0
timeout 120 "$yut" client --headless --session-file "$work/session.txt" > "$work/client.out" 2> "$work/client.err" ||
  status=$?
[ "$status" = 0 ] || fail "yut client --headless exited $status: $(tail -n 3 "$work/client.err")"
grep -q "wins the match" "$work/client.out" || fail "the headless client's transcript shows no results"

status=0
"$yut" client --headless --session-file "$work/session.txt" --screenshot "$work/late-client.png" --at 100000 \
  > /dev/null 2> "$work/late-client.err" || status=$?
[ "$status" = 1 ] || fail "a client screenshot after the last frame exited $status, not 1"
grep -q "no screenshot saved to $work/late-client.png: the run ended at .* s, before the frame at 100000.00 s" \
  "$work/late-client.err" || fail "the client did not say why no screenshot was saved: $(tail -n 2 "$work/late-client.err")"
[ ! -e "$work/late-client.png" ] || fail "a client screenshot file was written"

status=0
"$yut" play --headless --seed 11 --turn-seconds 0.05 --screenshot "$work/late-play.png" --at 100000 \
  > /dev/null 2> "$work/late-play.err" || status=$?
[ "$status" = 1 ] || fail "a play screenshot after the last frame exited $status, not 1"
grep -q "no screenshot saved to $work/late-play.png" "$work/late-play.err" ||
  fail "yut play did not say why no screenshot was saved: $(cat "$work/late-play.err")"

# At fast pace the match is over within seconds; a frame a little after its end is of the result
# screen, which the run stays up for: it is saved after the results are out, and the run exits 0.
ended=$("$yut" play --headless --pace fast --seed 11 --turn-seconds 0.05 2> /dev/null |
  sed -n 's/^Match over in \([0-9.]*\) s.*/\1/p')
[ -n "$ended" ] || fail "a fast headless match did not say when it was over"
at=$(awk -v ended="$ended" 'BEGIN { printf "%.2f", ended + 3 }')
"$yut" play --headless --pace fast --seed 11 --turn-seconds 0.05 --screenshot "$work/result.png" --at "$at" \
  > "$work/result.out" 2>&1 || fail "a fast play's screenshot just after the match's end exited $?: $(tail -n 2 "$work/result.out")"
[ -s "$work/result.png" ] || fail "the screenshot just after a fast match's end was not saved"
sed -n '/wins the match/,$p' "$work/result.out" | grep -q "saved the frame at" ||
  fail "the fast play's screenshot was not of the result screen: $(tail -n 4 "$work/result.out")"

"$yut" play --headless --seed 11 --turn-seconds 0.05 --screenshot "$work/early.png" --at 0.5 > /dev/null 2>&1 ||
  fail "a screenshot within the run exited $?"
[ -s "$work/early.png" ] || fail "the screenshot within the run was not saved"
echo "unattended runs: ok"
