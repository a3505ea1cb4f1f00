package com.vevadezuvozez.generic;

import java.awt.BasicStroke;
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.MultipleGradientPaint;
import java.awt.RadialGradientPaint;
import java.awt.RenderingHints;
import java.awt.Shape;
import java.awt.geom.Ellipse2D;
import java.awt.geom.Line2D;
import java.awt.geom.Path2D;
import java.awt.geom.Point2D;
import java.awt.geom.RoundRectangle2D;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;

/**
 * The shape bitmaps the core asks for. Each drawing method draws its shape with Java2D (anti-aliased)
 * and, before it returns, hands the pixels to the core through {@link #nativeInitHostBitmap}: four
 * bytes per pixel, red, green, blue, alpha, premultiplied, first row at the top. Colours arrive alpha
 * first, components from 0 to 1. A stroke runs along the inside of the shape's outline.
 */
public final class GenNativeBitmap {
    static {
        System.loadLibrary("mosaro");
    }

    /** Largest side this host draws; bigger requests deliver nothing. */
    public static final int MAX_SIDE = 4096;

    private GenNativeBitmap() {}

    /** Delivers the drawn pixels (width * height * 4 bytes) to the core. */
    public static native void nativeInitHostBitmap(int width, int height, byte[] pixels);

    public static void createCircleBitmapFillStroke(float radius, int width, int height, float fa, float fr, float fg,
                                                    float fb, float sa, float sr, float sg, float sb,
                                                    float strokeWidth) {
        drawCircle(radius, width, height, color(fa, fr, fg, fb), color(sa, sr, sg, sb), strokeWidth, false);
    }

    public static void createCircleBitmapGradient(float radius, int width, int height, float fa, float fr, float fg,
                                                  float fb, float sa, float sr, float sg, float sb,
                                                  float strokeWidth) {
        drawCircle(radius, width, height, color(fa, fr, fg, fb), color(sa, sr, sg, sb), strokeWidth, true);
    }

    /** The two corner values are the radii of the rounded corners. */
    public static void createRoundedRectBitmapFillStroke(float cornerX, float cornerY, int width, int height,
                                                         float fa, float fr, float fg, float fb, float sa, float sr,
                                                         float sg, float sb, float strokeWidth) {
        BufferedImage img = newImage(width, height);
        if (img == null) return;
        Graphics2D g = graphics(img);
        float sw = positive(strokeWidth);
        float rx = Math.min(positive(cornerX), width / 2f), ry = Math.min(positive(cornerY), height / 2f);
        g.setColor(color(fa, fr, fg, fb));
        g.fill(new RoundRectangle2D.Float(0, 0, width, height, 2 * rx, 2 * ry));
        if (sw > 0) {
            g.setColor(color(sa, sr, sg, sb));
            g.setStroke(new BasicStroke(sw));
            g.draw(new RoundRectangle2D.Float(sw / 2, sw / 2, width - sw, height - sw, 2 * Math.max(0, rx - sw / 2),
                                              2 * Math.max(0, ry - sw / 2)));
        }
        deliver(g, img);
    }

