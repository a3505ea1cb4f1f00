package com.vevadezuvozez.generic;

import android.graphics.Point;

/** Application utilities of the host: native entries of the core and the static methods the core calls. */
public final class GenAppUtils {
    static {
        System.loadLibrary("mosaro");
    }

    private GenAppUtils() {}

    /** True when the native core was built for a 64-bit processor. */
    public static native boolean isRuntimeArch64();

    // --- called by the core ---------------------------------------------------------------------

    private static volatile String lastToast;

    /** The game family's name: a directory name and the log tag; property "mosaro.family", default "mosaro". */
    static String getFamilyName() {
        return System.getProperty("mosaro.family", "mosaro");
    }

    /** Property "mosaro.tablet" ("true" for a tablet). */
    static boolean isDeviceTablet() {
        return Boolean.getBoolean("mosaro.tablet");
    }

    /** The display density factor; property "mosaro.density", default 2. */
    static float getDeviceDensity() {
        try {
            float d = Float.parseFloat(System.getProperty("mosaro.density", "2"));
            return d > 0 && Float.isFinite(d) ? d : 2f;
        } catch (NumberFormatException e) {
            return 2f;
        }
    }

    /** The screen size in pixels. */
    static Point getDeviceSize() {
        return isDeviceTablet() ? new Point(1600, 2560) : new Point(1080, 1920);
    }

    /** A short message for the player; this host prints it and keeps the last one. */
    static void toastMessage(String text) {
        lastToast = text;
        System.err.println("toast: " + text);
    }

    /** The last message given to {@link #toastMessage}, or null. */
    public static String getLastToast() {
        return lastToast;
    }
}
