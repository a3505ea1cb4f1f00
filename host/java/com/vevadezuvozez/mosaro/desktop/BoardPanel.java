package com.vevadezuvozez.mosaro.desktop;

import com.vevadezuvozez.engine.EngineRenderer;
import com.vevadezuvozez.mosaro.MosPuzzleActivity;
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

/**
 * Shows the core's frames and turns the mouse into moves. The left button is one finger (touches);
 * the right button held paints blanks along a line (the core's stroke entries, no touch); the middle
 * button, or the left one while Space is held, is a two-finger pan; the wheel zooms about the pointer
 * (the core's zoom entry, no touch, so it never paints); the pointer resting over the board shows its
 * row and column. Points go to the core thread in window pixels, y down, scaled to the frame when the
 * panel and frame sizes differ.
 */
final class BoardPanel extends JComponent {
    static final int FINGER = 0, PINCH_A = 1, PINCH_B = 2;
    /** Half the distance between the two fingers of a pan or the start of a pinch. */
    static final float TWO_FINGER_HALF = 60;
    /** Zoom factor per wheel notch (away from the player zooms in). */
    static final double WHEEL_FACTOR = 1.15;
    /** The tool the right button paints with: the blank. */
    static final int BLANK_TOOL = 0;

    private final Consumer<Runnable> toCore;  // runs the touch on the core thread and wakes the pump
    // Runs a call on the core thread without waking the pump: the pump still asks the core at every
    // frame interval whether its picture changed, so a hover that moves nothing draws no frame.
    private final Consumer<Runnable> toCoreQuietly;
    private final FramePump.Stats stats;
    private final Object frameLock = new Object();
    private BufferedImage front, back;  // front is painted; back is filled on the core thread
    private int frameWidth, frameHeight;
    private long presented;  // frames handed over so far (under frameLock)

    private final MosPuzzleActivity activity;
    private boolean fingerDown, panDown, strokeDown;
    private boolean spaceHeld, spacePanned;  // Swing thread: Space is down; it moved the board
    private float panX, panY;
    private Consumer<Dimension> onResize = d -> {};
    /** Event-to-frame probe of the measurement: the time of the last input, and of the paint showing it. */
    final LatencyProbe latency = new LatencyProbe();

