package com.vevadezuvozez.generic;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import android.graphics.Point;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The core's calls into static Java methods, through the real JNI bridge. */
class JniBridgeTest {
    static final String FIXTURE = "com/vevadezuvozez/generic/JniBridgeTest$Host";

    /** Host methods of every signature kind the core uses. */
    static final class Host {
        static int lastInt;
        static String lastString;
        static boolean lastBool;
        static float lastFloat;

        static String name() { return "fam\uD83D\uDE00ly"; }  // U+1F600, outside the BMP
        static String nothing() { return null; }
        static void takeInt(int v) { lastInt = v; }
        static void takeString(String s) { lastString = s; }
        static void takeAll(boolean b, int i, float f, String s) {
            lastBool = b;
            lastInt = i;
            lastFloat = f;
            lastString = s;
        }
        static boolean yes() { return true; }
        static float density() { return 2.75f; }
        static int negative() { return -7; }
        static Point size() { return new Point(1080, 2340); }
        static Point noSize() { return null; }
        static Object notAPoint() { return new Object(); }
        static int fail() { throw new IllegalStateException("boom"); }
    }

    @ParameterizedTest(name = "{1}{2}")
    @CsvSource(delimiter = '#', value = {
        "'true|string:fam\uD83D\uDE00ly|'   # name      # ()Ljava/lang/String;",
        "'true|string:null|'                # nothing   # ()Ljava/lang/String;",
        "'true|bool:true|'                  # yes       # ()Z",
        "'true|float:2.75|'                 # density   # ()F",
        "'true|int:-7|'                     # negative  # ()I",
        "'true|point:1080,2340|'            # size      # ()Landroid/graphics/Point;",
        "'true|point:null|'                 # noSize    # ()Landroid/graphics/Point;",
        "'false||'                          # missing   # ()V",
        "'false||'                          # yes       # ()I",
    })
    void resultsComeBackConverted(String expected, String name, String sig) {
        assertEquals(expected, NativeSelfTest.callHost(FIXTURE, name, sig));
    }

    @Test
    void argumentsArriveConverted() {
        assertEquals("true|void|", NativeSelfTest.callHost(FIXTURE, "takeInt", "(I)V"));
        assertEquals(42, Host.lastInt);
        assertEquals("true|void|", NativeSelfTest.callHost(FIXTURE, "takeString", "(Ljava/lang/String;)V"));
        assertEquals("a\uD83C\uDFA8z", Host.lastString);
        Host.lastInt = 0;
        assertEquals("true|void|", NativeSelfTest.callHost(FIXTURE, "takeAll", "(ZIFLjava/lang/String;)V"));
        assertTrue(Host.lastBool);
        assertEquals(42, Host.lastInt);
        assertEquals(1.5f, Host.lastFloat);
        assertEquals("a\uD83C\uDFA8z", Host.lastString);
    }

    @Test
    void failuresLeaveNoPendingException() {
        // Each call returns normally to Java: a pending exception would be thrown here.
        assertEquals("false||", NativeSelfTest.callHost("com/vevadezuvozez/NoSuchClass", "x", "()V"));
        String thrown = NativeSelfTest.callHost(FIXTURE, "fail", "()I");
        assertTrue(thrown.startsWith("false||E Java exception in " + FIXTURE + "/fail()I: "), thrown);
        assertTrue(thrown.contains("java.lang.IllegalStateException: boom"), thrown);
        String noFields = NativeSelfTest.callHost(FIXTURE, "notAPoint", "()Ljava/lang/Object;");
        assertTrue(noFields.startsWith("true|point:null|E "), noFields);
        String badSig = NativeSelfTest.callHost(FIXTURE, "takeInt", "(J)V");
        assertTrue(badSig.startsWith("false||E ") && badSig.contains("signature not supported"), badSig);
        // A native thread is attached for the call (system classes only).
        assertEquals("true|int:42|", NativeSelfTest.callHostOnNewThread("java/lang/Math", "abs", "(I)I"));
        // The bridge still works after all of that.
        assertEquals("true|bool:true|", NativeSelfTest.callHost(FIXTURE, "yes", "()Z"));
    }
}
