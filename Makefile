# The project's two commands (and the benchmarks). Each installs what is missing first.
JOBS ?= $(shell nproc)
CTEST = ctest --preset $(1) -j $(JOBS)

.PHONY: play test bench fuzz soak setup release asan

setup:
	@./tools/setup.sh

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan

play: release
	@./tools/play.sh build/release/app/menagerie

test: release asan
	@$(call CTEST,release)
	@$(call CTEST,asan)

bench: release
	@cmake --build --preset release --target benches
	@./tools/bench.sh build/release/bench

# Each fuzz target for FUZZ_SECONDS (default 40) seconds; clang is installed only for this.
fuzz:
	@./tools/setup.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz
	@./tools/fuzz.sh build/fuzz

# An hour of game time headless under the sanitizers (memory sampled) and in release (peak
# memory); SOAK_SECONDS shortens it. Not part of `make test`.
soak: release asan
	@./tools/setup.sh soak
	@./tools/soak.sh build/asan/app/menagerie build/release/app/menagerie
