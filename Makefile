# The user's commands. Everything else lives in CMakeLists.txt.
BUILD       ?= build
ASAN_BUILD  ?= build-asan
FUZZ_BUILD  ?= build-fuzz
JOBS        ?= $(shell nproc)
FUZZ_SECONDS ?= 60
CMAKE_FLAGS ?=

.PHONY: all deps configure build test check-asan fuzz bench run package clean check-format check-layering

all: build

deps:
	@bash scripts/setup-deps.sh

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)

configure: $(BUILD)/build.ninja

build: deps configure
	cmake --build $(BUILD) -j $(JOBS)

# Builds as `make test` does, then starts the program.
run: build
	$(BUILD)/src/lindwell

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

check-asan: deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DLINDWELL_SANITIZE=ON -DLINDWELL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --output-on-failure -j $(JOBS)

fuzz: deps
	cmake -S . -B $(FUZZ_BUILD) -G Ninja -DLINDWELL_FUZZ=ON -DLINDWELL_TESTS=OFF -DLINDWELL_BENCH=OFF \
	  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_design_file fuzz_picture fuzz_oxs
	bash fuzz/run-fuzz.sh $(FUZZ_BUILD)/fuzz/fuzz_design_file $(FUZZ_SECONDS)
	bash fuzz/run-fuzz.sh $(FUZZ_BUILD)/fuzz/fuzz_picture $(FUZZ_SECONDS) picture
	bash fuzz/run-fuzz.sh $(FUZZ_BUILD)/fuzz/fuzz_oxs $(FUZZ_SECONDS) oxs

bench: deps
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	@for b in $(BUILD)/bench/*_bench; do echo "== $$b"; "$$b" || exit 1; done

# The Debian package lindwell_VERSION_ARCH.deb in $(BUILD) (CPack).
package: build
	cd $(BUILD) && cpack -G DEB

# Fails on any C++ file under src, tests, bench and fuzz that clang-format
# would change; rewrites nothing.
check-format:
	bash scripts/check-format.sh

# Every #include "..." in src against the library table of src/README.md.
check-layering:
	python3 scripts/check-layering.py

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)
