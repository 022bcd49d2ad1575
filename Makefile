# The two commands of the README: `make demo` and `make test`. Both install what they need.
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

# Debian packages the build and the tests need: compiler, CMake, GoogleTest, libfaketime for the
# frozen clock of the end-to-end tests, tmux for the real-terminal screen tests, crashmail as an
# independent reader of *.MSG areas, strace to make system calls fail or kill a run at one,
# clang's fuzzing runtime for the fuzz targets; Python's csv module, xmllint and rsvg-convert as
# independent readers of the CSV and SVG exports; for the package checks groff and man-db (the
# manual page), dpkg-dev and file (the package's dependencies), lintian, and systemd
# (systemd-analyze for the example units).
PACKAGES := g++ cmake make libgtest-dev libgmock-dev faketime tmux crashmail strace clang libclang-rt-14-dev locales \
  python3 libxml2-utils librsvg2-bin groff-base man-db dpkg-dev file lintian systemd
# What building the program alone needs: `make demo` installs no more than these.
BUILD_PACKAGES := g++ cmake make
# Installs the packages named in $(1) with apt-get, unless every one is installed already.
define install_packages
	@if [ "$$(dpkg-query -W -f='$${Status}\n' $(1) 2>/dev/null | grep -c 'install ok installed')" != "$(words $(1))" ]; then \
	  echo "Installing: $(1)"; \
	  if [ "$$(id -u)" != 0 ]; then echo "need root (apt-get) to install $(1)" >&2; exit 1; fi; \
	  DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $(1) >/dev/null; \
	fi
endef

.PHONY: all deps build-deps layers build build-tests build-asan build-fuzz test demo install deb bench fuzz \
  fuzz-smoke clean

all: build

deps:
	$(call install_packages,$(PACKAGES))
	@# The screen tests run in a UTF-8 locale.
	@locale -a 2>/dev/null | grep -qi '^C.utf-\?8$$' || { echo "no C.UTF-8 locale" >&2; exit 1; }

build-deps:
	$(call install_packages,$(BUILD_PACKAGES))

# The program alone (build/zalvaris and its gzipped manual page), with link-time optimisation:
# the per-line path crosses several folders (reader, costing, screen), and inlining across them
# is worth about a tenth of a year report. Needs no GoogleTest.
build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target program

# Everything of build/: the program, the unit and end-to-end tests and the benchmarks.
build-tests:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON -DZALVARIS_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS)

# The program to $(PREFIX)/bin, its manual page to share/man/man1, the README and examples/ to
# share/doc/zalvaris; DESTDIR puts the whole tree below a staging directory.
PREFIX ?= /usr/local
install: build
	DESTDIR='$(DESTDIR)' cmake --install build --prefix '$(PREFIX)'

# The same files under /usr as a Debian package: build/zalvaris_<version>_<arch>.deb.
deb: build
	cd build && cpack -G DEB

build-asan:
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DZALVARIS_SANITIZE=ON -DZALVARIS_TESTS=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-asan -j $(JOBS)

# The folders under src/ form layers: each may include only the folders below it.
layers:
	tools/check_layers.sh

# Every test once in the normal build and once more under AddressSanitizer and UBSan, every fuzz
# target for a short while so that none of them decays, then the manual page, `make install` and
# `make deb` as a sysop would meet them.
test: deps layers build-tests build-asan fuzz-smoke
	cd build && ctest --output-on-failure -j $(JOBS)
	cd build-asan && ctest --output-on-failure -j $(JOBS)
	tests/packaging/manpage_test.sh
	tests/packaging/install_test.sh
	tests/packaging/deb_test.sh

# Runs a month report for March 1996 on a scratch copy of examples/, then shows the report file
# (UTF-8, as the example configuration asks) and says where its CSV and its chart are. It installs
# and builds only what the program needs, without link-time optimisation: about a minute on a
# fresh machine of two cores.
demo: build-deps
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF $(CMAKE_FLAGS) >/dev/null
	cmake --build build -j $(JOBS) --target zalvaris
	rm -rf demo-run && cp -r examples demo-run && mkdir -p demo-run/reports
	@cd demo-run && ../build/zalvaris MONATSREPORT 03 96; status=$$?; echo; \
	  echo "zalvaris exit code $$status"; test $$status -eq 0
	@echo
	@echo "demo-run/reports/Maerz.096:"
	@cat demo-run/reports/Maerz.096
	@echo "The month's calls for a spreadsheet: demo-run/reports/Maerz.096.csv"
	@echo "The month's costs as a chart:        demo-run/reports/Maerz.096.svg"

# Instructions counted by callgrind (valgrind: installed here, as only the benchmark needs it) of
# the start-up, per line and per counted call; then wall-time ratios against `wc -l` and peak
# memory of a day, a year and an all-nodes report over 10^5, 10^6 and 10^7 generated lines. The data
# (about 0.9 GB) stays in build/bench-data for reuse. Then the bytes the status screen sends to a
# terminal, and the unit count on a million calls of absurd length.
bench: build
	$(call install_packages,valgrind)
	cmake --build build -j $(JOBS) --target zal_bench zal_pty_bench zal_unit_count_bench
	build/bench/zal_bench build/zalvaris build/bench-data
	@for lines in 100000 1000000 10000000; do echo "$$lines lines:"; \
	  build/bench/zal_pty_bench build/zalvaris build/bench-data/$$lines $$lines; done
	build/bench/zal_unit_count_bench build/bench-data

# The libFuzzer targets (tests/fuzz) are built with clang in a build directory of their own.
FUZZ_TARGETS := timefile_line unit_count config command_line squish msg_files
FUZZ_SECONDS ?= 600
SOAK_LINES ?= 10000000

build-fuzz: deps
	CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZALVARIS_FUZZ=ON $(CMAKE_FLAGS) >/dev/null
	cmake --build build-fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))

# Each fuzz target for FUZZ_SECONDS (two at a time), after its kept regression inputs; then the
# soak at SOAK_LINES time-file lines.
fuzz: build-fuzz build-tests
	tests/fuzz/run_fuzz.sh $(FUZZ_SECONDS) $(FUZZ_TARGETS)
	SOAK_LINES=$(SOAK_LINES) build/e2e_soak_test

fuzz-smoke: build-fuzz
	tests/fuzz/run_fuzz.sh 30 $(FUZZ_TARGETS)

clean:
	rm -rf build build-asan build-fuzz demo-run
