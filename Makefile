# Conventional entry points; everything is set up by scripts/setup on a fresh
# Debian 12 machine.
#   make          build the engine, programs and tests (optimised, with debug info)
#   make test     set up, build and run every test
#   make run      set up, build and start the shell on an in-memory database
#   make asan     build with AddressSanitizer and UBSan and run every test
#   make tsan     build with ThreadSanitizer and run every test
#   make format   clang-format the tree

BUILD_DIR ?= build/release
ASAN_DIR ?= build/asan
TSAN_DIR ?= build/tsan
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
CTEST_FLAGS ?=

.PHONY: all build test run asan tsan format setup clean

all: build

setup:
	@scripts/setup

$(BUILD_DIR)/build.ninja:
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: setup
	@$(MAKE) --no-print-directory build
	ctest --test-dir $(BUILD_DIR) -j $(JOBS) --output-on-failure $(CTEST_FLAGS)

run: setup
	@$(MAKE) --no-print-directory build
	@$(BUILD_DIR)/shell/vellum

$(ASAN_DIR)/build.ninja:
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUM_SANITIZE=ON -DVELLUM_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)

asan: setup $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	ctest --test-dir $(ASAN_DIR) -j $(JOBS) --output-on-failure $(CTEST_FLAGS)

$(TSAN_DIR)/build.ninja:
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVELLUM_TSAN=ON -DVELLUM_BUILD_BENCHMARKS=OFF $(CMAKE_FLAGS)

tsan: setup $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS)
	ctest --test-dir $(TSAN_DIR) -j $(JOBS) --output-on-failure $(CTEST_FLAGS)

format:
	find src test shell extension plugins third_party benchmark \
		\( -name '*.cpp' -o -name '*.hpp' -o -name '*.c' -o -name '*.h' \) 2>/dev/null \
		| grep -v '/generated/' | xargs -r clang-format -i

clean:
	rm -rf build
