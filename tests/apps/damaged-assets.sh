#!/usr/bin/env bash
# A damaged asset folder stops the programs at their start, naming the file and the fault, instead
# of aborting at the first room or waiting for a scene that never comes: `yut server` and `yut play`
# without the job table or with the board cut short, `yut client`, `yut play` and `yut replay`
# without a scene or with one broken.
#   damaged-assets.sh YUT ASSETS WORKDIR
set -euo pipefail
yut=$1
assets=$2
work=$3
rm -rf "$work" && mkdir -p "$work"
export XDG_CONFIG_HOME=$work/config
export YUT_TOKEN_SECRET=damaged-assets-test-secret-of-32-bytes
fail() { echo "FAIL: $*" >&2; exit 1; }

# A fresh copy of the shipped assets, to be damaged: damaged NAME
damaged() {
  rm -rf "$work/$1" && cp -r "$assets" "$work/$1"
}
# Runs a command that must refuse at once: expect_refusal NAME PATTERN COMMAND...
expect_refusal() {
  local name=$1 pattern=$2
  shift 2
  local status=0
  YUT_ASSETS_DIR=$work/$name timeout 20 "$@" > "$work/$name.out" 2> "$work/$name.err" || status=$?
  [ "$status" = 2 ] || fail "$name: '$*' exited $status, not 2 ($(cat "$work/$name.err"))"
  grep -q -- "$pattern" "$work/$name.err" || fail "$name: no '$pattern' in: $(cat "$work/$name.err")"
}

damaged no-jobs && rm "$work/no-jobs/tables/jobs.json"
expect_refusal no-jobs "no-jobs/tables/jobs.json" "$yut" server --port 0
expect_refusal no-jobs "no-jobs/tables/jobs.json" "$yut" play --headless

damaged cut-board && head -c 200 "$assets/board.json" > "$work/cut-board/board.json"
expect_refusal cut-board "cut-board/board.json" "$yut" server --port 0
expect_refusal cut-board "cut-board/board.json" "$yut" play --headless

session=$'token\n127.0.0.1\nTrue\nTrue\nen\n9'
# A sound recording to replay against the damaged scene folders.
"$yut" play --headless --seed 3 --turn-seconds 0.05 --record "$work/match.yutreplay" > /dev/null 2> "$work/record.err" ||
  fail "recording a match exited $? ($(cat "$work/record.err"))"
damaged no-scenes && rm -r "$work/no-scenes/scenes"
expect_refusal no-scenes "no-scenes/scenes/boot.json" "$yut" client --headless --session "$session"
expect_refusal no-scenes "no-scenes/scenes/boot.json" "$yut" play --headless
expect_refusal no-scenes "no-scenes/scenes/boot.json" "$yut" replay "$work/match.yutreplay" --headless

damaged broken-scene && printf '{"objects": [' > "$work/broken-scene/scenes/game.json"
expect_refusal broken-scene "broken-scene/scenes/game.json is broken" "$yut" client --headless --session "$session"
expect_refusal broken-scene "broken-scene/scenes/game.json is broken" "$yut" play --headless
expect_refusal broken-scene "broken-scene/scenes/game.json is broken" "$yut" replay "$work/match.yutreplay" --headless
echo "damaged assets: ok"
