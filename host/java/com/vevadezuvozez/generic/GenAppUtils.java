package com.vevadezuvozez.generic;

import android.graphics.Point;
import java.util.function.Consumer;

/** Application utilities of the host: native entries of the core and the static methods the core calls. */
public final class GenAppUtils {
    static {
        System.loadLibrary("mosaro");
    }

    private GenAppUtils() {}

    /** True when the native core was built for a 64-bit processor. */
    public static native boolean isRuntimeArch64();

    /** The stored boolean setting under key (the player's preferences), or the default when there is none. */
    public static native boolean nativeGetBoolSetting(String key, boolean defaultValue);

    /** Stores a boolean setting and writes the settings file; false when the file could not be written. */
    public static native boolean nativeSetBoolSetting(String key, boolean value);

    // --- called by the core ---------------------------------------------------------------------

    private static volatile String lastToast;
    private static volatile Consumer<String> toastListener;

    /** Who shows the core's toasts (called on the renderer thread); null prints them to standard error. */
    public static void setToastListener(Consumer<String> listener) {
        toastListener = listener;
    }

    /** The game family's name: a directory name and the log tag; property "mosaro.family", default "mosaro". */
    public static String getFamilyName() {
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
        Consumer<String> l = toastListener;
        if (l != null) l.accept(text);
        else System.err.println("toast: " + text);
    }

    /** The last message given to {@link #toastMessage}, or null. */
    public static String getLastToast() {
        return lastToast;
    }
}
