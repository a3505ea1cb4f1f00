package com.vevadezuvozez.mosaro.desktop;

import java.awt.Color;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.List;
import javax.swing.BorderFactory;
import javax.swing.JLabel;
import javax.swing.JLayeredPane;
import javax.swing.JRootPane;
import javax.swing.SwingConstants;
import javax.swing.Timer;

/**
 * Short messages over the bottom of the window that go away by themselves and never take the focus
 * or block input. One shows at a time; later ones wait their turn.
 */
final class Toasts {
    static final int SHORT_MILLIS = 2500, LONG_MILLIS = 6000;

    private final JRootPane rootPane;
    private final ArrayDeque<String[]> waiting = new ArrayDeque<>();
    private final List<String> shown = new ArrayList<>();
    private JLabel current;
    private final Timer hide;

    Toasts(JRootPane rootPane) {
        this.rootPane = rootPane;
        hide = new Timer(SHORT_MILLIS, e -> next());
        hide.setRepeats(false);
    }

    /** Swing thread: queues a message for a few seconds. */
    void show(String text) {
        enqueue(text, SHORT_MILLIS);
    }

    /** Swing thread: queues a longer message (tips). */
    void showLong(String text) {
        enqueue(text, LONG_MILLIS);
    }

    /** Every message shown so far, in order (tests read it). */
    List<String> history() {
        return List.copyOf(shown);
    }

    private void enqueue(String text, int millis) {
        if (text == null || text.isBlank()) return;
        waiting.add(new String[] {text, Integer.toString(millis)});
        if (current == null) next();
    }

    private void next() {
        JLayeredPane layers = rootPane.getLayeredPane();
        if (current != null) {
            layers.remove(current);
            layers.repaint(current.getBounds());
            current = null;
        }
        String[] item = waiting.poll();
        if (item == null) return;
        shown.add(item[0]);
        Bubble label = new Bubble();
        int maxW = Math.max(200, Math.min(560, layers.getWidth() - 40));
        label.setText(label.wrap(item[0], maxW));
        Dimension pref = label.getPreferredSize();
        int w = Math.min(pref.width, maxW);
        label.setBounds((layers.getWidth() - w) / 2, layers.getHeight() - pref.height - 90, w, pref.height);
        layers.add(label, JLayeredPane.POPUP_LAYER);
        current = label;
        layers.repaint(label.getBounds());
        hide.setInitialDelay(Integer.parseInt(item[1]));
        hide.restart();
    }

    private static String escape(String s) {
        return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;");
    }

    /** A rounded dark bubble with light text. */
    private static final class Bubble extends JLabel {
        Bubble() {
            super("", SwingConstants.CENTER);
            setForeground(Color.WHITE);
            setFont(getFont().deriveFont(Font.PLAIN, 15f));
            setBorder(BorderFactory.createEmptyBorder(10, 18, 10, 18));
            setOpaque(false);
        }

        /** The text as centred HTML lines, broken between words so that the bubble is at most maxWidth wide. */
        String wrap(String text, int maxWidth) {
            var fm = getFontMetrics(getFont());
            int room = maxWidth - getInsets().left - getInsets().right;
            StringBuilder html = new StringBuilder("<html><div style='text-align:center'>");
            StringBuilder line = new StringBuilder();
            for (String word : text.trim().split("\\s+")) {
                String candidate = line.length() == 0 ? word : line + " " + word;
                if (line.length() > 0 && fm.stringWidth(candidate) > room) {
                    html.append(escape(line.toString())).append("<br>");
                    line.setLength(0);
                    line.append(word);
                } else {
                    line.setLength(0);
                    line.append(candidate);
                }
            }
            return html.append(escape(line.toString())).append("</div></html>").toString();
        }

        @Override
        protected void paintComponent(Graphics g) {
            Graphics2D g2 = (Graphics2D) g.create();
            g2.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            g2.setColor(new Color(30, 34, 40, 225));
            g2.fillRoundRect(0, 0, getWidth(), getHeight(), 18, 18);
            g2.dispose();
            super.paintComponent(g);
        }
    }
}
