# Thin wrapper over the CMake presets; see README.md.
.PHONY: all deps build test sanitize-test bench gallery format clean

all: build

deps:
	bash scripts/install-deps

build:
	cmake --preset default
	cmake --build --preset default

test: deps build
	ctest --preset default

sanitize-test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: build
	bash scripts/bench

gallery: deps build
	bash scripts/gallery

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build build-sanitize build-fuzz
