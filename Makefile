# The project's two commands (and the benchmarks). Each installs what is missing first.
JOBS ?= $(shell nproc)
export JOBS
CTEST = ctest --preset $(1) -j $(JOBS)

.PHONY: play test bench fuzz soak setup release asan web web-if-tools serve

setup:
	@./tools/setup.sh

release: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

asan: setup
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)

play: release
	@./tools/play.sh build/release/app/menagerie

test: release asan web-if-tools
	@$(call CTEST,release)
	@$(call CTEST,asan)

bench: release
	@cmake --build --preset release --target benches
	@./tools/bench.sh build/release/bench
	@./tests/web/start_bench.sh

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

# The browser build in build/web (page, .js, .wasm, .data) with Debian's emscripten; its C and C++
# libraries are compiled first from Debian's source packages into build/web-deps.
web:
	@./tools/setup.sh web
	@NODE_PATH=/usr/share/nodejs ./tools/web-deps.sh build/web-deps
	@NODE_PATH=/usr/share/nodejs cmake --preset web >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build --preset web -j $(JOBS)
	@du -ch build/web/index.html build/web/menagerie.* | tail -n 1 | sed 's/total/build\/web: uncompressed/'

# `make test` builds the browser build too, for its test, where the setup can install its tools;
# where it cannot, the browser test reports itself skipped and says why.
web-if-tools:
	@if ./tools/setup.sh web; then $(MAKE) --no-print-directory web; \
	else echo "make test: no browser build, its tools could not be installed; its test is skipped"; fi

# Serves build/web on port 8080 (PORT=...) of every interface, for a phone on the same network.
serve:
	@python3 web/serve.py build/web $${PORT:-8080}
