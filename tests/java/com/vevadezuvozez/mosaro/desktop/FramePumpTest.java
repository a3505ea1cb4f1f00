package com.vevadezuvozez.mosaro.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.util.ArrayList;
import java.util.List;
import org.junit.jupiter.api.Test;

/** The pump draws at the core's interval while the picture changes and idles once it has settled. */
class FramePumpTest {
    /** A 2 x 1 frame source whose next picture the test sets. */
    static final class FakeFrames implements FramePump.Frames {
        byte[] picture = {1, 2, 3, 4, 5, 6, 7, 8};
        int renders;
        final List<byte[]> shown = new ArrayList<>();

        @Override
        public double interval() {
            return 0.025;
        }

        @Override
        public void render() {
            ++renders;
        }

        @Override
        public byte[] read() {
            return picture == null ? null : picture.clone();  // the core hands out a new array each time
        }

        @Override
        public int width() {
            return 2;
        }

        @Override
        public int height() {
            return 1;
        }

        @Override
        public void present(byte[] rgba, int w, int h) {
            shown.add(rgba);
        }
    }

    final FakeFrames frames = new FakeFrames();
    final FramePump pump = new FramePump(frames, new RedrawPolicy.IdleWhenUnchanged(3), new FramePump.Stats());

    /** Steps the pump like the core thread does until it goes idle; returns the frames drawn. */
    int runUntilIdle() throws InterruptedException {
        int before = frames.renders;
        for (int guard = 0; guard < 100; ++guard) {
            long wait = pump.step();
            if (wait == Long.MAX_VALUE) return frames.renders - before;
            assertTrue(wait <= 25_000_000L, "never waits longer than one interval: " + wait);
            Thread.sleep(wait / 1_000_000, (int) (wait % 1_000_000));
        }
        throw new AssertionError("the pump never idles");
    }

    @Test
    void idlesAfterUnchangedFramesAndWakesWhenPoked() throws Exception {
        assertEquals(Long.MAX_VALUE, pump.step(), "nothing is drawn before the surface exists");
        pump.start();
        assertEquals(4, runUntilIdle(), "the first frame, then three that equal it");
        assertEquals(1, frames.shown.size(), "an unchanged frame is not copied again");

        pump.poke();
        assertEquals(3, runUntilIdle());
        assertEquals(1, frames.shown.size());

        // A change keeps the pump going; each new picture is shown once.
        pump.poke();
        long wait = pump.step();
        frames.picture = new byte[] {9, 9, 9, 9, 9, 9, 9, 9};
        Thread.sleep(Math.max(0, wait / 1_000_000) + 1);
        assertEquals(4, runUntilIdle());
        assertEquals(2, frames.shown.size());

        pump.stop();
        pump.poke();
        assertEquals(Long.MAX_VALUE, pump.step(), "a stopped pump draws nothing");
    }

    @Test
    void framesThatDoNotFitTheirSizeAreNotShown() throws Exception {
        pump.start();
        frames.picture = null;
        assertEquals(3, runUntilIdle());
        frames.picture = new byte[] {1, 2, 3};
        pump.poke();
        assertEquals(3, runUntilIdle());
        assertEquals(0, frames.shown.size());
    }

    @Test
    void askingTheCoreDrawsOnlyWhatItWantsYetKeepsAsking() throws Exception {
        boolean[] coreWants = {false};
        FramePump asking = new FramePump(frames, new RedrawPolicy.AskTheCore(() -> coreWants[0]), new FramePump.Stats());
        asking.start();  // a new surface is drawn once whatever the core says
        long wait = asking.step();
        assertEquals(1, frames.renders);
        // Nothing to draw: no frame, yet the pump comes back within an interval, as a timer of the core
        // may fall due meanwhile.
        for (int tick = 0; tick < 3; ++tick) {
            assertTrue(wait > 0 && wait <= 25_000_000L, "asks again within one interval: " + wait);
            Thread.sleep(wait / 1_000_000 + 1);
            wait = asking.step();
        }
        assertEquals(1, frames.renders);
        coreWants[0] = true;
        Thread.sleep(wait / 1_000_000 + 1);
        asking.step();
        assertEquals(2, frames.renders);
        coreWants[0] = false;
        asking.poke();  // input: one frame even before the core has noticed anything
        Thread.sleep(26);
        asking.step();
        assertEquals(3, frames.renders);
    }
}
