# The two commands a user needs: `make run` and `make test`.
# Both install what is missing, configure and build first.

BUILD      ?= build
BUILD_TYPE ?= RelWithDebInfo
PREFIX     ?= /usr/local
JOBS       ?= $(shell nproc)
DATA_DIR   := $(if $(XDG_DATA_HOME),$(XDG_DATA_HOME),$(HOME)/.local/share)/quenlo
# CI treats every compiler warning as an error
WERROR     ?= $(if $(CI),ON,OFF)
# The sanitizer build uses clang where it is present, and then also
# carries the fuzzer's coverage and runs the fuzz targets.
CLANG      := $(shell command -v clang++ 2>/dev/null)
ASAN_EXTRA := $(if $(CLANG),-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DQUENLO_FUZZ=ON)

.PHONY: all deps test-deps deb-deps configure build run test test-plain test-asan bench install uninstall deb clean

all: build

deps:
	@sh scripts/install-deps

test-deps:
	@sh scripts/install-deps --tests

deb-deps:
	@sh scripts/install-deps --deb

# The program alone (what run and install need); the tests are
# configured in by the test and bench targets.
configure: deps
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) -DQUENLO_WERROR=$(WERROR) $(CMAKE_EXTRA) >/dev/null

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@sh scripts/run "$(CURDIR)/$(BUILD)/app/quenlo" "$(DATA_DIR)"

# The suite runs twice: on the normal build, then under AddressSanitizer
# and UndefinedBehaviorSanitizer (with the fuzz targets, where clang is).
test: test-plain
	@$(MAKE) --no-print-directory test-asan

test-plain: test-deps
	@$(MAKE) --no-print-directory build CMAKE_EXTRA="-DQUENLO_TESTS=ON $(CMAKE_EXTRA)"
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

test-asan:
	@$(MAKE) --no-print-directory test-plain BUILD=build-asan BUILD_TYPE=Debug \
	    CMAKE_EXTRA="-DQUENLO_SANITIZE=ON $(ASAN_EXTRA)"

bench: test-deps
	@$(MAKE) --no-print-directory build CMAKE_EXTRA="-DQUENLO_TESTS=ON $(CMAKE_EXTRA)"
	bash bench/run "$(CURDIR)/$(BUILD)"

# Installs under PREFIX (default /usr/local); needs only what building
# the program needs. uninstall removes exactly what the last install
# put there, and the folders it made when they are left empty.
install: build
	@sh scripts/install $(BUILD) "$(PREFIX)"

uninstall:
	@test -f $(BUILD)/install_manifest.txt || { echo "nothing installed from $(BUILD)"; exit 1; }
	@sh scripts/uninstall $(BUILD)

# The Debian package, dist/quenlo_VERSION-1_ARCH.deb, built by Debian's
# own tools from a clean copy of the tree (no build folder goes in).
deb: deb-deps
	@sh scripts/deb "$(CURDIR)" "$(CURDIR)/dist" $(JOBS)

clean:
	rm -rf $(BUILD) build-asan build-release dist
