# The Windows console program (x86-64), built on Debian with mingw-w64 (the
# windows and windows-test presets):
# build/windows/dipcalc.exe and build/windows/dipcalc-<version>-windows-x86_64.zip
# (the exe, LICENSE, README.txt and the Windows manual as plain text, and
# nec2c.exe, the full-wave check's engine, with its README and licence). The tests run
# under wine64 in a build of their own (build/windows-test), with a wine
# prefix under build/ (the first start in a new prefix takes about 20 s).
WINDOWS_BUILD := build/windows
WINDOWS_TEST_BUILD := build/windows-test
WINDOWS_PACKAGES := cmake make g++-mingw-w64-x86-64 zip nodejs
WINDOWS_TEST_PACKAGES := $(WINDOWS_PACKAGES) googletest tmux python3 g++ unzip
WINDOWS_VERSION = $(shell sed -n 's/^project.dipcalc VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
WINE := tests/windows/wine
export WINEPREFIX ?= $(CURDIR)/build/wine
.PHONY: windows windows-test deps-windows deps-windows-test

windows: deps-windows $(NEC2C_WINDOWS)/nec2c.exe
	cmake --preset windows >/dev/null
	cmake --build --preset windows -j $(JOBS)
	packaging/windows/build-zip $(WINDOWS_BUILD) $(WINDOWS_VERSION) $(NEC2C_WINDOWS)

# The unit tests under wine, the transcripts against the Linux build's
# fixtures, the self-check digests against this machine's, the program
# in its console under wine in tmux, and the full-wave check with nec2c.exe
# against the native engine and program.
windows-test: deps-windows-test deps-nec2c-native $(NEC2C_WINDOWS)/nec2c.exe
	cmake --preset windows-test >/dev/null
	cmake --build --preset windows-test -j $(JOBS)
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS) >/dev/null
	tests/windows/wine-server
	ctest --preset windows-test -j $(JOBS)
	NEC2C_EXE=$(NEC2C_WINDOWS)/nec2c.exe node --test tests/windows/nec2c_exe_test.mjs
	@cmake --preset selfcheck-host >/dev/null
	@cmake --build --preset selfcheck-host -j $(JOBS) >/dev/null
	tests/windows/compare-selfcheck build/selfcheck/host/selfcheck $(WINDOWS_TEST_BUILD)/tests/selfcheck.exe

deps-windows:
	@tools/ensure-packages $(WINDOWS_PACKAGES)

# wine64 alone, without the recommended fonts, Gecko and Mono.
deps-windows-test: deps-windows
	@tools/ensure-packages $(WINDOWS_TEST_PACKAGES)
	@tools/ensure-packages --no-install-recommends wine64

TEST_LEGS += windows-test
TEST_DEPS += deps-windows-test
