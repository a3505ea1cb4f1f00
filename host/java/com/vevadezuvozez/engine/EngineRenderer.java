package com.vevadezuvozez.engine;

/**
 * The engine's renderer: the host's side of the core's drawing surface. Everything here runs on the
 * one renderer thread. The host calls {@link #onRendererInit} each time its surface is created (the
 * first start, and again after the surface was lost, e.g. on the way back from the background),
 * {@link #onRendererRotate} when the surface changes size, and {@link #nativeRender} once per frame
 * interval; {@link #readFrame} gives the last frame for showing or saving.
 */
public final class EngineRenderer {
    static {
        System.loadLibrary("mosaro");
    }

    private EngineRenderer() {}

    /** The surface was created (or created again) at this size, in pixels. */
    public static native void onRendererInit(int width, int height);

    /** The surface has a new size, in pixels. */
    public static native void onRendererRotate(int width, int height);

    /** Draws one frame: timers, actions, the running scene. */
    public static native void nativeRender();

    /** False while a frame drawn now would show what the last one showed; a host may then skip nativeRender. */
    public static native boolean nativeNeedsRedraw();

    /** The last frame, RGBA, top row first; null before the first surface. */
    public static native byte[] nativeReadFrame();

    public static native int nativeGetFrameWidth();

    public static native int nativeGetFrameHeight();

    /** Seconds between two frames. */
    public static native double nativeGetAnimationInterval();

    /** The application went to the background: the core stops the clock and writes its files. */
    public static native void nativeOnPause();

    /** The application is coming back to the foreground. */
    public static native void nativeOnResume();

    /** Touches in window pixels, y down. */
    public static native void nativeTouchesBegin(int id, float x, float y);

    public static native void nativeTouchesMove(int id, float x, float y);

    public static native void nativeTouchesEnd(int id, float x, float y);

    public static native void nativeTouchesCancel(int id, float x, float y);

    /** The directory the core writes under; set once, before the first start. */
    public static native void nativeSetWritablePath(String path);

    /** Drops the application, its scenes and the surface (a host that restarts the core). */
    public static native void nativeShutdown();

    /** A frame read back: its size and RGBA pixels, top row first. */
    public static final class Frame {
        public final int width;
        public final int height;
        public final byte[] rgba;

        Frame(int width, int height, byte[] rgba) {
            this.width = width;
            this.height = height;
            this.rgba = rgba;
        }

        /** The pixel at (x, y) as 0xRRGGBBAA. */
        public int pixel(int x, int y) {
            int i = (y * width + x) * 4;
            return ((rgba[i] & 0xFF) << 24) | ((rgba[i + 1] & 0xFF) << 16) | ((rgba[i + 2] & 0xFF) << 8)
                | (rgba[i + 3] & 0xFF);
        }
    }

    /** The last frame, or null before the first surface. */
    public static Frame readFrame() {
        byte[] rgba = nativeReadFrame();
        if (rgba == null) return null;
        int w = nativeGetFrameWidth(), h = nativeGetFrameHeight();
        if ((long) w * h * 4 != rgba.length) return null;
        return new Frame(w, h, rgba);
    }
}
