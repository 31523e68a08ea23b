# The two everyday commands: `make run` builds and starts Pomaret, `make test` builds and tests it.
BUILD ?= build
JOBS ?= $(shell nproc)
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
RUN_DIR ?= run

.PHONY: all deps configure build san-build test fuzz run bench package package-check clean

all: build

deps:
	@sh scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# The engine once more, built by clang with AddressSanitizer and UndefinedBehaviorSanitizer and
# with the fuzz targets: `make test` runs its tests, each fuzz target's corpus and a short fuzzing
# run; `make fuzz` fuzzes each target for FUZZ_SECONDS.
SAN_BUILD ?= build-asan
FUZZ_SECONDS ?= 180

san-build: deps
	@cmake -S . -B $(SAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
	  -DPOMARET_BUILD_GUI=OFF -DPOMARET_BUILD_BENCH=OFF -DPOMARET_BUILD_FUZZ=ON \
	  -DPOMARET_SANITIZE=address,undefined $(CMAKE_FLAGS) >/dev/null
	@cmake --build $(SAN_BUILD) -j $(JOBS)

test: build san-build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)
	@ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory package-check

fuzz: san-build
	@sh fuzz/run-fuzzers.sh $(SAN_BUILD) $(FUZZ_SECONDS)

# Prepares a data directory with its index set, built from the carried archives, then opens the
# window there.
run: build
	@mkdir -p $(RUN_DIR)
	@[ -f $(RUN_DIR)/ban_sak.uda ] || $(BUILD)/pomaret-cli build --dir $(RUN_DIR) 2>/dev/null
	@cd $(RUN_DIR) && ../$(BUILD)/pomaret

bench: build
	@sh bench/run-benchmarks.sh $(BUILD)

# A Debian package of the programs, the menu entry, the icon, the help, the manual pages, the
# carried data and the software-centre entry; package-check holds it to lintian and AppStream.
package: build
	@cd $(BUILD) && cpack -G DEB >/dev/null && ls -1 $(CURDIR)/$(BUILD)/pomaret_*.deb

package-check: package
	@sh scripts/check-package.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(RUN_DIR)
