# The front door: `make play` to play, `make test` to build and run every test.
.PHONY: play test build-release build-test deps clean

JOBS ?= $(shell nproc)

deps:
	@bash scripts/install-deps.sh

build-release: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build-release
	@./build/release/app/zkp $(ARGS)

build-test: deps
	@cmake --preset test >/dev/null
	@cmake --build --preset test -j $(JOBS)

test: build-test
	@ctest --preset test -j $(JOBS)

clean:
	rm -rf build
