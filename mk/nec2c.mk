# nec2c, the NEC-2 engine of the full-wave check, for the hosts that cannot
# install Debian's package: built from Debian's source package nec2c 1.3-4
# (fetched into $(NEC2C_DIR) through a private apt configuration, see
# tools/nec2c/fetch-source) with the edits of tools/nec2c/patches, as a
# WebAssembly module for the page's worker and as a static nec2c.exe, each
# with nec2c's README and licence beside it. The POSIX host runs the
# installed nec2c.
NEC2C_DIR := build/nec2c
NEC2C_SOURCE := $(NEC2C_DIR)/nec2c-1.3
NEC2C_WASM := $(NEC2C_DIR)/wasm
NEC2C_WINDOWS := $(NEC2C_DIR)/windows
NEC2C_FETCH_PACKAGES := apt debian-archive-keyring patch bzip2 xz-utils
NEC2C_BUILD_INPUTS := $(NEC2C_SOURCE)/.patched tools/nec2c/build tools/nec2c/config.h
.PHONY: nec2c-engines deps-nec2c-fetch deps-nec2c-native

nec2c-engines: $(NEC2C_WASM)/nec2c.js $(NEC2C_WINDOWS)/nec2c.exe

$(NEC2C_SOURCE)/.patched: tools/nec2c/fetch-source $(wildcard tools/nec2c/patches/*) | deps-nec2c-fetch
	tools/nec2c/fetch-source $(NEC2C_DIR) >/dev/null
	touch $@

$(NEC2C_WASM)/nec2c.js: $(NEC2C_BUILD_INPUTS) | deps-web
	tools/nec2c/build $(NEC2C_SOURCE) wasm $(NEC2C_WASM)

$(NEC2C_WINDOWS)/nec2c.exe: $(NEC2C_BUILD_INPUTS) | deps-windows
	tools/nec2c/build $(NEC2C_SOURCE) windows $(NEC2C_WINDOWS)

deps-nec2c-fetch:
	@tools/ensure-packages $(NEC2C_FETCH_PACKAGES)

# The engine tests compare the page's and the Windows engine with the native one.
deps-nec2c-native:
	@tools/ensure-packages nec2c

TEST_DEPS += deps-nec2c-native
