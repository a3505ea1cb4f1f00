package com.vevadezuvozez.mosaro.desktop;

import com.vevadezuvozez.engine.EngineRenderer;
import java.util.Arrays;
import java.util.concurrent.atomic.AtomicLong;

/**
 * Draws the core's frames at its frame interval while a puzzle is on screen, reads each one back and
 * hands it to the board panel. Runs on the core thread; {@link #poke} may be called from any thread.
 */
final class FramePump implements CoreThread.Pump {
    /** Where the time of each frame goes, added up since the last {@link #reset}. */
    static final class Stats {
        final AtomicLong frames = new AtomicLong();
        final AtomicLong renderNanos = new AtomicLong();
        final AtomicLong readNanos = new AtomicLong();
        final AtomicLong copyNanos = new AtomicLong();
        final AtomicLong paints = new AtomicLong();
        final AtomicLong paintNanos = new AtomicLong();
        volatile long since = System.nanoTime();

        void reset() {
            frames.set(0);
            renderNanos.set(0);
            readNanos.set(0);
            copyNanos.set(0);
            paints.set(0);
            paintNanos.set(0);
            since = System.nanoTime();
        }

        private static double ms(AtomicLong nanos, long count) {
            return count == 0 ? 0 : nanos.get() / 1e6 / count;
        }

        /** One line: frames a second over the wall time, then milliseconds per frame for each stage. */
        String summary() {
            long n = frames.get(), p = paints.get();
            double seconds = (System.nanoTime() - since) / 1e9;
            return String.format(java.util.Locale.ROOT,
                                 "%d frames in %.2f s = %.1f fps; per frame: render %.2f ms, read-back %.2f ms, "
                                     + "copy to image %.2f ms, paint %.2f ms (%d paints)",
                                 n, seconds, seconds > 0 ? n / seconds : 0, ms(renderNanos, n), ms(readNanos, n),
                                 ms(copyNanos, n), ms(paintNanos, p), p);
        }
    }

    /** Where frames come from and go: the core and the board panel, or stand-ins in tests. */
    interface Frames {
        /** Seconds between frames. */
        double interval();

        void render();

        /** The last frame, RGBA, top row first, or null. */
        byte[] read();

        int width();

        int height();

        void present(byte[] rgba, int width, int height);
    }

    /** The core's renderer and the panel that shows its frames. */
    static Frames of(BoardPanel panel) {
        return new Frames() {
            @Override
            public double interval() {
                return EngineRenderer.nativeGetAnimationInterval();
            }

            @Override
            public void render() {
                EngineRenderer.nativeRender();
            }

            @Override
            public byte[] read() {
                return EngineRenderer.nativeReadFrame();
            }

            @Override
            public int width() {
                return EngineRenderer.nativeGetFrameWidth();
            }

            @Override
            public int height() {
                return EngineRenderer.nativeGetFrameHeight();
            }

            @Override
            public void present(byte[] rgba, int width, int height) {
                panel.present(rgba, width, height);
            }
        };
    }

    private final Frames frames;
    private final Stats stats;
    private volatile RedrawPolicy policy;
    private volatile Runnable waker;
    private boolean running;  // a surface exists and the puzzle screen shows
    private long intervalNanos = 25_000_000L;
    private long nextFrame;
    private byte[] lastFrame;
    private volatile boolean presentUnchanged;  // measurements: copy and paint every frame

    FramePump(Frames frames, RedrawPolicy policy, Stats stats) {
        this.frames = frames;
        this.policy = policy;
        this.stats = stats;
    }

    void setPolicy(RedrawPolicy p) {
        policy = p;
        poke();
    }

    /** How a poke from another thread wakes the idle core thread. */
    void setWaker(Runnable w) {
        waker = w;
    }

    /** Copies and paints every frame, changed or not (to measure the whole path). */
    void setPresentUnchanged(boolean on) {
        presentUnchanged = on;
    }

    void poke() {
        policy.poke();
        Runnable w = waker;
        if (w != null) w.run();
    }

    /** Core thread: the surface exists; start drawing at the core's frame interval. */
    void start() {
        double interval = frames.interval();
        intervalNanos = interval > 0 && interval < 1 ? (long) (interval * 1e9) : 25_000_000L;
        running = true;
        lastFrame = null;
        nextFrame = System.nanoTime();
        policy.poke();
    }

    /** Core thread: stop drawing (the puzzle screen was left). */
    void stop() {
        running = false;
        lastFrame = null;
    }

    boolean isRunning() {
        return running;
    }

    @Override
    public long step() {
        if (!running) return Long.MAX_VALUE;
        RedrawPolicy p = policy;
        long now = System.nanoTime();
        if (now < nextFrame) return p.asksEveryInterval() || p.wantsFrame() ? nextFrame - now : Long.MAX_VALUE;
        if (p.wantsFrame()) {
            drawOne();
        } else if (!p.asksEveryInterval()) {
            return Long.MAX_VALUE;
        }
        // Keep the beat; after a slow frame start a new one rather than catch up in a burst.
        nextFrame += intervalNanos;
        long after = System.nanoTime();
        if (nextFrame < after) nextFrame = after;
        return p.asksEveryInterval() || p.wantsFrame() ? nextFrame - after : Long.MAX_VALUE;
    }

    private void drawOne() {
        long t0 = System.nanoTime();
        frames.render();
        long t1 = System.nanoTime();
        byte[] rgba = frames.read();
        int w = frames.width(), h = frames.height();
        long t2 = System.nanoTime();
        boolean valid = rgba != null && w > 0 && h > 0 && (long) w * h * 4 == rgba.length;
        boolean changed = valid && !Arrays.equals(rgba, lastFrame);
        if (changed || (valid && presentUnchanged)) {
            frames.present(rgba, w, h);
            lastFrame = rgba;
        }
        long t3 = System.nanoTime();
        stats.frames.incrementAndGet();
        stats.renderNanos.addAndGet(t1 - t0);
        stats.readNanos.addAndGet(t2 - t1);
        stats.copyNanos.addAndGet(t3 - t2);
        policy.frameDone(changed);
    }
}
