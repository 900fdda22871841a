# Thin front for CMake. `make run` and `make test` do all set-up on a fresh Debian 12 machine.
# Every build folder is a CMake preset (CMakePresets.json, cmake/presets/;
# `cmake --list-presets` lists them): the targets here configure, build and
# test through the presets, as an IDE does.
JOBS       := $(shell nproc 2>/dev/null || echo 2)
# The end-to-end tests spend their time waiting for the program on its
# pseudo-terminal, not computing: the release build's tests run four to a core.
TEST_JOBS  := $(shell echo $$(( $(JOBS) * 4 )))

RUN_PACKAGES  := cmake g++ make pkg-config libncurses-dev
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libvterm-dev libmpfr-dev libgmp-dev \
  ncurses-term screen tmux locales nec2c
# The real xterm on a private X server that the colour-contrast test reads.
REAL_XTERM_PACKAGES := xvfb xterm xdotool imagemagick python3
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

# The hosts and targets beyond this machine's terminal each have a file of
# their own in mk/; each adds its leg of make test to TEST_LEGS, and the
# target that installs the leg's host packages to TEST_DEPS.
TEST_LEGS :=
TEST_DEPS :=
# What make test records of the host's packages before its legs, to show
# that they leave the host's packages as they were.
HOST_RECORD := build/host-packages

.PHONY: run check test bench build clean deps-run deps-check deps-test fuzz install deb deps-fuzz deps-deb deps-package-checks

run: deps-run build
	@build/run/dipcalc

build: deps-run
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS)

# The everyday loop: the release build, its unit and end-to-end tests (not
# the real-xterm test, so not its X server either).
check: deps-check
	@cmake --preset main >/dev/null
	cmake --build --preset main -j $(JOBS)
	ctest --preset check -j $(TEST_JOBS)

# The release build of the tests also builds the benchmarks (without running
# them), so that `make bench` cannot stop building unseen.
test: deps-test deps-package-checks
	tests/packaging/check-host-unchanged record $(HOST_RECORD)
	cmake --preset main
	cmake --build --preset main -j $(JOBS)
	ctest --preset main -j $(TEST_JOBS)
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)
	$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(FUZZ_SMOKE_SECONDS)
	$(MAKE) --no-print-directory deb
	tests/packaging/check-package build/deb
	tests/packaging/check-reproducible
	tests/packaging/check-plain-build
	@for leg in $(TEST_LEGS); do $(MAKE) --no-print-directory $$leg || exit 1; done
	tests/packaging/check-host-unchanged compare $(HOST_RECORD)

bench: deps-test
	cmake --preset bench
	cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done
	$(MAKE) --no-print-directory web-bench

# libFuzzer targets, built by clang in a build of their own, run from the
# committed seeds; what they find stays in build/fuzz/fuzz-runs.
fuzz: deps-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	fuzz/run-fuzzers build/fuzz $(FUZZ_SECONDS)

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/run --prefix "$(PREFIX)"

# The package is reproducible: its files and archive carry the last commit's
# time, the build's folders are mapped out of the binary, and the modes of
# the archive's members do not follow the packager's umask.
SOURCE_DATE_EPOCH ?= $(shell git log -1 --format=%ct 2>/dev/null)
deb: deps-deb
	cmake --preset deb
	cmake --build --preset deb -j $(JOBS)
	umask 022 && $(if $(SOURCE_DATE_EPOCH),SOURCE_DATE_EPOCH=$(SOURCE_DATE_EPOCH)) cpack --preset deb

clean:
	rm -rf build

deps-run:
	@tools/ensure-packages $(RUN_PACKAGES)

deps-check:
	@tools/ensure-packages $(TEST_PACKAGES)

deps-test: deps-check
	@tools/ensure-packages --no-install-recommends $(REAL_XTERM_PACKAGES)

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
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS) --target dipcalc soak_sessions
	ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
	  build/asan/tests/soak_sessions --sessions $(SOAK_SESSIONS) --seed $(SOAK_SEED) --jobs $(SOAK_JOBS)

# The engine first: the web and Windows targets name its files.
include mk/nec2c.mk mk/web.mk mk/cross.mk mk/debian.mk mk/windows.mk

# Every host package of make test is installed before the record of the
# host's packages, so that the record compares only what the legs changed.
test: deps-fuzz deps-deb $(TEST_DEPS)
