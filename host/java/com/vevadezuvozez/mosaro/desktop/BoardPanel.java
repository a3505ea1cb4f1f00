package com.vevadezuvozez.mosaro.desktop;

import com.vevadezuvozez.engine.EngineRenderer;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.ComponentAdapter;
import java.awt.event.ComponentEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.awt.event.MouseWheelEvent;
import java.awt.image.BufferedImage;
import java.awt.image.DataBufferInt;
import java.nio.ByteBuffer;
import java.nio.ByteOrder;
import java.util.function.Consumer;
import javax.swing.JComponent;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * Shows the core's frames and turns the mouse into touches: the left button is one finger; the wheel
 * is a pinch about the pointer; a right- or middle-button drag is a two-finger pan. Touches go to the
 * core thread in window pixels, y down, scaled to the frame when the panel and frame sizes differ.
 */
final class BoardPanel extends JComponent {
    static final int FINGER = 0, PINCH_A = 1, PINCH_B = 2;
    /** Half the distance between the two fingers of a pan or the start of a pinch. */
    static final float TWO_FINGER_HALF = 60;
    /** Pinch spread factor per wheel notch. */
    static final double WHEEL_FACTOR = 1.12;
    /** A pinch ends this long after the last wheel event. */
    static final int WHEEL_END_MILLIS = 250;

    private final Consumer<Runnable> toCore;  // runs the touch on the core thread and wakes the pump
    private final FramePump.Stats stats;
    private final Object frameLock = new Object();
    private BufferedImage front, back;  // front is painted; back is filled on the core thread
    private int frameWidth, frameHeight;

    private boolean fingerDown, panDown, pinchDown;
    private float panX, panY, pinchX, pinchY, pinchHalf;
    private final Timer pinchEnd;
    private Consumer<Dimension> onResize = d -> {};

    BoardPanel(Consumer<Runnable> toCore, FramePump.Stats stats) {
        this.toCore = toCore;
        this.stats = stats;
        setOpaque(true);
        setBackground(new Color(0xDA, 0xE4, 0xE5));
        setFocusable(true);
        pinchEnd = new Timer(WHEEL_END_MILLIS, e -> endPinch());
        pinchEnd.setRepeats(false);
        MouseAdapter mouse = new Mouse();
        addMouseListener(mouse);
        addMouseMotionListener(mouse);
        addMouseWheelListener(mouse);
        addComponentListener(new ComponentAdapter() {
            @Override
            public void componentResized(ComponentEvent e) {
                if (getWidth() > 0 && getHeight() > 0) onResize.accept(surfaceSize());
            }
        });
    }

    /**
     * The surface the core draws: the panel in device pixels, so that a scaled desktop (a display
     * scale of 2, say) shows the board sharp rather than stretched.
     */
    Dimension surfaceSize() {
        double scale = getGraphicsConfiguration() == null ? 1
                       : getGraphicsConfiguration().getDefaultTransform().getScaleX();
        if (!(scale >= 1 && scale <= 8)) scale = 1;
        return new Dimension((int) Math.round(getWidth() * scale), (int) Math.round(getHeight() * scale));
    }

    void setOnResize(Consumer<Dimension> r) {
        onResize = r;
    }

    /** Core thread: copies an RGBA frame (top row first) into the back image and shows it. */
    void present(byte[] rgba, int w, int h) {
        BufferedImage img = back;
        if (img == null || img.getWidth() != w || img.getHeight() != h) {
            img = new BufferedImage(w, h, BufferedImage.TYPE_INT_BGR);
        }
        // Bytes R, G, B, A read as a little-endian int are 0xAABBGGRR: the layout of an int-BGR image
        // (whose top byte is unused), so the frame goes in with one bulk copy.
        int[] px = ((DataBufferInt) img.getRaster().getDataBuffer()).getData();
        ByteBuffer.wrap(rgba).order(ByteOrder.LITTLE_ENDIAN).asIntBuffer().get(px);
        synchronized (frameLock) {
            back = front;
            front = img;
            frameWidth = w;
            frameHeight = h;
        }
        repaint();
    }

    /** Drops the shown frame (another puzzle is coming). */
    void clearFrame() {
        synchronized (frameLock) {
            front = back = null;
        }
        repaint();
    }

    /** A copy of the frame on show, or null. */
    BufferedImage currentFrame() {
        synchronized (frameLock) {
            if (front == null) return null;
            BufferedImage copy = new BufferedImage(front.getWidth(), front.getHeight(), BufferedImage.TYPE_INT_RGB);
            copy.getGraphics().drawImage(front, 0, 0, null);
            return copy;
        }
    }

    @Override
    protected void paintComponent(Graphics g) {
        long t0 = System.nanoTime();
        synchronized (frameLock) {
            if (front == null) {
                g.setColor(getBackground());
                g.fillRect(0, 0, getWidth(), getHeight());
            } else if (front.getWidth() == getWidth() && front.getHeight() == getHeight()) {
                g.drawImage(front, 0, 0, null);
            } else if (front.getWidth() == surfaceSize().width && front.getHeight() == surfaceSize().height) {
                g.drawImage(front, 0, 0, getWidth(), getHeight(), null);  // device pixels one to one
            } else {
                // Between a resize and the first frame at the new size: stretch the last one.
                ((Graphics2D) g).setRenderingHint(RenderingHints.KEY_INTERPOLATION,
                                                  RenderingHints.VALUE_INTERPOLATION_BILINEAR);
                g.drawImage(front, 0, 0, getWidth(), getHeight(), null);
            }
        }
        stats.paints.incrementAndGet();
        stats.paintNanos.addAndGet(System.nanoTime() - t0);
    }

