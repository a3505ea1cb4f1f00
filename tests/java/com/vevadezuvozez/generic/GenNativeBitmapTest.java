package com.vevadezuvozez.generic;

import static org.junit.jupiter.api.Assertions.assertArrayEquals;
import static org.junit.jupiter.api.Assertions.assertDoesNotThrow;
import static org.junit.jupiter.api.Assertions.assertNull;

import java.awt.image.BufferedImage;
import org.junit.jupiter.api.Test;

/** The Java host's shape drawing: any request is answered without an exception, pixels go out as RGBA. */
class GenNativeBitmapTest {
    @Test
    void everyShapeDrawsAndNonsenseIsRefusedQuietly() {
        float nan = Float.NaN;
        for (int[] size : new int[][] {{24, 20}, {1, 1}, {0, 10}, {-5, 5}, {5000, 4}}) {
            int w = size[0], h = size[1];
            assertDoesNotThrow(() -> {
                GenNativeBitmap.createCircleBitmapFillStroke(9, w, h, 1, 1, 0, 0, 1, 1, 1, 1, 2);
                GenNativeBitmap.createCircleBitmapGradient(9, w, h, 1, 1, 0, 0, 1, 0, 0, 1, 1);
                GenNativeBitmap.createRoundedRectBitmapFillStroke(4, 3, w, h, 1, 0, 1, 0, 1, 1, 1, 1, 1.5f);
                GenNativeBitmap.createXBitmapStroke(10, w, h, 1, 0, 0, 0, 2);
                GenNativeBitmap.createStarBitmapFillStroke(w, h, 1, 1, 1, 0);
                GenNativeBitmap.createLineBitmapStroke(w, h, 1, 1, 20, 18, 2, 1, 0, 0, 1);
                GenNativeBitmap.createCircleBitmapFillStroke(nan, w, h, nan, 2, -1, 0, 1, 1, 1, 1, nan);
                GenNativeBitmap.createLineBitmapStroke(w, h, nan, 1, Float.POSITIVE_INFINITY, 1, -3, 1, 0, 0, 1);
            });
        }
        assertNull(ShellSelfTest.circlePixels(0, 4, 1), "the core builds nothing from a refused size");
    }

    @Test
    void theCoreFindsEveryShapeMethodBySignature() {
        assertArrayEquals(new int[] {30, 30, 30, 30, 30, 30}, ShellSelfTest.shapeWidths(30, 20));
    }

    @Test
    void pixelsGoOutAsPremultipliedRgba() {
        BufferedImage img = new BufferedImage(2, 1, BufferedImage.TYPE_INT_ARGB_PRE);
        img.getRaster().setDataElements(0, 0, new int[] {0x80402010});
        img.getRaster().setDataElements(1, 0, new int[] {0xFF0000FF});
        assertArrayEquals(new byte[] {0x40, 0x20, 0x10, (byte) 0x80, 0, 0, (byte) 0xFF, (byte) 0xFF},
                          GenNativeBitmap.rgbaBytes(img));
    }
}
