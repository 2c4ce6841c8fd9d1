# Thin wrapper over the CMake presets; see README.md.
.PHONY: all deps build test sanitize-test fuzz bench gallery format clean package package-test

all: build

# Extra cache settings for both configurations, e.g. CMAKE_FLAGS=-DTAVLIN_WERROR=ON (what CI
# passes: every warning is an error there).
CMAKE_FLAGS ?=
# Tests run in parallel, one at a time per core (JOBS=1 runs them one after another).
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

deps:
	bash scripts/install-deps

build:
	cmake --preset default $(CMAKE_FLAGS)
	cmake --build --preset default

test: deps build
	ctest --preset default -j$(JOBS)

# Every test under AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer; programs
# the tests start inherit the same settings. Full stacks on allocation let the leak
# suppressions (libraries' own process-lifetime caches) match what they name.
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:fast_unwind_on_malloc=0 \
	LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

sanitize-test: deps
	cmake --preset sanitize $(CMAKE_FLAGS)
	cmake --build --preset sanitize
	$(SANITIZER_ENV) ctest --preset sanitize -j$(JOBS)

# The Debian package, build/package/tavlin-companions_VERSION_ARCH.deb (CPack).
package: deps build
	cmake --build --preset default --target package

# The package built, checked by lintian, installed, run, removed and purged (needs root).
package-test: deps build
	bash packaging/tests/package_round_trip.sh

# Every fuzz target for 10 minutes (scripts/fuzz --help).
fuzz: deps
	bash scripts/fuzz

bench: build
	bash scripts/bench

gallery: deps build
	bash scripts/gallery

# Every C++ file formatted, braces inserted (scripts/format: clang-format 15, then 14).
format:
	bash scripts/format

clean:
	rm -rf build build-sanitize build-fuzz
