#!/usr/bin/env bash
# The replay commands end to end: `yut play --record` a whole match (embedded server, bots, fast
# pace, fixed seed), then `yut replay` it with no server: the transcripts agree line for line.
# A file cut short mid-record, a file that is no replay, one without an end, a directory and a record
# too big to be a frame are handled as documented.
#   replay-commands.sh YUT WORKDIR
set -euo pipefail
yut=$1
work=$2
rm -rf "$work" && mkdir -p "$work"
# The module keeps its settings here, not in the user's configuration.
export XDG_CONFIG_HOME=$work/config
fail() { echo "FAIL: $*" >&2; exit 1; }

"$yut" replay --help > "$work/help.txt" || fail "replay --help exited $?"
grep -q "Exit status" "$work/help.txt" || fail "replay --help lists no exit status"

"$yut" play --headless --seed 11 --turn-seconds 0.05 --record "$work/match.yutreplay" > "$work/live.txt" 2> "$work/live.err" ||
  fail "yut play exited $? ($(cat "$work/live.err"))"
grep -q "recorded [0-9]* frames to $work/match.yutreplay" "$work/live.err" || fail "yut play did not report the recording"

"$yut" replay "$work/match.yutreplay" --headless --speed 1000 > "$work/replay.txt" 2> "$work/replay.err" ||
  fail "yut replay exited $? ($(cat "$work/replay.err"))"
# The live run's last line is its wall-clock summary ("Match over in 0.4 s (22 frames)").
grep -v '^Match over in ' "$work/live.txt" > "$work/live-events.txt"
diff -u "$work/live-events.txt" "$work/replay.txt" || fail "the replay's transcript differs from the live run's"
[ "$(wc -l < "$work/replay.txt")" -gt 20 ] || fail "the transcript is too short to be a match"

# The last record (the results) cut short: reported, left out, and the match cannot end.
size=$(stat -c %s "$work/match.yutreplay")
head -c $((size - 5)) "$work/match.yutreplay" > "$work/cut.yutreplay"
status=0
"$yut" replay "$work/cut.yutreplay" --headless --speed 1000 > "$work/cut.txt" 2> "$work/cut.err" || status=$?
[ "$status" = 1 ] || fail "a recording without its end exited $status, not 1"
grep -q "cut.yutreplay: the last record .* is cut short .*; it is ignored" "$work/cut.err" || fail "the cut record was not reported"
grep -q "the recording ends before the match does" "$work/cut.err" || fail "the early end was not reported"
head -n "$(wc -l < "$work/cut.txt")" "$work/replay.txt" | diff -q - "$work/cut.txt" > /dev/null ||
  fail "the cut replay is not the start of the whole one"

printf 'not a replay at all' > "$work/bad.yutreplay"
status=0
"$yut" replay "$work/bad.yutreplay" 2> "$work/bad.err" || status=$?
[ "$status" = 2 ] || fail "a file that is no replay exited $status, not 2"
grep -q "$work/bad.yutreplay is not a replay file" "$work/bad.err" || fail "the refusal does not name the file"

# Refused from the header, at once: nothing of an endless file is read past it.
status=0
timeout 10 "$yut" replay /dev/zero --headless 2> "$work/zero.err" || status=$?
[ "$status" = 2 ] || fail "/dev/zero exited $status, not 2"
grep -q "/dev/zero is not a replay file" "$work/zero.err" || fail "the refusal of /dev/zero does not say why"
status=0
"$yut" replay "$work" --headless 2> "$work/dir.err" || status=$?
[ "$status" = 2 ] || fail "a directory exited $status, not 2"
grep -q "$work is a directory" "$work/dir.err" || fail "the refusal of a directory does not say so"

# The first record of the match, then one whose size is past the largest frame: the replay begins,
# and stops when it comes to the damaged record.
be32() { od -An -tu4 --endian=big -j "$2" -N4 "$1" | tr -d ' '; }
meta=$(be32 "$work/match.yutreplay" 10)
first=$(be32 "$work/match.yutreplay" $((14 + meta + 8)))
head -c $((14 + meta + 12 + first)) "$work/match.yutreplay" > "$work/big.yutreplay"
printf '\xff\xff\xff\xff\xff\xff\xff\xff\x00\x01\x11\x70' >> "$work/big.yutreplay"
head -c 70000 /dev/zero >> "$work/big.yutreplay"
status=0
timeout 60 "$yut" replay "$work/big.yutreplay" --headless --speed 1000 > /dev/null 2> "$work/big.err" || status=$?
[ "$status" = 2 ] || fail "a record over the frame limit exited $status, not 2 ($(cat "$work/big.err"))"
grep -q "record 2 (at byte $((14 + meta + 12 + first))) is damaged: its frame size 70000" "$work/big.err" ||
  fail "the damaged record is not named ($(cat "$work/big.err"))"

status=0
"$yut" replay "$work/match.yutreplay" --speed 0 2> /dev/null || status=$?
[ "$status" = 2 ] || fail "a bad --speed exited $status, not 2"
echo "replay commands: ok"
