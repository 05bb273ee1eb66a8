# The README's two commands: `make run` (the editor on a scratch copy of the sample game) and
# `make test` (build, then every test). The rest are for developers.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
RUN_GAME := $(BUILD)/run-game
PREFIX ?= /usr/local
DESTDIR ?=

# CMake and the make it runs start as from the shell: that make takes its jobs from -j$(JOBS)
# alone, so it neither warns that it cannot share this make's jobs nor prints its directories.
CMAKE := MAKEFLAGS= MAKELEVEL= cmake
# Configures the build folder $(1) with the options that follow. A variable of CMAKE_FLAGS that
# this configuration does not read is no warning: CMake would warn of it as it enters a new
# folder's cache (later runs find it there and say nothing).
configure = $(CMAKE) -S . -B $(1)$(if $(wildcard $(1)/CMakeCache.txt),, --no-warn-unused-cli)
SUBMAKE := $(MAKE) --no-print-directory

FUZZERS := input_decoder_fuzz number_reader_fuzz program_fuzz csv_import_fuzz
FUZZ_TIME ?= 60
BENCH_ARGS ?=

.PHONY: all build run test unit install dist dist-test sanitize libcxx bench fuzz fuzz-build clean

all: build

build:
	$(call configure,$(BUILD)) $(CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD) -j$(JOBS)

run:
	$(call configure,$(BUILD)) $(CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD) -j$(JOBS) --target kistwart
	rm -rf $(RUN_GAME)
	cp -R examples $(RUN_GAME)
	@echo "Running on a scratch copy of the sample game in $(RUN_GAME)"
	cd $(RUN_GAME) && ../kistwart 1

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS)

unit: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS) -LE e2e

# The binary, stripped, and its manual page below $(DESTDIR)$(PREFIX): bin/ and share/man/man1/.
# Only the program is built for it, not the tests.
install:
	$(call configure,$(BUILD)) $(CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD) -j$(JOBS) --target kistwart
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# The packages people install, made by CPack in dist/: the tarball and the Debian package from a
# release build of the program alone, the zip from the Windows cross build. dist-test unpacks
# each, runs the program inside, and has lintian check the Debian package.
DIST_BUILD ?= build-dist
# A packaged program is hardened as Debian's own are: checked buffer calls, all symbols bound at start.
DIST_HARDENING := -DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,now
dist:
	$(call configure,$(DIST_BUILD)) -DCMAKE_BUILD_TYPE=Release -DKISTWART_TESTS=OFF $(DIST_HARDENING) $(CMAKE_FLAGS)
	$(CMAKE) --build $(DIST_BUILD) -j$(JOBS) --target kistwart debian_files
	rm -rf dist
	cd $(DIST_BUILD) && cpack
	$(SUBMAKE) windows
	cd $(WINDOWS_BUILD) && cpack
	@echo "Made in dist/:"; ls -l dist

dist-test: dist
	cd tests/dist && $(WINE_ENV) KISTWART_SOURCE=$(abspath .) python3 -m unittest -v test_packages

# Unit tests under the address and undefined-behaviour sanitizers, with the standard library's
# bounds checks on.
sanitize:
	$(SUBMAKE) unit BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DKISTWART_SANITIZE=ON $(CMAKE_FLAGS)"

# Unit tests built with clang and libc++ (as on macOS and the BSDs); GoogleTest is built from its
# source in the same build, since the installed one is built for libstdc++.
GTEST_SOURCE ?= /usr/src/googletest
libcxx:
	$(SUBMAKE) unit BUILD=build-libcxx CMAKE_FLAGS="-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DCMAKE_CXX_FLAGS=-stdlib=libc++ -DKISTWART_GTEST_SOURCE=$(GTEST_SOURCE) $(CMAKE_FLAGS)"

# Figures, not pass/fail; BENCH_ARGS go to the benchmark program (e.g. --benchmark_filter=Click).
bench:
	$(call configure,build-bench) -DCMAKE_BUILD_TYPE=Release -DKISTWART_BENCH=ON -DKISTWART_TESTS=OFF $(CMAKE_FLAGS)
	$(CMAKE) --build build-bench -j$(JOBS)
	build-bench/bench/kistwart_bench $(BENCH_ARGS)

# Builds the fuzzers and runs each for FUZZ_TIME seconds with its dictionary (`make -j4 fuzz`
# runs them side by side); the corpus grows in build-fuzz/corpus/, findings land in build-fuzz/.
fuzz: $(addprefix fuzz-run-,$(FUZZERS))

fuzz-build:
	$(call configure,build-fuzz) -DCMAKE_CXX_COMPILER=clang++ -DKISTWART_FUZZ=ON -DKISTWART_TESTS=OFF \
	  $(CMAKE_FLAGS)
	$(CMAKE) --build build-fuzz -j$(JOBS)

fuzz-run-%: fuzz-build
	@mkdir -p build-fuzz/corpus/$*
	@echo "Fuzzing $* for $(FUZZ_TIME) s (log in build-fuzz/$*.log)"
	@build-fuzz/fuzz/$* -max_total_time=$(FUZZ_TIME) -dict=fuzz/$*.dict -print_final_stats=1 \
	  -artifact_prefix=build-fuzz/$*- build-fuzz/corpus/$* >build-fuzz/$*.log 2>&1 \
	  || { tail -n 60 build-fuzz/$*.log; echo "$*: finding above, input saved in build-fuzz/"; exit 1; }
	@grep -E '^(Done|stat::number_of_executed_units|stat::peak_rss_mb)' build-fuzz/$*.log | sed 's/^/$*: /'

clean:
	rm -rf build build-sanitize build-libcxx build-bench build-fuzz $(DIST_BUILD) $(WINDOWS_BUILD) dist

# The Windows console program, cross-built with mingw-w64 and linked without symbols (its unit
# tests keep theirs); the tests run under wine.
WINDOWS_BUILD ?= build-windows
MINGW_CXX := x86_64-w64-mingw32-g++-posix
WINE_ENV := WINEPREFIX=$(abspath $(WINDOWS_BUILD))/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

.PHONY: windows windows-test

windows:
	@command -v $(MINGW_CXX) >/dev/null || { echo "make windows needs the mingw-w64 cross compiler;" \
	  "on Debian: apt-get install mingw-w64 (and wine for make windows-test)"; exit 1; }
	$(call configure,$(WINDOWS_BUILD)) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DKISTWART_STRIP=ON $(CMAKE_FLAGS)
	$(CMAKE) --build $(WINDOWS_BUILD) -j$(JOBS) --target kistwart
	@echo "Built $(WINDOWS_BUILD)/kistwart.exe"

windows-test: windows
	@command -v wine >/dev/null || { echo "make windows-test needs wine; on Debian: apt-get install wine"; exit 1; }
	$(CMAKE) --build $(WINDOWS_BUILD) -j$(JOBS) --target kistwart_tests
	$(WINE_ENV) wineboot --init >/dev/null 2>&1 || true
	cd $(WINDOWS_BUILD) && $(WINE_ENV) ctest --output-on-failure --no-tests=error
	$(call configure,$(BUILD)) $(CMAKE_FLAGS)
	$(CMAKE) --build $(BUILD) -j$(JOBS) --target layout_dump
	cd tests/e2e && $(WINE_ENV) KISTWART_EXE=$(abspath $(WINDOWS_BUILD))/kistwart.exe \
	  LAYOUT_DUMP_BIN=$(abspath $(BUILD))/tests/layout_dump KISTWART_EXAMPLES=$(abspath examples) \
	  python3 -m unittest -v wine_editor wine_console_window
