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
	@cmake --preset selfcheck-host >/dev/null
	@cmake --build --preset selfcheck-host -j $(JOBS) >/dev/null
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

TEST_LEGS += cross-aarch64-leg
