package com.vevadezuvozez.generic;

/** Application utilities of the host: native entries of the core and the static methods the core calls. */
public final class GenAppUtils {
    static {
        System.loadLibrary("mosaro");
    }

    private GenAppUtils() {}

    /** True when the native core was built for a 64-bit processor. */
    public static native boolean isRuntimeArch64();
}
