# Thin front for CMake. `make run` and `make test` do all set-up on a fresh Debian 12 machine.
BUILD      := build/main
ASAN_BUILD := build/asan
BENCH_BUILD := build/bench
JOBS       := $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS := -DCMAKE_BUILD_TYPE=RelWithDebInfo

RUN_PACKAGES  := cmake g++ make pkg-config
TEST_PACKAGES := $(RUN_PACKAGES) libgtest-dev libgmock-dev libvterm-dev libmpfr-dev libgmp-dev
BENCH_PACKAGES := $(TEST_PACKAGES)

.PHONY: run test bench build clean deps-run deps-test

run: deps-run build
	@$(BUILD)/dipcalc

build: deps-run
	@cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIPCALC_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) --target dipcalc

test: deps-test
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS) -DDIPCALC_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DDIPCALC_SANITIZE=ON -DDIPCALC_TESTS=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: deps-test
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DDIPCALC_TESTS=OFF -DDIPCALC_BENCH=ON
	cmake --build $(BENCH_BUILD) -j $(JOBS)
	@for b in $(BENCH_BUILD)/bench/bench_*; do echo "== $$b"; "$$b" || exit 1; done

clean:
	rm -rf build

deps-run:
	@tools/ensure-packages $(RUN_PACKAGES)

deps-test:
	@tools/ensure-packages $(TEST_PACKAGES)
