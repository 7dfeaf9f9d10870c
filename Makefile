# Quick start: `make run` and `make test` each install what is missing, build and go.
BUILD    ?= build
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
SUDO     := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
# A compiler cache where the machine has one; nothing needs it.
LAUNCHER := $(if $(shell command -v ccache 2>/dev/null),-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev \
            libcurl4-openssl-dev nlohmann-json3-dev libpng-dev libwebp-dev libgif-dev libgtest-dev libgmock-dev libbenchmark-dev libmd4c-dev \
            xvfb xauth xdotool xclip imagemagick locales fonts-dejavu-core python3 \
            help2man desktop-file-utils shared-mime-info appstream man-db dpkg-dev file mount \
            emscripten nodejs chromium clang-format

.PHONY: all deps configure build run test test-sanitize clean fuzz fuzz-numbers bench format package web web-serve web-dist web-share web-audit

all: build

# Installs only those of the Debian packages named that are not there yet.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  echo "Installing:" $$missing; \
	  $(SUDO) apt-get -o DPkg::Lock::Timeout=600 update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq $$missing; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))
	@command -v npm > /dev/null || { DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get -o DPkg::Lock::Timeout=600 install -y -qq npm; }
	@# The npm packages of the page and of the sample-picture generator (whose tests `make test`
	@# runs), exactly as each package-lock.json pins them.
	@for dir in web tools; do \
	  if [ ! -f $$dir/node_modules/.package-lock.json ] || [ $$dir/package-lock.json -nt $$dir/node_modules/.package-lock.json ]; then \
	    (cd $$dir && npm ci --no-audit --no-fund --loglevel=error) || exit 1; \
	  fi; \
	done

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release $(LAUNCHER) > /dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
	  exec $(BUILD)/bin/terrella; \
	else \
	  echo "No display: rendering the default view headless instead."; \
	  $(BUILD)/bin/terrella-render -o $(BUILD)/default-view.png && \
	  echo "Wrote $(abspath $(BUILD))/default-view.png"; \
	fi

# CTEST_ARGS go to ctest as they stand: CI asks for a JUnit report and fails on any test that
# did not run (.ci/every_test_ran.py).
test: build web
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

# The Debian package, terrella_<version>_<arch>.deb in $(BUILD)/.
package: build
	cd $(BUILD) && cpack

# Terrella in the browser: the core as WebAssembly (Debian's Emscripten) and the page, in
# $(BUILD)/web. A CMake project of its own (web/), out of the native tree's way. Debian's
# Emscripten finds its JavaScript parser (node-acorn) through NODE_PATH.
WEB_WASM_BUILD := $(BUILD)/web-wasm
web: deps
	@[ -f $(WEB_WASM_BUILD)/CMakeCache.txt ] || \
	  emcmake cmake -S web -B $(WEB_WASM_BUILD) -DCMAKE_BUILD_TYPE=Release -DTERRELLA_WEB_OUT=$(abspath $(BUILD))/web > /dev/null
	NODE_PATH=/usr/share/nodejs cmake --build $(WEB_WASM_BUILD) -j $(JOBS)

# Serves $(BUILD)/web on 127.0.0.1 and prints the address (WEB_PORT, default 8016).
WEB_PORT ?= 8016
web-serve: web
	node web/serve.mjs $(BUILD)/web $(WEB_PORT)

# The page as a static host needs it, in $(BUILD)/web-dist: what the page reaches, hashed
# names, the service worker that keeps it offline, gzip and brotli copies.
WEB_DIST := $(BUILD)/web-dist
web-dist: web
	node web/site/dist.mjs $(BUILD)/web $(WEB_DIST)

# A classroom on one network: serves $(BUILD)/web-dist from this machine to every network
# it is on and prints the addresses to hand out.
web-share: web-dist
	node web/serve.mjs $(WEB_DIST) $(WEB_PORT) 0.0.0.0

# Lighthouse on the published page, mobile and desktop, with Debian's Chromium; its npm
# packages are its own (bench/web-audit/), kept out of the page's. Figures in bench/README.md.
web-audit: web-dist
	@if [ ! -f bench/web-audit/node_modules/.package-lock.json ] || [ bench/web-audit/package-lock.json -nt bench/web-audit/node_modules/.package-lock.json ]; then \
	  cd bench/web-audit && npm ci --no-audit --no-fund --loglevel=error; \
	fi
	node bench/web-audit/audit.mjs $(WEB_DIST)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer. Leak reports
