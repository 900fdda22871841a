# Thin front for CMake. `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD      := build/main
ASAN_BUILD := build/asan
BENCH_BUILD := build/bench
FUZZ_BUILD := build/fuzz
DEB_BUILD  := build/deb
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo

RUN_PACKAGES  := cmake g++ make pkg-config libncurses-dev
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libvterm-dev libmpfr-dev libgmp-dev \
  ncurses-term screen tmux locales
BENCH_PACKAGES := $(TEST_PACKAGES)
FUZZ_PACKAGES := $(RUN_PACKAGES) clang libclang-rt-14-dev
DEB_PACKAGES  := $(RUN_PACKAGES) dpkg-dev file groff-base binutils gzip
# What the package checks of make test run: Debian's package checker, the
# hardening check, the man page checker, and git for the two-clone build.
PACKAGE_CHECK_PACKAGES := lintian devscripts mandoc git

# make fuzz: each fuzz target runs this long; make test runs each briefly.
FUZZ_SECONDS ?= 60
FUZZ_SMOKE_SECONDS := 5
# make install: where to, and an optional staging root.
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: run test bench build clean deps-run deps-test fuzz install deb deps-fuzz deps-deb deps-package-checks

run: deps-run build
	@$(BUILD)/dipcalc

build: deps-run
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIPCALC_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target dipcalc dipcalc_docs

# The release build of the tests also builds the benchmarks (without running
# them), so that `make bench` cannot stop building unseen.
test: deps-test deps-package-checks
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIPCALC_TESTS=ON -DDIPCALC_BENCH=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDIPCALC_SANITIZE=ON -DDIPCALC_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)
	$(MAKE) --no-print-directory deb
	tests/packaging/check-package $(DEB_BUILD)
	tests/packaging/check-reproducible
	tests/packaging/check-plain-build
	$(MAKE) --no-print-directory web-test
	$(MAKE) --no-print-directory cross-aarch64-leg

bench: deps-test
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DDIPCALC_TESTS=OFF -DDIPCALC_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done
	$(MAKE) --no-print-directory web-bench

# libFuzzer targets, built by clang in a build of their own, run from the
# committed seeds; what they find stays in $(FUZZ_BUILD)/fuzz-runs.
fuzz: deps-fuzz
	cmake -S . -B $(FUZZ_BUILD) $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DDIPCALC_TESTS=OFF -DDIPCALC_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	fuzz/run-fuzzers $(FUZZ_BUILD) $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)"

# The package is reproducible: its files and archive carry the last commit's
# time, the build's folders are mapped out of the binary, and the modes of
# the archive's members do not follow the packager's umask.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
deb: deps-deb
	cmake -S . -B $(DEB_BUILD) $(CMAKE_FLAGS) -DDIPCALC_TESTS=OFF -DDIPCALC_REPRODUCIBLE=ON
	cmake --build $(DEB_BUILD) -j $(JOBS) --target dipcalc dipcalc_docs
	cd $(DEB_BUILD) && umask 022 && $(if $(SOURCE_DATE_EPOCH),SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH)) cpack -G DEB

clean:
	rm -rf build

deps-run:
	@tools/ensure-packages $(RUN_PACKAGES)

deps-test:
	@tools/ensure-packages $(TEST_PACKAGES)

deps-fuzz:
	@tools/ensure-packages $(FUZZ_PACKAGES)

deps-deb:
	@tools/ensure-packages $(DEB_PACKAGES)

deps-package-checks:
	@tools/ensure-packages $(PACKAGE_CHECK_PACKAGES)

# Seeded random sessions against the sanitizer build on a pseudo-terminal:
# `make soak SOAK_SESSIONS=100 SOAK_SEED=7`; a finding prints its seed and plan.
SOAK_SESSIONS ?= 1000
SOAK_SEED ?= 1
SOAK_JOBS ?= 8
.PHONY: soak
soak: deps-test
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDIPCALC_SANITIZE=ON -DDIPCALC_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target dipcalc soak_sessions
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  $(ASAN_BUILD)/tests/soak_sessions --sessions $(SOAK_SESSIONS) --seed $(SOAK_SEED) --jobs $(SOAK_JOBS)

