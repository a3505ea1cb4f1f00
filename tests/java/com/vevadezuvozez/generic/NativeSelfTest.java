package com.vevadezuvozez.generic;

/** Test-only native entry: calls a host method back through the core's JNI bridge. */
final class NativeSelfTest {
    static {
        // The probes live in a test-only library beside the shipped one and
        // reach the core through it.
        System.loadLibrary("mosaro");
        System.loadLibrary("mosaro_probes");
    }

    private NativeSelfTest() {}

    /**
     * Calls the static method (cls, name, sig) from the core with fixed arguments (true, 42, 1.5f,
     * "a\uD83C\uDFA8z") and returns "found|result|log lines".
     */
    static native String callHost(String cls, String name, String sig);

    /** callHost from a new native thread, which the core attaches to the virtual machine. */
    static native String callHostOnNewThread(String cls, String name, String sig);
}