# are off: Qt and fontconfig keep caches for the life of the process. The web tests run in
# `make test` only: the WebAssembly build has no sanitizers to offer.
SANITIZE_BUILD ?= build-sanitize
test-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRELLA_SANITIZE=ON $(LAUNCHER) > /dev/null
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) -E '^web_' $(CTEST_ARGS)

# The picture loader, the scene reader, then the lesson reader, under libFuzzer (clang, with the sanitizers), each
# for FUZZ_SECONDS. New inputs go to fuzz/corpus-work/ (fuzz/scene-corpus-work/, fuzz/lesson-corpus-work/), failing ones
# to fuzz/findings/: move those into fuzz/regressions/ (fuzz/scene_corpus/, fuzz/lesson_corpus/), where every test
# run replays them.
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_PACKAGES := clang libclang-rt-14-dev
define fuzz_configure
	CXX=clang++ cmake -S . -B $(FUZZ_BUILD) \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRELLA_FUZZ=ON -DTERRELLA_SANITIZE=ON > /dev/null
endef
fuzz: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	$(fuzz_configure)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target picture_loader_fuzz
	mkdir -p fuzz/corpus-work fuzz/findings
	QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.gui.imageio=false" ASAN_OPTIONS=detect_leaks=0 \
	  $(FUZZ_BUILD)/bin/picture_loader_fuzz \
	  -max_total_time=$(FUZZ_SECONDS) -max_len=65536 -rss_limit_mb=4096 -timeout=20 \
	  -artifact_prefix=fuzz/findings/ fuzz/corpus-work fuzz/corpus
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target scene_reader_fuzz
	mkdir -p fuzz/scene-corpus-work
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/bin/scene_reader_fuzz \
	  -max_total_time=$(FUZZ_SECONDS) -max_len=4096 -timeout=5 \
	  -artifact_prefix=fuzz/findings/ fuzz/scene-corpus-work fuzz/scene_corpus
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target lesson_reader_fuzz
	mkdir -p fuzz/lesson-corpus-work
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/bin/lesson_reader_fuzz \
	  -max_total_time=$(FUZZ_SECONDS) -max_len=8192 -timeout=5 \
	  -artifact_prefix=fuzz/findings/ fuzz/lesson-corpus-work fuzz/lesson_corpus

# Lays out every C++ source of the repository as .clang-format says (clang-format 14), and
# every JavaScript one as .prettierrc.json says (Prettier, pinned in web/package.json). The
# test `format` checks both.
format: deps
	git ls-files -z '*.cpp' '*.h' | xargs -0 clang-format -i
	git ls-files -z '*.js' '*.mjs' | xargs -0 web/node_modules/.bin/prettier --write --log-level warn

# The panel's text-to-number rule and terrella-render's option parser under libFuzzer, each
# input checked against an independent statement of the rule (fuzz/number_rules_check.cpp).
# Failing inputs go to fuzz/findings/: move them into fuzz/number_regressions/.
fuzz-numbers: deps
	$(call install_missing,$(FUZZ_PACKAGES))
	$(fuzz_configure)
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target number_rules_fuzz
	mkdir -p fuzz/number-corpus-work fuzz/findings
	ASAN_OPTIONS=detect_leaks=0 $(FUZZ_BUILD)/bin/number_rules_fuzz \
	  -max_total_time=$(FUZZ_SECONDS) -max_len=256 -timeout=5 \
	  -artifact_prefix=fuzz/findings/ fuzz/number-corpus-work fuzz/number_corpus

# Benchmarks of the render pass (medians of five runs), then whole processes against xplanet.
bench: configure
	cmake --build $(BUILD) -j $(JOBS) --target terrella_bench terrella_bench_texture terrella-render sample_pictures
	$(BUILD)/bin/terrella_bench --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
	BUILD=$(BUILD) bench/compare-xplanet.sh

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD) $(FUZZ_BUILD)
