# The two commands of the README: `make run` and `make test`.
# Everything else is a step of those two, usable on its own.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
# Runs of each target in `make fuzz`: the command-file target, then each of the others.
FUZZ_RUNS_COMMAND_FILE ?= 10000000
FUZZ_RUNS_OTHERS       ?= 1000000
JOBS       ?= $(shell nproc)
EXAMPLE    ?= examples/example.cmd

.PHONY: all deps configure build run install test test-main test-asan fuzz-build test-fuzz fuzz bench format format-check clean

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

# The fuzz targets (clang, libFuzzer, ASan and UBSan): core only.
$(FUZZ_BUILD)/build.ninja:
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_COMPILER=clang++ -DVEXIL_FUZZ=ON

fuzz-build: deps $(FUZZ_BUILD)/build.ninja
	cmake --build $(FUZZ_BUILD) -j $(JOBS)

# A short pass of every fuzz target (a few seconds each).
test-fuzz: fuzz-build
	cd $(FUZZ_BUILD) && ctest --output-on-failure -L fuzz

# The long passes, one target after the other, each for a fixed number of runs.
fuzz: fuzz-build
	bash fuzz/run-fuzz $(FUZZ_BUILD) . command_file -runs=$(FUZZ_RUNS_COMMAND_FILE)
	for t in data_reader append_read piece_read value_parsers command_line state_file decompressor; do \
	  bash fuzz/run-fuzz $(FUZZ_BUILD) . $$t -runs=$(FUZZ_RUNS_OTHERS) || exit 1; done

# Sanitizer and fuzz runs first, so that the last line printed is the summary of the full suite.
test: format-check test-asan test-fuzz test-main

bench: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVEXIL_BENCH=ON
	cmake --build build-bench -j $(JOBS)
	bash bench/run-all build-bench
	bash bench/whole-programs build-bench

format:
	git ls-files '*.h' '*.cpp' | xargs -r clang-format -i

# The C++ against .clang-format, and the shell scripts through shellcheck (.shellcheckrc).
SHELL_SCRIPTS = .ci/run scripts fuzz/run-fuzz bench/run-all bench/whole-programs bench/first-picture '*.sh'

format-check: deps
	git ls-files '*.h' '*.cpp' | xargs -r clang-format --dry-run --Werror
	git ls-files $(SHELL_SCRIPTS) | xargs -r shellcheck

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) build-bench
