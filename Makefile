# Front door. `make test` sets up packages, builds and runs every test; `make play` plays a match;
# `make fuzz` fuzzes the protocol's parsers, replay files and the client's game layer.
BUILD      ?= build
ASAN_BUILD ?= build-asan
TSAN_BUILD ?= build-tsan
FUZZ_BUILD ?= build-fuzz
FUZZ_RUNS ?= 10000000
# Each game-layer input runs the whole client for a match's messages: a few executions a second per job.
FUZZ_GAME_LAYER_RUNS ?= 10000
FUZZ_JOBS ?= $(shell nproc)
FUZZ_MAX_SECONDS ?= 3600
FUZZ_TARGETS := fuzz_response_body fuzz_response_stream fuzz_request_stream fuzz_token fuzz_replay_file \
                fuzz_game_layer:$(FUZZ_GAME_LAYER_RUNS)
JOBS       ?= $(shell nproc)
CMAKE_ARGS ?=

.PHONY: all deps build test asan tsan bench play fuzz fuzz-deps fuzz-build fuzz-seeds clean

all: build

deps:
	@bash scripts/setup-deps

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_ARGS)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 300

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DYUT_SANITIZE=ON -DYUT_BENCH=OFF $(CMAKE_ARGS)

asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 600

# ThreadSanitizer: any data race a test runs into fails that test (halt_on_error), except inside the
# uninstrumented libraries tests/tsan.supp names.
$(TSAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(TSAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYUT_TSAN=ON -DYUT_BENCH=OFF $(CMAKE_ARGS)

tsan: deps $(TSAN_BUILD)/build.ninja
	cmake --build $(TSAN_BUILD) -j $(JOBS)
	cd $(TSAN_BUILD) && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan.supp" \
	  ctest --output-on-failure -j $(JOBS) --timeout 900

bench: build
	@for b in $(BUILD)/bench/*Bench; do echo "== $$b"; $$b; done

# Builds only the program it runs, not the tests and benchmarks.
play: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) -t yut
	$(BUILD)/yut play

# Fuzzing (clang + libFuzzer) at volume: each target runs in libFuzzer's fork mode over FUZZ_JOBS
# processes until FUZZ_RUNS executions (the game layer: FUZZ_GAME_LAYER_RUNS; FUZZ_MAX_SECONDS at
# most), on its seeds in fuzz/corpus/<target>/; then every target's executions, speed and coverage
# are printed. Inputs found go to
# $(FUZZ_BUILD)/corpus/, failing inputs to $(FUZZ_BUILD)/crashes/<target>/, logs to $(FUZZ_BUILD)/logs/.
fuzz-deps:
	@bash scripts/setup-deps --fuzz

$(FUZZ_BUILD)/build.ninja: | fuzz-deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYUT_FUZZ=ON -DYUT_BENCH=OFF $(CMAKE_ARGS)

fuzz-build: fuzz-deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) --target yut_fuzz -j $(JOBS)

fuzz: fuzz-build
	@bash scripts/fuzz-run $(FUZZ_BUILD) $(FUZZ_RUNS) $(FUZZ_JOBS) $(FUZZ_MAX_SECONDS) $(FUZZ_TARGETS)

# Rewrites the committed seeds from known-good frames (after a record or the server's frames change).
fuzz-seeds: fuzz-build
	$(FUZZ_BUILD)/fuzz/gen_fuzz_seeds fuzz/corpus

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(TSAN_BUILD) $(FUZZ_BUILD)
