# The two commands of the README: `make run` and `make test`.
# Everything else is a step of those two, usable on its own.

BUILD      ?= build
ASAN_BUILD ?= build-asan
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/example.cmd

.PHONY: all deps configure build run install test test-main test-asan bench format format-check clean

all: build

deps:
	bash scripts/install-deps

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	./$(BUILD)/vexil $(EXAMPLE)

# Installs the programs, the desktop entry, the icon and the manual page under PREFIX.
PREFIX ?= /usr/local
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# The core again under AddressSanitizer and UBSan: no GUI, core tests only.
$(ASAN_BUILD)/build.ninja:
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVEXIL_SANITIZE=ON -DVEXIL_CORE_ONLY=ON

test-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ctest --output-on-failure -j $(JOBS)

test-main: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# Sanitizer run first, so that the last line printed is the summary of the full suite.
test: format-check test-asan test-main

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXIL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	bash bench/run-all build-bench

format:
	git ls-files '*.h' '*.cpp' | xargs -r clang-format -i

format-check: deps
	git ls-files '*.h' '*.cpp' | xargs -r clang-format --dry-run --Werror

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) build-bench
