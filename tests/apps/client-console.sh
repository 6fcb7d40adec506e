#!/usr/bin/env bash
# What `yut client` writes on standard error: by default what a person needs (warnings and errors,
# such as a refused connection), never the traffic log; that log goes to the console with --verbose
# and to the log file with --log-file.
#   client-console.sh YUT WORKDIR
set -euo pipefail
yut=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config
fail() { echo "FAIL: $*" >&2; exit 1; }

# Nothing listens on the discard port: the first connection fails and the client ends.
session=$'token\n127.0.0.1\nTrue\nTrue\nen\n9'
run() {
  local name=$1
  shift
  local status=0
  timeout 30 "$yut" client --headless --session "$session" "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
  [ "$status" = 1 ] || fail "$name: exited $status, not 1 ($(cat "$work/$name.err"))"
}

run default
grep -q "Connection Failed: 127.0.0.1" "$work/default.err" || fail "the refused connection is not shown: $(cat "$work/default.err")"
! grep -q "Start Connection" "$work/default.err" || fail "the traffic log is on the console by default"

run verbose --verbose
grep -q "Start Connection: 127.0.0.1" "$work/verbose.err" || fail "--verbose does not show the traffic log"

run logged --log-file "$work/client.log"
! grep -q "Start Connection" "$work/logged.err" || fail "the traffic log is on the console with --log-file"
grep -q "Start Connection: 127.0.0.1" "$work/client.log" || fail "the log file has no traffic log"
echo "client console: ok"
