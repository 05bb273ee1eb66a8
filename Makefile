# The README's two commands: `make run` (the editor on a scratch copy of the sample game) and
# `make test` (build, then every test). The rest are for developers.

BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
CMAKE_FLAGS ?=
RUN_GAME := $(BUILD)/run-game

.PHONY: all build run test unit sanitize bench fuzz clean

all: build

build:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS)

run:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j$(JOBS) --target kistwart
	rm -rf $(RUN_GAME)
	cp -R examples $(RUN_GAME)
	@echo "Running on a scratch copy of the sample game in $(RUN_GAME)"
	cd $(RUN_GAME) && ../kistwart 1

test: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS)

unit: build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j$(JOBS) -LE e2e

sanitize:
	$(MAKE) unit BUILD=build-sanitize CMAKE_FLAGS="-DCMAKE_BUILD_TYPE=Debug -DKISTWART_SANITIZE=ON"

bench:
	cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKISTWART_BENCH=ON -DKISTWART_TESTS=OFF
	cmake --build build-bench -j$(JOBS)
	build-bench/bench/kistwart_bench

fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DKISTWART_FUZZ=ON -DKISTWART_TESTS=OFF
	cmake --build build-fuzz -j$(JOBS)

clean:
	rm -rf build build-sanitize build-bench build-fuzz
