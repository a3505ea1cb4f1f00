package com.vevadezuvozez.mosaro.desktop;

import java.awt.Color;
import java.awt.image.BufferedImage;

/** The palette's colour symbols, drawn from the core's glyphs (the same shapes as on the board). */
final class ColorSymbols {
    /** The stored setting that shows them. */
    static final String SETTING = "Settings-ColorSymbols";
    /** Glyph side in pixels on a swatch. */
    static final int SIDE = 22;

    private ColorSymbols() {}

    /** The glyph in black or white, whichever shows better on {@code on}; null for no glyph. */
    static BufferedImage image(byte[] coverage, Color on) {
        if (coverage == null || coverage.length != SIDE * SIDE) return null;
        boolean dark = (on.getRed() * 299 + on.getGreen() * 587 + on.getBlue() * 114) / 1000 < 140;
        int ink = dark ? 0xFFFFFF : 0x000000;
        BufferedImage image = new BufferedImage(SIDE, SIDE, BufferedImage.TYPE_INT_ARGB);
        for (int y = 0; y < SIDE; ++y)
            for (int x = 0; x < SIDE; ++x) image.setRGB(x, y, (coverage[y * SIDE + x] & 0xFF) << 24 | ink);
        return image;
    }
}
