package com.vevadezuvozez.mosaro.desktop;

/**
 * Decides whether the pump draws the next frame. Drawing a frame that shows what the last one showed
 * costs a full render and read-back, so the pump idles once the picture has settled and wakes on the
 * next input, command or resize.
 */
interface RedrawPolicy {
    /** Something happened that may change the picture (input, a command, a resize, a change report). */
    void poke();

    /** True when the pump should draw the next frame. */
    boolean wantsFrame();

    /** A frame was drawn; changed is false when it equals the previous one. */
    void frameDone(boolean changed);

    /**
     * True when the answer of {@link #wantsFrame} can turn true by itself (the core's timers), so that the
     * pump asks again at every frame interval instead of waiting for the next poke.
     */
    default boolean asksEveryInterval() {
        return false;
    }

    /**
     * Draws when the core says that the next frame could differ from the last one (its scene changed,
     * an action runs, or a timer falls due within the next interval), and once after every poke. The
     * core's timers keep counting while no frame is drawn, so the pump asks at every interval.
     */
    final class AskTheCore implements RedrawPolicy {
        private final java.util.function.BooleanSupplier coreNeedsRedraw;
        private volatile boolean poked;

        AskTheCore(java.util.function.BooleanSupplier coreNeedsRedraw) {
            this.coreNeedsRedraw = coreNeedsRedraw;
        }

        @Override
        public void poke() {
            poked = true;
        }

        @Override
        public boolean wantsFrame() {
            return poked || coreNeedsRedraw.getAsBoolean();
        }

        @Override
        public void frameDone(boolean changed) {
            poked = false;
        }

        @Override
        public boolean asksEveryInterval() {
            return true;
        }
    }

    /**
     * For a core that cannot tell whether it needs a redraw: keeps drawing until a number of frames in a
     * row came out unchanged. The number covers the core's
     * delayed work after a gesture (the clue check-off runs about 0.75 s later) and the short still spells
     * inside its animations.
     */
    final class IdleWhenUnchanged implements RedrawPolicy {
        private final int unchangedLimit;
        private volatile int unchanged;

        IdleWhenUnchanged(int unchangedLimit) {
            this.unchangedLimit = unchangedLimit;
        }

        @Override
        public void poke() {
            unchanged = 0;
        }

        @Override
        public boolean wantsFrame() {
            return unchanged < unchangedLimit;
        }

        @Override
        public void frameDone(boolean changed) {
            unchanged = changed ? 0 : unchanged + 1;
        }
    }

    /** Draws every frame (measurements, and hosts that want the core's clock to run freely). */
    final class Always implements RedrawPolicy {
        @Override
        public void poke() {}

        @Override
        public boolean wantsFrame() {
            return true;
        }

        @Override
        public void frameDone(boolean changed) {}
    }
}
