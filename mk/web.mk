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

TEST_LEGS += web-test
TEST_DEPS += deps-web
