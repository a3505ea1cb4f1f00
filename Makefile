# Front door of the project. `make test` installs what is missing, builds,
# runs every test plain and under the sanitizers, then the Java tests.

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_JOBS  ?= 1
JOBS       ?= $(shell nproc)
JAVA_OUT   := $(BUILD)/java
JUNIT_JAR  := /usr/share/java/junit-platform-console-standalone.jar

# Every Debian package the build, the tests and the hosts need.
PACKAGES := cmake make g++ clang libclang-rt-14-dev pkg-config \
  libpugixml-dev libegl-dev libgles-dev libegl-mesa0 libgl1-mesa-dri \
  libfreetype-dev fonts-liberation libpng-dev openjdk-17-jdk-headless openjdk-17-jdk xvfb xauth \
  libgtest-dev libgmock-dev junit5 libbenchmark-dev

.PHONY: all deps deps-web web play-web test-web build build-asan build-fuzz test test-plain test-asan test-java test-fuzz fuzz soak bench bench-corpus play play-script play-measure catalogue clean

all: build

deps:
	@installed=$$(dpkg-query -W -f='$${Package} $${Status}\n' $(PACKAGES) 2>/dev/null | awk '/ install ok installed$$/ {print $$1}'); \
	missing=""; for p in $(PACKAGES); do echo "$$installed" | grep -qx "$$p" || missing="$$missing $$p"; done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "installing:$$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "missing packages; run: sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi
	@$(MAKE) --no-print-directory deps-web

# --- the browser build -------------------------------------------------------------------------
# Debian's emscripten compiles the core to WebAssembly; the libraries it links
# (zlib, libpng, FreeType, pugixml) are built for it from Debian's source
# packages, which deps-web fetches (host/web/deps-web.sh); Debian's Chromium
# runs the page's tests headless. No emscripten port and no browser download.
WEB_BUILD     ?= build-web
WEB_DEPS      ?= build-web-deps
WEB_ENV       := NODE_PATH=/usr/share/nodejs
WEB_PORT      ?= 8000

deps-web:
	@host/web/deps-web.sh $(WEB_DEPS)/src

$(WEB_DEPS)/prefix/.done: host/web/build-deps.sh
	$(WEB_ENV) host/web/build-deps.sh $(WEB_DEPS)/src $(WEB_DEPS)/prefix $(JOBS)
	touch $@

$(WEB_BUILD)/CMakeCache.txt: $(WEB_DEPS)/prefix/.done
	$(WEB_ENV) emcmake cmake -S . -B $(WEB_BUILD) -DCMAKE_BUILD_TYPE=Release \
	  -DCMAKE_FIND_ROOT_PATH=$(CURDIR)/$(WEB_DEPS)/prefix -DCMAKE_PREFIX_PATH=$(CURDIR)/$(WEB_DEPS)/prefix

web: deps-web $(WEB_BUILD)/CMakeCache.txt
	$(WEB_ENV) cmake --build $(WEB_BUILD) -j $(JOBS)

# Serves the page on 127.0.0.1 and prints the URL; without a display it loads
# the page in headless Chromium, opens a puzzle and writes a screenshot.
play-web: web
	@if [ -n "$$DISPLAY" ]; then \
	  node host/web/serve.js $(WEB_BUILD) $(WEB_PORT); \
	else \
	  echo "No display (DISPLAY is not set): loading the page in headless Chromium instead."; \
	  node --experimental-websocket --no-warnings host/web/test/demo.js $(WEB_BUILD) $(WEB_BUILD)/play-web.png; \
	fi

# The page in headless Chromium: a phone's touches and a desktop's mouse.
test-web: web
	node --experimental-websocket --no-warnings host/web/test/run.js $(WEB_BUILD)

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_CXX_COMPILER=g++ -DCMAKE_C_COMPILER=gcc

$(ASAN_BUILD)/CMakeCache.txt:
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_BUILD_TYPE=Debug -DMOSARO_SANITIZE=ON

# The fuzz targets: clang, sanitizers, libFuzzer coverage in every library.
$(FUZZ_BUILD)/CMakeCache.txt:
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_COMPILER=clang \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DMOSARO_SANITIZE=ON -DMOSARO_FUZZ=ON

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/CMakeCache.txt
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The software GL driver rasterises on the calling thread (LP_NUM_THREADS=0): with its worker
# threads alive at exit, the leak check's stop-the-world crashed in the driver's processes on a
# two-core machine.
ASAN_ENV := ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 LP_NUM_THREADS=0 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
test-asan: build-asan
	cd $(ASAN_BUILD) && $(ASAN_ENV) ctest --output-on-failure -j $(JOBS)

build-fuzz: deps $(FUZZ_BUILD)/CMakeCache.txt
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_all

# A 10-second run of every fuzz target, all at once, so they keep building and running.
test-fuzz: build-fuzz
	tests/fuzz/run.sh $(FUZZ_BUILD) 10 6

# The window tests run in a second JVM (the core is one per process) on a display: the
# one there is, else a private Xvfb. Their screenshots stay in $(JAVA_ARTIFACTS).
JAVA_ARTIFACTS := $(BUILD)/java-artifacts
DESKTOP_PKG    := com.vevadezuvozez.mosaro.desktop
XVFB_RUN       := xvfb-run -a -s "-screen 0 1280x1100x24"
DESKTOP_TESTS  := timeout 600 java -Djava.library.path=$(CURDIR)/$(BUILD) -Dmosaro.artifacts=$(CURDIR)/$(JAVA_ARTIFACTS) \
  -jar $(JUNIT_JAR) -cp $(JAVA_OUT) --select-package $(DESKTOP_PKG) --disable-banner --details=summary \
  --fail-if-no-tests