    public static void createXBitmapStroke(float size, int width, int height, float a, float r, float gr, float b,
                                           float lineWidth) {
        BufferedImage img = newImage(width, height);
        if (img == null) return;
        Graphics2D g = graphics(img);
        float cx = width / 2f, cy = height / 2f, half = positive(size) / 2;
        g.setColor(color(a, r, gr, b));
        g.setStroke(new BasicStroke(positive(lineWidth), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        g.draw(new Line2D.Float(cx - half, cy - half, cx + half, cy + half));
        g.draw(new Line2D.Float(cx + half, cy - half, cx - half, cy + half));
        deliver(g, img);
    }

    /** A regular five-pointed star, one point up, filling the smaller side. */
    public static void createStarBitmapFillStroke(int width, int height, float a, float r, float gr, float b) {
        BufferedImage img = newImage(width, height);
        if (img == null) return;
        Graphics2D g = graphics(img);
        double cx = width / 2.0, cy = height / 2.0, outer = Math.min(width, height) / 2.0, inner = outer * 0.381966;
        Path2D.Double star = new Path2D.Double();
        for (int i = 0; i < 10; ++i) {
            double angle = -Math.PI / 2 + i * Math.PI / 5, rad = i % 2 == 0 ? outer : inner;
            double x = cx + rad * Math.cos(angle), y = cy + rad * Math.sin(angle);
            if (i == 0) star.moveTo(x, y); else star.lineTo(x, y);
        }
        star.closePath();
        g.setColor(color(a, r, gr, b));
        g.fill(star);
        deliver(g, img);
    }

    /** The points are in bitmap pixels, origin at the top-left; round ends. */
    public static void createLineBitmapStroke(int width, int height, float x1, float y1, float x2, float y2,
                                              float lineWidth, float a, float r, float gr, float b) {
        BufferedImage img = newImage(width, height);
        if (img == null) return;
        Graphics2D g = graphics(img);
        g.setColor(color(a, r, gr, b));
        g.setStroke(new BasicStroke(positive(lineWidth), BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
        g.draw(new Line2D.Float(finite(x1), finite(y1), finite(x2), finite(y2)));
        deliver(g, img);
    }

    // --- drawing -------------------------------------------------------------------------------

    private static void drawCircle(float radius, int width, int height, Color fill, Color stroke, float strokeWidth,
                                   boolean gradient) {
        BufferedImage img = newImage(width, height);
        if (img == null) return;
        Graphics2D g = graphics(img);
        float cx = width / 2f, cy = height / 2f, r = positive(radius), sw = positive(strokeWidth);
        Shape disc = new Ellipse2D.Float(cx - r, cy - r, 2 * r, 2 * r);
        if (gradient && r > 0) {
            // From the fill colour at the centre to the stroke colour at the rim.
            g.setPaint(new RadialGradientPaint(new Point2D.Float(cx, cy), r, new float[] {0f, 1f},
                                               new Color[] {fill, stroke}, MultipleGradientPaint.CycleMethod.NO_CYCLE));
        } else {
            g.setColor(fill);
        }
        g.fill(disc);
        if (sw > 0 && r > 0) {
            float mid = Math.max(0, r - sw / 2);
            g.setPaint(stroke);
            g.setStroke(new BasicStroke(Math.min(sw, 2 * r)));
            g.draw(new Ellipse2D.Float(cx - mid, cy - mid, 2 * mid, 2 * mid));
        }
        deliver(g, img);
    }

    private static BufferedImage newImage(int width, int height) {
        if (width <= 0 || height <= 0 || width > MAX_SIDE || height > MAX_SIDE) return null;
        return new BufferedImage(width, height, BufferedImage.TYPE_INT_ARGB_PRE);
    }

    private static Graphics2D graphics(BufferedImage img) {
        Graphics2D g = img.createGraphics();
        g.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
        g.setRenderingHint(RenderingHints.KEY_STROKE_CONTROL, RenderingHints.VALUE_STROKE_PURE);
        g.setRenderingHint(RenderingHints.KEY_RENDERING, RenderingHints.VALUE_RENDER_QUALITY);
        return g;
    }

    private static void deliver(Graphics2D g, BufferedImage img) {
        g.dispose();
        nativeInitHostBitmap(img.getWidth(), img.getHeight(), rgbaBytes(img));
    }

    /** Premultiplied RGBA bytes of a TYPE_INT_ARGB_PRE image, first row at the top. */
    static byte[] rgbaBytes(BufferedImage img) {
        int[] argb = ((DataBufferInt) img.getRaster().getDataBuffer()).getData();
        byte[] out = new byte[argb.length * 4];
        for (int i = 0; i < argb.length; ++i) {
            int p = argb[i];
            out[4 * i] = (byte) (p >>> 16);
            out[4 * i + 1] = (byte) (p >>> 8);
            out[4 * i + 2] = (byte) p;
            out[4 * i + 3] = (byte) (p >>> 24);
        }
        return out;
    }

    private static float clamp01(float v) {
        return v > 0 ? Math.min(v, 1f) : 0f;  // NaN -> 0
    }

    private static float positive(float v) {
        return Float.isFinite(v) && v > 0 ? v : 0f;
    }

    private static float finite(float v) {
        return Float.isFinite(v) ? v : 0f;
    }

    private static Color color(float a, float r, float g, float b) {
        return new Color(clamp01(r), clamp01(g), clamp01(b), clamp01(a));
    }
}
