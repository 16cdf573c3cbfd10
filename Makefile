# The two commands a user needs: `make run` and `make test`.
# Both install what is missing, configure and build first.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
DATA_DIR   := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/quenlo

.PHONY: all deps configure build run test test-plain test-asan bench install uninstall clean

all: build

deps:
	@sh scripts/install-deps

$(BUILD)/build.ninja:
	@$(MAKE) --no-print-directory deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_EXTRA)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@sh scripts/run "$(CURDIR)/$(BUILD)/app/quenlo" "$(DATA_DIR)"

# The suite runs twice: on the normal build, then under AddressSanitizer
# and UndefinedBehaviorSanitizer.
test: test-plain
	@$(MAKE) --no-print-directory test-asan

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: build
	bash bench/run "$(CURDIR)/$(BUILD)"

test-asan:
	@$(MAKE) --no-print-directory test-plain BUILD=build-asan BUILD_TYPE=Debug \
	    CMAKE_EXTRA=-DQUENLO_SANITIZE=ON

# Installs under PREFIX (default /usr/local); uninstall removes exactly
# what the last install put there.
install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	xargs -d '\n' rm -f < $(BUILD)/install_manifest.txt
	rm -f $(BUILD)/install_manifest.txt

clean:
	rm -rf $(BUILD) build-asan