test-java: build
	rm -rf $(JAVA_OUT) $(JAVA_ARTIFACTS) && mkdir -p $(JAVA_OUT) $(JAVA_ARTIFACTS)
	javac -d $(JAVA_OUT) -cp $(JUNIT_JAR) $$(find host/java tests/java -name '*.java')
	java -Xcheck:jni -Djava.library.path=$(CURDIR)/$(BUILD) -jar $(JUNIT_JAR) -cp $(JAVA_OUT) \
	  --scan-classpath --exclude-package $(DESKTOP_PKG) --disable-banner --details=summary --fail-if-no-tests
	if [ -n "$$DISPLAY" ]; then $(DESKTOP_TESTS); else $(XVFB_RUN) $(DESKTOP_TESTS); fi

test: deps
	$(MAKE) test-plain
	$(MAKE) test-asan
	$(MAKE) test-java
	$(MAKE) test-fuzz
	$(MAKE) test-web

# Every fuzz target for FUZZ_SECONDS (60 by default), FUZZ_JOBS at a time.
fuzz: build-fuzz
	tests/fuzz/run.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_JOBS)

# The long forms: 1,000 kills of the crash loop, 10^6 steps of the model soak, and 200 random
# driver scripts played under the sanitizers.
soak: build build-asan
	MOSARO_SOAK_KILLS=$${MOSARO_SOAK_KILLS:-1000} $(BUILD)/test_soak --gtest_filter='CrashLoop.*'
	MOSARO_SOAK_STEPS=$${MOSARO_SOAK_STEPS:-1000000} $(BUILD)/test_soak --gtest_filter='ModelSoak.*'
	MOSARO_SOAK_SCRIPTS=$${MOSARO_SOAK_SCRIPTS:-200} $(ASAN_ENV) $(ASAN_BUILD)/test_soak --gtest_filter='DriverScriptSoak.*'

bench: build
	$(BUILD)/mosaro_bench

# The solver on every puzzle of ../shared/corpus, pinned to one core: verdicts and solutions
# checked against expected.tsv, times per size class against the best peer's.
CORPUS ?= ../shared/corpus
bench-corpus: build
	taskset -c $${CORE:-1} $(BUILD)/mosaro_bench_corpus --corpus $(CORPUS) $(CORPUS_ARGS)

# The desktop game. With a display it opens the window (data under the user's data directory,
# or PLAY_DATA=DIR); without one it plays a short scripted demo under Xvfb and prints the path
# of its screenshot.
JAVA_APP  := $(BUILD)/java-app
PLAY_JAVA  = java -Djava.library.path=$(CURDIR)/$(BUILD) -cp $(JAVA_APP) $(DESKTOP_PKG).MosaroDesktop --puzzles puzzles \
  --puzzles puzzles/catalogue

$(JAVA_APP)/.built: $(shell find host/java -name '*.java')
	rm -rf $(JAVA_APP) && mkdir -p $(JAVA_APP)
	javac -d $(JAVA_APP) $$(find host/java -name '*.java')
	touch $@

play: build $(JAVA_APP)/.built
	@if [ -n "$$DISPLAY" ]; then \
	  $(PLAY_JAVA) $(if $(PLAY_DATA),--data $(PLAY_DATA)); \
	else \
	  echo "No display (DISPLAY is not set): playing a short scripted demo under Xvfb instead."; \
	  command -v xvfb-run >/dev/null || { echo "xvfb-run not found: run 'make deps'"; exit 1; }; \
	  rm -rf $(BUILD)/play-demo-data; \
	  timeout 150 $(XVFB_RUN) $(PLAY_JAVA) --data $(BUILD)/play-demo-data --demo $(CURDIR)/$(BUILD)/play-demo.png \
	    || { echo "the demo did not finish (exit $$?)"; exit 1; }; \
	fi

# The driver's script mode: a fresh data root each time; the script installs the sample puzzles.
play-script: build
	rm -rf $(BUILD)/play-data
	$(BUILD)/mosaro run --data-root $(BUILD)/play-data --script tools/play.mos

# Frame rate of the window on a 200 x 200 puzzle with a 1080 x 1920 board, on Xvfb.
play-measure: build $(JAVA_APP)/.built
	rm -rf $(BUILD)/measure-data $(BUILD)/measure-puzzles
	mkdir -p $(BUILD)/measure-puzzles
	$(BUILD)/mosaro measure-puzzle --size 200 200 --out $(BUILD)/measure-puzzles/MOSB0001.xml
	timeout 150 xvfb-run -a -s "-screen 0 1200x2200x24" java -Djava.library.path=$(CURDIR)/$(BUILD) -cp $(JAVA_APP) \
	  $(DESKTOP_PKG).MosaroDesktop --puzzles $(BUILD)/measure-puzzles --data $(BUILD)/measure-data \
	  --open MOSB0001 --size 1080x1920 --measure 10

# Remakes the bundled catalogue (puzzles/catalogue, its table in puzzles/README.md, docs/catalogue.png)
# from the colour font of fonts-noto-color-emoji, which only this target needs. Run by hand; commit the output.
CATALOGUE_FONT ?= /usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
catalogue: build
	@test -f $(CATALOGUE_FONT) || { echo "$(CATALOGUE_FONT) not found: apt-get install fonts-noto-color-emoji"; exit 1; }
	$(BUILD)/make_catalogue --font $(CATALOGUE_FONT) --out puzzles/catalogue --sheet docs/catalogue.png \
	  --readme puzzles/README.md --jobs $(JOBS)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WEB_BUILD)
