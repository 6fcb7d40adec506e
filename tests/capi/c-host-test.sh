#!/usr/bin/env bash
# The C host against the installed package: install into a prefix inside the build tree, build
# examples/c-host with find_package(yut) (and once more with pkg-config), start `yut server` on
# loopback with a secret file, mint a token with `yut token`, and run the host until the match
# ends and the module asks to finish; along the way the host has the module draw offscreen.
#   c-host-test.sh BUILD_DIR SOURCE_DIR YUT WORKDIR "C_FLAGS"
set -euo pipefail
build=$1
source=$2
yut=$3
work=$4
cflags=$5
fail() { echo "FAIL: $*" >&2; exit 1; }
rm -rf "$work" && mkdir -p "$work"
# The module keeps its settings here, not in the user's configuration.
export XDG_CONFIG_HOME=$work/config
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" > "$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
for installed in include/yut/yut.h share/yut/assets/board.json share/yut/assets/scenes/game.json; do
  [ -f "$prefix/$installed" ] || fail "$installed is not installed"
done
libdir=$(dirname "$(find "$prefix" -name 'libyut.so' | head -n 1)")
[ -f "$libdir/cmake/yut/yutConfig.cmake" ] || fail "no CMake package in $libdir/cmake/yut"

cmake -S "$source/examples/c-host" -B "$work/c-host" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS="$cflags -Werror" > "$work/configure.log" 2>&1 || fail "configuring the C host failed: $(cat "$work/configure.log")"
cmake --build "$work/c-host" > "$work/build.log" 2>&1 || fail "building the C host failed: $(cat "$work/build.log")"

export PKG_CONFIG_PATH=$libdir/pkgconfig
assets=$(pkg-config --variable=assetsdir yut)
[ "$(cd "$assets" && pwd)" = "$(cd "$prefix/share/yut/assets" && pwd)" ] || fail "pkg-config names the assets $assets"
# shellcheck disable=SC2046
cc -std=c99 $cflags -Wall -Wextra -Werror "$source/examples/c-host/main.c" -DYUT_HOST_ASSETS_DIR="\"$assets\"" \
  $(pkg-config --cflags --libs yut sdl2) -Wl,-rpath,"$(pkg-config --variable=libdir yut)" -o "$work/c-host-pc" ||
  fail "building the C host with pkg-config failed"

umask 077
head -c 32 /dev/urandom | base64 > "$work/secret"
exec 3< <(exec "$yut" server --port 0 --secret-file "$work/secret" --fill-wait 0 --pace fast \
  --throw-seconds 0.05 --move-seconds 0.05 --seed 5 2> "$work/server.err")
server=$!
trap 'kill "$server" 2> /dev/null || true' EXIT
read -r -t 30 -u 3 listening || fail "yut server did not start: $(cat "$work/server.err")"
port=${listening##*:}

play() {  # play BINARY USER-ID NAME
  local token
  token=$("$yut" token --user-id "$2" --name "$3" --secret-file "$work/secret")
  printf '%s\n127.0.0.1\nTrue\nTrue\nen\n%s\n' "$token" "$port" > "$work/session-$3.txt"
  local status=0
  timeout 120 "$1" --session-file "$work/session-$3.txt" --max-seconds 90 > "$work/$3.out" 2> "$work/$3.err" || status=$?
  [ "$status" = 0 ] || fail "$1 exited $status: $(tail -n 3 "$work/$3.out") $(tail -n 5 "$work/$3.err")"
  grep -q "^Linked as $3 (user $2)$" "$work/$3.out" || fail "$3 was not linked"
  grep -q " wins the match: you " "$work/$3.out" || fail "$3's match did not end"
  grep -q "^c-host: the module asked to finish after" "$work/$3.out" || fail "$3's host was not told to finish"
  grep -q "^c-host: drew [1-9][0-9]* frames offscreen; they show a picture$" "$work/$3.out" ||
    fail "$3's host drew no picture: $(grep '^c-host: drew' "$work/$3.out")"
  if grep -qF "$token" "$work/$3.out" "$work/$3.err"; then fail "the token was printed"; fi
}
play "$work/c-host/c-host" 7 mina
play "$work/c-host-pc" 8 joon

# The window mode on SDL's display-less driver: nobody touches it, so the server's time-outs play
# the seat and the module finishes on its own after the results.
token=$("$yut" token --user-id 9 --name sora --secret-file "$work/secret")
printf '%s\n127.0.0.1\nFalse\nFalse\nen\n%s\n' "$token" "$port" > "$work/session-sora.txt"
status=0
SDL_VIDEODRIVER=dummy timeout 120 "$work/c-host/c-host" --window --session-file "$work/session-sora.txt" \
  --max-seconds 90 > "$work/sora.out" 2> "$work/sora.err" || status=$?
[ "$status" = 0 ] || fail "the window mode exited $status: $(tail -n 3 "$work/sora.out") $(tail -n 5 "$work/sora.err")"
grep -q " wins the match: you " "$work/sora.out" || fail "the window mode's match did not end"
grep -q "^c-host: the module asked to finish after" "$work/sora.out" || fail "the window mode's host was not told to finish"
echo "c host: ok"
