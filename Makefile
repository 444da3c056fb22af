# The front door: `make play` to play, `make test` to build and run every test.
.PHONY: play test build-release build-test deps clean fuzz build-bench bench check-numbers soak lint layers char-width \
        install uninstall deb web web-build web-serve web-test simulate-slurm

JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
PREFIX ?= /usr/local

deps:
	@bash scripts/install-deps.sh

# Quiet unless it fails: then all of the build's output is shown.
build-release: deps
	@bash scripts/quietly.sh cmake --preset release
	@bash scripts/quietly.sh cmake --build --preset release -j $(JOBS)

play: build-release
	@./build/release/app/zkp $(ARGS)

# The release build installed under PREFIX, with DESTDIR in front for staging.
install: build-release
	@DESTDIR="$(DESTDIR)" bash scripts/quietly.sh cmake --install build/release --prefix "$(PREFIX)"
	@echo "Installed $(DESTDIR)$(PREFIX)/bin/zkp, its manual page, completion and desktop entry (make uninstall removes them)"

uninstall: build-release
	@bash packaging/uninstall.sh build/release "$(PREFIX)" "$(DESTDIR)"

# The Debian package, build/zkp_VERSION_ARCH.deb, and its source package:
# dpkg-buildpackage on a copy of the tree (debian/).
deb:
	@JOBS=$(JOBS) bash packaging/make-deb.sh

build-test: deps
	@bash scripts/quietly.sh cmake --preset test
	@bash scripts/quietly.sh cmake --build --preset test -j $(JOBS)

# One progress line, then one summary line; a failing case's output and the
# path of the full log. ARGS go to ctest: make test ARGS="-L unit -R Journal".
test: build-test
	@python3 scripts/run-tests.py -j $(JOBS) $(ARGS)

# Hardening and measurement: each installs what it needs on first use.

# Every libFuzzer target for FUZZ_SECONDS seconds (clang, ASan, UBSan).
fuzz:
	@bash scripts/install-deps.sh fuzz
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS)
	@bash fuzz/run.sh build/fuzz $(FUZZ_SECONDS)

build-bench:
	@bash scripts/install-deps.sh bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)

# Benchmarks of the console's steps and a scripted year, then the binary as a whole process.
bench: build-bench
	@./build/bench/bench/zkp_bench
	@bash bench/process.sh build/bench/app/zkp build/bench/bench/process_bench
	@bash bench/almanac.sh build/bench

# The text of all 2^32 single-precision values against their exact expansion.
check-numbers: build-bench
	@./build/bench/tools/check_numbers

# 100,000 shows in one run of the binary, with its memory watched.
soak: build-bench
	@./build/bench/soak/soak

# Every #include of the tree held to the libraries' layering.
layers: deps
	@python3 tools/check_layers.py

# The table of characters (one-cell, word), written again from Debian's Unicode data.
char-width: build-bench
	@./build/bench/tools/char_width_table /usr/share/unicode > console/char_width_table.h

# The layering, clang-format (check mode), clang-tidy and cppcheck over every source.
lint:
	@bash scripts/install-deps.sh fuzz bench lint
	@cmake --preset lint >/dev/null
	@bash tools/lint.sh build/lint

# zkp simulate on a Slurm cluster: SHARDS tasks of a job array (CPUS threads
# each), merged into OUT (and the web page HTML and the CSV, if named); ARGS
# are the run's own options. From a machine that submits jobs, in a folder
# that every node sees (doc/simulate.md).
SHARDS ?= 8
CPUS ?= 1
OUT ?= simulate.json
HTML ?=
CSV ?=
simulate-slurm: build-release
	@SLURM_CPUS=$(CPUS) SIMULATE_HTML=$(HTML) SIMULATE_CSV=$(CSV) bash scripts/simulate-slurm.sh build/release/app/zkp \
	  $(SHARDS) $(OUT) $(ARGS)

# The browser edition: the page in build/web (emscripten), served on this
# machine, and tested in headless chromium (and its Node twin in script mode).
WEB_PORT ?= 8000
# What the Node build does not do: fcntl locks (Node has none, so two games
# of one journal cannot see each other).
WEB_E2E_NATIVE_ONLY := JournalTest.ASecondGameOfARunningJournalIsRefused
# Of the almanac's: the locks again (a journal that a live game holds), and
# a FIFO without a reader, which Node cannot open without waiting for one.
WEB_ALMANAC_NATIVE_ONLY := Almanac.AJournalALiveGameHoldsIsToldUpToItsLastWholeLine:Almanac.APageThatIsAFifoWithNoReaderFailsAtOnce

# Each quiet unless it fails: make web says where the page is, make
# web-serve where it is served.
web-build:
	@bash scripts/install-deps.sh web
	@JOBS=$(JOBS) bash web/build.sh

web: web-build
	@echo "Built the page in build/web/ (make web-serve serves it)"

web-serve: web-build
	@python3 scripts/serve-web.py build/web $(WEB_PORT)

web-test: web-build build-test
	@bash scripts/install-deps.sh browser
	@ZKP_E2E_COMMAND="node $(CURDIR)/build/web/zkp-cli.js" ./build/test/tests/e2e_test \
	  --gtest_filter=-$(WEB_E2E_NATIVE_ONLY)
	@ZKP_E2E_COMMAND="node $(CURDIR)/build/web/zkp-cli.js" ./build/test/tests/almanac_e2e_test \
	  --gtest_filter=-$(WEB_ALMANAC_NATIVE_ONLY)
	@node web/test/run.js

clean:
	rm -rf build
