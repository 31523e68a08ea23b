# The two everyday commands: `make run` builds and starts Pomaret, `make test` builds and tests it.
BUILD ?= build
JOBS ?= 2
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
RUN_DIR ?= run

.PHONY: all deps configure build test run bench clean

all: build

deps:
	@sh scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# Prepares a data directory with the shipped sample and its index set, then opens the window there.
run: build
	@mkdir -p $(RUN_DIR)
	@[ -f $(RUN_DIR)/ken_all.csv ] || cp sample/ken_all.csv sample/jigyosyo.csv $(RUN_DIR)/
	@[ -f $(RUN_DIR)/ban_sak.uda ] || $(BUILD)/pomaret-cli build --dir $(RUN_DIR) 2>/dev/null
	@cd $(RUN_DIR) && ../$(BUILD)/pomaret

bench: build
	@sh bench/run-benchmarks.sh $(BUILD)

clean:
	rm -rf $(BUILD) $(RUN_DIR)
