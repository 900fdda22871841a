# The calculator in a web page: the program in WebAssembly (Debian's
# emscripten, the web preset) behind xterm.js, a static site in $(WEB_SITE).
# `make serve-web` serves it on 127.0.0.1:$(PORT).
WEB_BUILD := build/web-wasm
WEB_SITE  := build/web
WEB_PACKAGES := cmake make emscripten chromium fonts-dejavu-core python3-fonttools python3-brotli
PORT ?= 8080
.PHONY: web serve-web web-test web-bench deps-web
web: deps-web web/node_modules/.package-lock.json $(NEC2C_WASM)/nec2c.js
	cmake --preset web >/dev/null
	cmake --build --preset web -j $(JOBS)
	node web/build-site.mjs $(WEB_BUILD) $(WEB_SITE) $(NEC2C_WASM)

web/node_modules/.package-lock.json: web/package-lock.json web/package.json
	cd web && npm ci --no-audit --no-fund

serve-web: web
	node web/serve.mjs $(WEB_SITE) $(PORT)

# The browser test compares the numeric self-check in the page with the
# host's, and the page's full-wave check with the native dipcalc check.
web-test: web deps-nec2c-native
	@cmake --preset selfcheck-host >/dev/null
	@cmake --build --preset selfcheck-host -j $(JOBS) >/dev/null
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS) >/dev/null
	node --test tests/web/*_test.mjs

web-bench: web
	node bench/web/page_figures.mjs $(WEB_SITE)
	@cmake --preset run >/dev/null
	@cmake --build --preset run -j $(JOBS) >/dev/null
	node bench/web/check_figures.mjs $(WEB_SITE)

# The machine may have its own node and npm (Debian's npm conflicts with them).
deps-web:
	@tools/ensure-packages $(WEB_PACKAGES)
	@command -v node >/dev/null && command -v npm >/dev/null || tools/ensure-packages nodejs npm

TEST_LEGS += web-test
TEST_DEPS += deps-web