# The calculator in a web page: the program in WebAssembly (Debian's
# emscripten) behind xterm.js, a static site in $(WEB_SITE).
# `make serve-web` serves it on 127.0.0.1:$(PORT).
WEB_BUILD := build/web-wasm
WEB_SITE  := build/web
WEB_PACKAGES := cmake make emscripten chromium fonts-dejavu-core python3-fonttools python3-brotli
PORT ?= 8080
# Debian's em++ finds its JavaScript modules only here.
EM_ENV := NODE_PATH=/usr/share/nodejs$${NODE_PATH:+:$$NODE_PATH}
.PHONY: web serve-web web-test web-bench deps-web
web: deps-web web/node_modules/.package-lock.json
	$(EM_ENV) emcmake cmake -S web -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null
	$(EM_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)
	node web/build-site.mjs $(WEB_BUILD) $(WEB_SITE)

web/node_modules/.package-lock.json: web/package-lock.json web/package.json
	cd web && npm ci --no-audit --no-fund

serve-web: web
	node web/serve.mjs $(WEB_SITE) $(PORT)

# The browser test compares the numeric self-check in the page with the host's.
web-test: web
	@cmake -S tests/selfcheck -B build/selfcheck/host >/dev/null
	@cmake --build build/selfcheck/host -j $(JOBS) >/dev/null
	node --test tests/web/*_test.mjs

web-bench: web
	node bench/web/page_figures.mjs $(WEB_SITE)

# The machine may have its own node and npm (Debian's npm conflicts with them).
deps-web:
	@tools/ensure-packages $(WEB_PACKAGES)
	@command -v node >/dev/null && command -v npm >/dev/null || tools/ensure-packages nodejs npm

# Cross builds: the program for aarch64, armhf and riscv64 in
# build/cross/<arch>/dipcalc (runnable under qemu-user), the unit and
# differential tests of aarch64 and armhf under qemu, and the numeric
# self-check of every target, node (emscripten) included, against the host's.
# make test runs the aarch64 leg with fewer differential cases.
CROSS_LIBRARIES := libgtest-dev libmpfr-dev libgmp-dev libvterm-dev libncurses-dev
CROSS_AARCH64_PACKAGES := $(TEST_PACKAGES) g++-aarch64-linux-gnu qemu-user $(CROSS_LIBRARIES:=:arm64)
CROSS_PACKAGES := $(CROSS_AARCH64_PACKAGES) g++-arm-linux-gnueabihf g++-riscv64-linux-gnu emscripten \
  $(CROSS_LIBRARIES:=:armhf)
.PHONY: cross cross-aarch64-leg selfcheck selfcheck-node deps-cross deps-cross-aarch64
cross: deps-cross
	JOBS=$(JOBS) tools/cross-check aarch64
	JOBS=$(JOBS) tools/cross-check armhf
	JOBS=$(JOBS) tools/cross-check riscv64
	JOBS=$(JOBS) tools/cross-check node

cross-aarch64-leg: deps-cross-aarch64
	JOBS=$(JOBS) tools/cross-check aarch64 100000 20000

# The numeric self-check on this machine, and under node.
selfcheck: deps-run
	@cmake -S tests/selfcheck -B build/selfcheck/host >/dev/null
	@cmake --build build/selfcheck/host -j $(JOBS) >/dev/null
	build/selfcheck/host/selfcheck

selfcheck-node: deps-run
	@tools/ensure-packages emscripten
	JOBS=$(JOBS) tools/cross-check node

deps-cross:
	@tools/ensure-foreign-architectures arm64 armhf
	@tools/ensure-packages $(CROSS_PACKAGES)

deps-cross-aarch64:
	@tools/ensure-foreign-architectures arm64
	@tools/ensure-packages $(CROSS_AARCH64_PACKAGES)