    /** Frame pixels of a panel point. */
    private float fx(double x) {
        int w = getWidth();
        return (float) (frameWidth > 0 && w > 0 ? x * frameWidth / w : x);
    }

    private float fy(double y) {
        int h = getHeight();
        return (float) (frameHeight > 0 && h > 0 ? y * frameHeight / h : y);
    }

    private void touch(char kind, int id, float x, float y) {
        toCore.accept(() -> {
            switch (kind) {
                case 'b' -> EngineRenderer.nativeTouchesBegin(id, x, y);
                case 'm' -> EngineRenderer.nativeTouchesMove(id, x, y);
                case 'e' -> EngineRenderer.nativeTouchesEnd(id, x, y);
                default -> EngineRenderer.nativeTouchesCancel(id, x, y);
            }
        });
    }

    private void endPinch() {
        if (!pinchDown) return;
        pinchDown = false;
        pinchEnd.stop();
        touch('e', PINCH_A, fx(pinchX - pinchHalf), fy(pinchY));
        touch('e', PINCH_B, fx(pinchX + pinchHalf), fy(pinchY));
    }

    /** Ends whatever gesture is in progress (the screen is being left). */
    void cancelGestures() {
        endPinch();
        if (fingerDown) touch('c', FINGER, 0, 0);
        if (panDown) {
            touch('c', PINCH_A, fx(panX - TWO_FINGER_HALF), fy(panY));
            touch('c', PINCH_B, fx(panX + TWO_FINGER_HALF), fy(panY));
        }
        fingerDown = panDown = false;
    }

    private final class Mouse extends MouseAdapter {
        @Override
        public void mousePressed(MouseEvent e) {
            requestFocusInWindow();
            endPinch();
            if (SwingUtilities.isLeftMouseButton(e) && !fingerDown && !panDown) {
                fingerDown = true;
                touch('b', FINGER, fx(e.getX()), fy(e.getY()));
            } else if ((SwingUtilities.isRightMouseButton(e) || SwingUtilities.isMiddleMouseButton(e)) && !fingerDown
                       && !panDown) {
                panDown = true;
                panX = e.getX();
                panY = e.getY();
                touch('b', PINCH_A, fx(panX - TWO_FINGER_HALF), fy(panY));
                touch('b', PINCH_B, fx(panX + TWO_FINGER_HALF), fy(panY));
            }
        }

        @Override
        public void mouseDragged(MouseEvent e) {
            if (fingerDown) {
                touch('m', FINGER, fx(e.getX()), fy(e.getY()));
            } else if (panDown) {
                // Both fingers move by the same step, so the core sees a translation.
                panX = e.getX();
                panY = e.getY();
                touch('m', PINCH_A, fx(panX - TWO_FINGER_HALF), fy(panY));
                touch('m', PINCH_B, fx(panX + TWO_FINGER_HALF), fy(panY));
            }
        }

        @Override
        public void mouseReleased(MouseEvent e) {
            if (fingerDown && SwingUtilities.isLeftMouseButton(e)) {
                fingerDown = false;
                touch('e', FINGER, fx(e.getX()), fy(e.getY()));
            } else if (panDown && !SwingUtilities.isLeftMouseButton(e)) {
                panDown = false;
                touch('e', PINCH_A, fx(panX - TWO_FINGER_HALF), fy(panY));
                touch('e', PINCH_B, fx(panX + TWO_FINGER_HALF), fy(panY));
            }
        }

        @Override
        public void mouseWheelMoved(MouseWheelEvent e) {
            if (fingerDown || panDown) return;
            double notches = e.getPreciseWheelRotation();
            if (notches == 0 || !Double.isFinite(notches)) return;
            float limit = Math.max(TWO_FINGER_HALF * 2, Math.min(getWidth(), getHeight()) * 0.45f);
            if (!pinchDown) {
                pinchDown = true;
                pinchX = e.getX();
                pinchY = e.getY();
                pinchHalf = TWO_FINGER_HALF;
                touch('b', PINCH_A, fx(pinchX - pinchHalf), fy(pinchY));
                touch('b', PINCH_B, fx(pinchX + pinchHalf), fy(pinchY));
            }
            // Wheel up (away from the player) spreads the fingers: zoom in.
            float half = (float) (pinchHalf * Math.pow(WHEEL_FACTOR, -notches));
            half = Math.max(8, Math.min(limit, half));
            if (half != pinchHalf) {
                pinchHalf = half;
                touch('m', PINCH_A, fx(pinchX - pinchHalf), fy(pinchY));
                touch('m', PINCH_B, fx(pinchX + pinchHalf), fy(pinchY));
            }
            if (half <= 8 || half >= limit) {
                endPinch();  // the fingers are as close or as far as they go: the next notch starts afresh
            } else {
                pinchEnd.restart();
            }
        }
    }
}
