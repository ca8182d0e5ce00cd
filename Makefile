# Convenience targets over the CMake presets.
JOBS ?= $(shell nproc)
# The build's own makes run under this one, and would each say which folder they enter and leave.
MAKEFLAGS += --no-print-directory

.PHONY: build run test asan soak web serve-web format clean install
.PRECIOUS: build/%/configured

# Configuring (which says what it found: SDL2, GoogleTest) happens once per tree and again when the
# presets change; after that a build re-runs it by itself when a CMakeLists.txt changes.
build/%/configured: CMakePresets.json
	cmake --preset $*
	touch $@

# The toolchain is where this machine's emscripten says it is (EMSCRIPTEN_ROOT, if given, wins).
build/web-build/configured: CMakePresets.json
	EMSCRIPTEN_ROOT="$${EMSCRIPTEN_ROOT:-$$(em-config EMSCRIPTEN_ROOT)}" NODE_PATH=/usr/share/nodejs \
	  cmake --preset web
	touch $@

# The whole tree: the program, the tests and the benchmarks.
build: build/release/configured
	cmake --build --preset release -j $(JOBS)

# Only the program and what it is made of; Alt-N and Alt-R show the news and rules in assets/text.
run: build/release/configured
	cmake --build --preset release -j $(JOBS) --target vkcappgen
	./build/release/vkcappgen --text-dir assets/text

test: build
	ctest --preset release -j $(JOBS)

asan: build/asan/configured
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The long soak of every screen: ten seeds of 100,000 steps, or SOAK_ARGS="--minutes 30".
SOAK_ARGS ?= --seeds 10 --events 100000
soak: build/release/configured
	cmake --build --preset release -j $(JOBS) --target vkc_soak
	./build/release/tests/vkc_soak $(SOAK_ARGS)

# The program in a web page (needs Debian's emscripten): build/web holds every file the page
# needs, ready for any static web host; serve-web serves it here for trying it. Debian's emcc
# needs Debian's node modules, whichever node comes first on PATH.
WEB_PORT ?= 8080
web: export NODE_PATH := /usr/share/nodejs
web: build/web-build/configured
	cmake --build --preset web -j $(JOBS)

serve-web: web
	@echo "The program in a web page: http://localhost:$(WEB_PORT)/"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory build/web

# The program, its window module, the news and rules it comes with and its manual page, under
# PREFIX (DESTDIR=... in front of it for a staging folder, as packagers use it).
PREFIX ?= /usr/local
install: build/release/configured
	cmake --build --preset release -j $(JOBS) --target vkcappgen
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

format:
	find src tests tools bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