    BoardPanel(Consumer<Runnable> toCore, Consumer<Runnable> toCoreQuietly, FramePump.Stats stats,
               MosPuzzleActivity activity) {
        this.toCore = toCore;
        this.toCoreQuietly = toCoreQuietly;
        this.stats = stats;
        this.activity = activity;
        setOpaque(true);
        setBackground(new Color(0xDA, 0xE4, 0xE5));
        setFocusable(true);
        latency.attach(this);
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
            ++presented;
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
        long shown;
        synchronized (frameLock) {
            shown = presented;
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
        long t1 = System.nanoTime();
        stats.paintNanos.addAndGet(t1 - t0);
        latency.painted(shown, t1);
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

    private void pan(char kind, float x, float y) {
        touch(kind, PINCH_A, fx(x - TWO_FINGER_HALF), fy(y));
        touch(kind, PINCH_B, fx(x + TWO_FINGER_HALF), fy(y));
    }

    private void core(Runnable r) {
        toCore.accept(r);
    }

    /** Frames handed to the panel so far. */
    long presentedFrames() {
        synchronized (frameLock) {
            return presented;
        }
    }

    /** Swing thread: Space went down or up (Space with the left button pans). */
    void setSpaceHeld(boolean held) {
        if (held && !spaceHeld) spacePanned = false;
        spaceHeld = held;
    }

    /** True when the Space press that just ended moved the board (then it is no tap). */
    boolean spacePanned() {
        return spacePanned;
    }

    /** Ends whatever is in progress (the screen is being left). */
    void cancelGestures() {
        if (fingerDown) touch('c', FINGER, 0, 0);
        if (panDown) pan('c', panX, panY);
        if (strokeDown) core(activity::nativeStrokeEnd);
        core(() -> activity.nativeSetHover(false, 0, 0));
        fingerDown = panDown = strokeDown = spaceHeld = false;
    }

    private final class Mouse extends MouseAdapter {
        @Override
        public void mousePressed(MouseEvent e) {
            requestFocusInWindow();
            if (fingerDown || panDown || strokeDown) return;
            boolean left = SwingUtilities.isLeftMouseButton(e);
            float x = fx(e.getX()), y = fy(e.getY());
            latency.input();
            if (left && !spaceHeld) {
                fingerDown = true;
                core(() -> activity.nativeSetHover(false, 0, 0));
                touch('b', FINGER, x, y);
            } else if (SwingUtilities.isRightMouseButton(e)) {
                strokeDown = true;
                core(() -> activity.nativeStrokeBegin(x, y, BLANK_TOOL));
            } else if (left || SwingUtilities.isMiddleMouseButton(e)) {
                panDown = true;
                spacePanned |= left;
                panX = e.getX();
                panY = e.getY();
                pan('b', panX, panY);
            }
        }

        @Override
        public void mouseDragged(MouseEvent e) {
            latency.input();
            if (fingerDown) {
                touch('m', FINGER, fx(e.getX()), fy(e.getY()));
            } else if (strokeDown) {
                float x = fx(e.getX()), y = fy(e.getY());
                core(() -> activity.nativeStrokeMove(x, y));
            } else if (panDown) {
                // Both fingers move by the same step, so the core sees a translation.
                panX = e.getX();
                panY = e.getY();
                pan('m', panX, panY);
            }
        }

        @Override
        public void mouseReleased(MouseEvent e) {
            latency.input();
            if (fingerDown && SwingUtilities.isLeftMouseButton(e)) {
                fingerDown = false;
                touch('e', FINGER, fx(e.getX()), fy(e.getY()));
            } else if (strokeDown && SwingUtilities.isRightMouseButton(e)) {
                strokeDown = false;
                core(activity::nativeStrokeEnd);
            } else if (panDown && !SwingUtilities.isRightMouseButton(e)) {
                panDown = false;
                pan('e', panX, panY);
            }
        }

        @Override
        public void mouseMoved(MouseEvent e) {
            if (fingerDown || panDown || strokeDown) return;
            float x = fx(e.getX()), y = fy(e.getY());
            toCoreQuietly.accept(() -> activity.nativeSetHover(true, x, y));
        }

        @Override
        public void mouseExited(MouseEvent e) {
            if (!fingerDown && !panDown && !strokeDown) core(() -> activity.nativeSetHover(false, 0, 0));
        }

        @Override
        public void mouseWheelMoved(MouseWheelEvent e) {
            double notches = e.getPreciseWheelRotation();
            if (notches == 0 || !Double.isFinite(notches) || fingerDown || strokeDown) return;
            // Away from the player (a negative rotation) zooms in.
            float factor = (float) Math.pow(WHEEL_FACTOR, -Math.max(-10, Math.min(10, notches)));
            float x = fx(e.getX()), y = fy(e.getY());
            latency.input();
            core(() -> activity.nativeZoomAt(factor, x, y));
        }
    }

    /**
     * The time from an input event to the paint of the first frame handed over after it (the
     * measurement's probe; the window itself does not read it).
     */
    static final class LatencyProbe {
        private long inputNanos, inputFrame = -1, lastLatency = -1;
        private volatile BoardPanel panel;

        synchronized void input() {
            inputNanos = System.nanoTime();
            BoardPanel p = panel;
            inputFrame = p == null ? -1 : p.presentedFrames();
            lastLatency = -1;
        }

        synchronized void painted(long frame, long nanos) {
            if (inputFrame >= 0 && frame > inputFrame) {
                lastLatency = nanos - inputNanos;
                inputFrame = -1;
            }
        }

        /** Nanoseconds from the last input to the paint that showed it, or -1 while none has. */
        synchronized long last() {
            return lastLatency;
        }

        void attach(BoardPanel p) {
            panel = p;
        }
    }
}
