package com.vevadezuvozez.generic;

import static org.junit.jupiter.api.Assertions.assertTrue;

import org.junit.jupiter.api.Test;

class GenAppUtilsTest {
    @Test
    void coreReportsA64BitBuild() {
        assertTrue(GenAppUtils.isRuntimeArch64());
    }
}
