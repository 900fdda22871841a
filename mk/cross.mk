# Cross builds: the program for aarch64, armhf and riscv64 in
# build/cross/<arch>/dipcalc (runnable under qemu-user), the unit and
# differential tests of aarch64 and armhf under qemu, and the numeric
# self-check of every target, node (emscripten) included, against the host's.
# make test runs the aarch64 leg with fewer differential cases.
# The arm test libraries are Debian's arm64 and armhf packages unpacked into
# build/cross/sysroot/ (tools/cross-sysroot), not installed on this machine:
# only host packages are installed here.
CROSS_AARCH64_PACKAGES := $(TEST_PACKAGES) g++-aarch64-linux-gnu qemu-user mmdebstrap
CROSS_PACKAGES := $(CROSS_AARCH64_PACKAGES) g++-arm-linux-gnueabihf g++-riscv64-linux-gnu emscripten
.PHONY: cross cross-aarch64-leg host-check-cases selfcheck selfcheck-node deps-cross deps-cross-aarch64
cross: deps-cross
	JOBS=$(JOBS) tools/cross-check aarch64
	JOBS=$(JOBS) tools/cross-check armhf
	JOBS=$(JOBS) tools/cross-check riscv64
	JOBS=$(JOBS) tools/cross-check node

cross-aarch64-leg: deps-cross-aarch64
	JOBS=$(JOBS) tools/cross-check aarch64 100000 20000

# make test's check that the host's packages are as they were, on fixtures.
host-check-cases:
	tests/packaging/host-unchanged-cases

# The numeric self-check on this machine, and under node.
selfcheck: deps-run
	@cmake --preset selfcheck-host >/dev/null
	@cmake --build --preset selfcheck-host -j $(JOBS) >/dev/null
	build/selfcheck/host/selfcheck

selfcheck-node: deps-run
	@tools/ensure-packages emscripten
	JOBS=$(JOBS) tools/cross-check node

deps-cross:
	@tools/ensure-packages $(CROSS_PACKAGES)

deps-cross-aarch64:
	@tools/ensure-packages $(CROSS_AARCH64_PACKAGES)

TEST_LEGS += host-check-cases cross-aarch64-leg
TEST_DEPS += deps-cross-aarch64
