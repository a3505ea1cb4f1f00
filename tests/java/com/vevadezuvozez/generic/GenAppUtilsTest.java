package com.vevadezuvozez.generic;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

class GenAppUtilsTest {
    @Test
    void coreReportsA64BitBuild() {
        assertTrue(GenAppUtils.isRuntimeArch64());
    }

    /** The host's static methods, looked up by the core under the names and signatures it uses. */
    @ParameterizedTest(name = "{2}{3}")
    @CsvSource(delimiter = '#', value = {
        "'true|string:mosaro|'    # GenAppUtils       # getFamilyName              # ()Ljava/lang/String;",
        "'true|bool:false|'       # GenAppUtils       # isDeviceTablet             # ()Z",
        "'true|float:2|'          # GenAppUtils       # getDeviceDensity           # ()F",
        "'true|point:1080,1920|'  # GenAppUtils       # getDeviceSize              # ()Landroid/graphics/Point;",
        "'true|void|'             # GenAppUtils       # toastMessage               # (Ljava/lang/String;)V",
        "'true|void|'             # GenPuzzleActivity # onNativeAlertCursorTip     # ()V",
        "'true|int:0|'            # GenPuzzleActivity # getNativeDeviceOrientation # ()I",
    })
    void hostMethodsAnswerTheCoresLookups(String expected, String cls, String name, String sig) {
        assertEquals(expected, NativeSelfTest.callHost("com/vevadezuvozez/generic/" + cls, name, sig));
    }
}
