# Convenience targets over the CMake presets.
JOBS ?= $(shell nproc)

.PHONY: build run test asan soak format clean

build:
	cmake --preset release >/dev/null
	cmake --build --preset release -j $(JOBS)

run: build
	./build/release/vkcappgen

test: build
	ctest --preset release -j $(JOBS)

asan:
	cmake --preset asan >/dev/null
	cmake --build --preset asan -j $(JOBS)
	ctest --preset asan -j $(JOBS)

# The long soak of every screen: ten seeds of 100,000 steps, or SOAK_ARGS="--minutes 30".
SOAK_ARGS ?= --seeds 10 --events 100000
soak: build
	./build/release/tests/vkc_soak $(SOAK_ARGS)

format:
	find src tests tools bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
