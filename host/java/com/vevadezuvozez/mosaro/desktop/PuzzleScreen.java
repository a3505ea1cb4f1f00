package com.vevadezuvozez.mosaro.desktop;

import com.vevadezuvozez.generic.GenAppUtils;
import com.vevadezuvozez.mosaro.MosPuzzleActivity;
import java.awt.BasicStroke;
import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Dimension;
import java.awt.FlowLayout;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.ActionEvent;
import java.awt.event.InputEvent;
import java.awt.event.KeyEvent;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import javax.swing.AbstractAction;
import javax.swing.AbstractButton;
import javax.swing.BorderFactory;
import javax.swing.Box;
import javax.swing.BoxLayout;
import javax.swing.JButton;
import javax.swing.JComboBox;
import javax.swing.JComponent;
import javax.swing.JLabel;
import javax.swing.JOptionPane;
import javax.swing.JPanel;
import javax.swing.JToggleButton;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;
import javax.swing.Timer;

/**
 * The puzzle screen: the board, a top bar (back, name, play time, undo, redo, settings), the palette
 * bar, and the alternate bar with the less frequent commands (check, restart, show solution, frozen
 * panes, rulers, pin). Every query and command goes to the core thread; the answers come back here.
 */
final class PuzzleScreen extends JPanel {
    static final String CURSOR_TIP = "Tip: with the precision cursor, drag anywhere on the board to move the "
                                     + "cursor, then tap to paint the cell under it.";
    /** The rulers menu; an entry's index is its state, MosPuzzleActivity.RULERS_OFF to RULERS_LOCKED. */
    static final String[] RULERS = {"Rulers off", "Rulers follow", "Rulers locked"};

    /** What the bars show, read from the core in one go. */
    record State(int[] colours, int current, boolean undo, boolean redo, boolean solved, boolean cleared,
                 boolean freeze, int rulers, boolean pinned, long playSeconds) {}

    private final MosaroDesktop app;
    private final MosPuzzleActivity activity;
    final BoardPanel board;

    private final JLabel title = new JLabel();
    private final JLabel time = new JLabel("0:00");
    private final JButton undo = button("Undo", "undo", "Undo (Ctrl+Z)");
    private final JButton redo = button("Redo", "redo", "Redo (Ctrl+Y or Ctrl+Shift+Z)");
    private final JPanel palette = new JPanel(new FlowLayout(FlowLayout.CENTER, 6, 4));
    private final List<Swatch> swatches = new ArrayList<>();
    private final JPanel alternate = new JPanel(new FlowLayout(FlowLayout.CENTER, 6, 2));
    private final JToggleButton more = new JToggleButton("More");
    private final JToggleButton freeze = new JToggleButton("Freeze panes");
    private final JComboBox<String> rulers = new JComboBox<>(RULERS);
    private final JToggleButton pin = new JToggleButton("Pin bar");
    private final JButton check = button("Check", "check", "Count the errors and show them");
    private final JButton restart = button("Restart", "restart", "Clear the board and the play time");
    private final JButton solution = button("Show solution", "solution", "Fill in the picture");
    private final JButton hint = button("Hint", "hint", "Show and explain the next logical step");
    private final JButton fix = button("Fix errors", "fix", "Take back every cell that does not belong to the picture");
    private final Timer clock;
    private String puzzleId;
    private State state;
    private boolean updating;  // true while the controls are set from the core's state
    private boolean solutionShown;  // the puzzle was solved by "Show solution", not by play

    PuzzleScreen(MosaroDesktop app, MosPuzzleActivity activity, BoardPanel board) {
        super(new BorderLayout());
        setName("puzzle");
        this.app = app;
        this.activity = activity;
        this.board = board;

        JButton back = button("< Puzzles", "back", "Back to the puzzles (Esc); your progress is saved");
        back.addActionListener(e -> app.showCatalog());
        JButton settings = button("Settings", "settings", "Board settings");
        settings.addActionListener(e -> openSettings());
        undo.addActionListener(e -> command(activity::nativeUndo));
        redo.addActionListener(e -> command(activity::nativeRedo));
        title.setFont(title.getFont().deriveFont(Font.BOLD, 15f));
        // A long name gives way (shown with "...") rather than push the bar's buttons out of the window.
        title.setMinimumSize(new Dimension(40, 20));
        time.setName("time");
        time.setFont(time.getFont().deriveFont(Font.PLAIN, 14f));
        time.setToolTipText("Play time");
        JPanel top = new JPanel();
        top.setLayout(new BoxLayout(top, BoxLayout.X_AXIS));
        top.setBorder(BorderFactory.createEmptyBorder(4, 6, 4, 6));
        top.add(back);
        top.add(Box.createHorizontalStrut(12));
        top.add(title);
        top.add(Box.createHorizontalGlue());
        top.add(time);
        top.add(Box.createHorizontalStrut(12));
        top.add(undo);
        top.add(redo);
        addViewButtons(top);
        top.add(Box.createHorizontalStrut(6));
        top.add(settings);
        add(top, BorderLayout.NORTH);
        add(board, BorderLayout.CENTER);

        check.addActionListener(e -> checkBoard());
        restart.addActionListener(e -> {
            if (confirm("Start this puzzle again? The board and the play time are cleared.")) {
                String id = puzzleId;
                solutionShown = false;
                command(activity::nativeRestart);
                app.catalog.forgetRevealed(id);
            }
        });
        solution.addActionListener(e -> {
            if (confirm("Show the solution? The puzzle counts as revealed, not solved.")) {
                solutionShown = true;
                String id = puzzleId;
                // The catalogue keeps the time played before the picture was shown.
                app.core.callThen(() -> {
                    long played = activity.nativeGetPlayTime();
                    activity.nativeSolve();
                    app.pump.poke();
                    return played;
                }, played -> {
                    app.catalog.markRevealed(id, played);
                    refresh();
                });
            }
        });
        hint.addActionListener(e -> command(activity::nativeShowAssistant));
        fix.addActionListener(e -> command(activity::nativeFixErrors));
        freeze.setName("freeze");
        freeze.setToolTipText("Keep the clue panes on screen while the grid moves (F)");
        freeze.addActionListener(e -> {
            boolean frozen = freeze.isSelected();
            if (!updating) command(() -> activity.nativeSetPanesFreeze(frozen));
        });
        rulers.setName("rulers");
        rulers.addActionListener(e -> {
            int state = rulers.getSelectedIndex();
            if (!updating) command(() -> activity.nativeSetRulersState(state));
        });
        pin.setName("pin");
        pin.setToolTipText("Keep this bar open");
        pin.addActionListener(e -> {
            if (updating) return;
            boolean pinned = pin.isSelected();
            command(() -> activity.nativeSetAlternateBarPinned(pinned));
            showAlternate(pinned || more.isSelected());
        });
        more.setName("more");
        more.setToolTipText("More commands");
        more.addActionListener(e -> showAlternate(more.isSelected() || pin.isSelected()));
        for (JComponent c : new JComponent[] {check, hint, fix, restart, solution, freeze, rulers, pin}) alternate.add(c);
        // Keys belong to the board: Space, Enter and the arrows must not press or turn a control.
        for (JComponent c : new JComponent[] {more, freeze, rulers, pin}) c.setFocusable(false);
        alternate.setName("alternate");
        JPanel bottom = new JPanel(new BorderLayout());
        JPanel paletteRow = new JPanel(new BorderLayout());
        paletteRow.add(palette, BorderLayout.CENTER);
        paletteRow.add(more, BorderLayout.EAST);
        paletteRow.setBorder(BorderFactory.createEmptyBorder(2, 6, 2, 6));
        // The swatches arrive after the renderer starts: keep the row's height from the start.
        palette.setPreferredSize(new Dimension(10, 52));
        bottom.add(paletteRow, BorderLayout.NORTH);
        bottom.add(alternate, BorderLayout.SOUTH);
        add(bottom, BorderLayout.SOUTH);

        bindKeys();
        // Every second: the play time, and a solve by play (which sends no change code of its own).
        clock = new Timer(1000, e -> refresh());
    }

    private static JButton button(String text, String name, String tip) {
        JButton b = new JButton(text);
        b.setName(name);
        b.setToolTipText(tip);
        b.setFocusable(false);
        return b;
    }

    private void bindKeys() {
        key(KeyStroke.getKeyStroke(KeyEvent.VK_Z, InputEvent.CTRL_DOWN_MASK), "undo", () -> clickIfEnabled(undo));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_Y, InputEvent.CTRL_DOWN_MASK), "redo", () -> clickIfEnabled(redo));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_Z, InputEvent.CTRL_DOWN_MASK | InputEvent.SHIFT_DOWN_MASK), "redo2",
            () -> clickIfEnabled(redo));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0), "back", app::showCatalog);
        key(KeyStroke.getKeyStroke(KeyEvent.VK_F, 0), "freeze", () -> clickIfEnabled(freeze));
        for (int k = 1; k <= 9; ++k) {
            int colour = k;
            key(KeyStroke.getKeyStroke((char) ('0' + k)), "colour" + k, () -> chooseColour(colour));
            key(KeyStroke.getKeyStroke(KeyEvent.VK_NUMPAD0 + k, 0), "pad" + k, () -> chooseColour(colour));
        }
        bindPlayKeys();
    }

    /** Zoom buttons, fit and the how-to page, beside undo and redo. */
    private void addViewButtons(JPanel top) {
        JButton out = button("\u2212", "zoomOut", "Zoom out about the cursor (-)");
        JButton in = button("+", "zoomIn", "Zoom in about the cursor (+)");
        JButton fit = button("Fit", "fit", "Show the whole board (0)");
        JButton help = button("?", "help", "How to play (F1)");
        out.addActionListener(e -> zoomAtCursor(1 / KEY_ZOOM));
        in.addActionListener(e -> zoomAtCursor(KEY_ZOOM));
        fit.addActionListener(e -> command(activity::nativeZoomToFit));
        help.addActionListener(e -> HowToPlay.show(this, this::focusBoard));
        top.add(Box.createHorizontalStrut(6));
        for (JButton b : new JButton[] {out, in, fit, help}) top.add(b);
    }

    /** Zoom factor of one + or - press. */
    static final float KEY_ZOOM = 1.25f;

    private void zoomAtCursor(float factor) {
        command(() -> activity.nativeZoomAtCursor(factor));
    }

    /**
     * Keyboard play: the arrows move the precision cursor a cell (with Shift five), Space or Enter taps
     * at the cursor with the chosen colour or the blank tool, X, Backspace or Delete marks a blank, + and
     * - zoom about the cursor, 0 fits the board. Space held with the left button pans instead, and then
     * makes no tap.
     */
    private void bindPlayKeys() {
        int[][] arrows = {{KeyEvent.VK_UP, -1, 0}, {KeyEvent.VK_DOWN, 1, 0}, {KeyEvent.VK_LEFT, 0, -1},
                          {KeyEvent.VK_RIGHT, 0, 1}};
        for (int[] a : arrows) {
            int dr = a[1], dc = a[2];
            key(KeyStroke.getKeyStroke(a[0], 0), "cursor" + a[0], () -> command(() -> activity.nativeMoveCursor(dr, dc)));
            key(KeyStroke.getKeyStroke(a[0], InputEvent.SHIFT_DOWN_MASK), "cursor5" + a[0],
                () -> command(() -> activity.nativeMoveCursor(5 * dr, 5 * dc)));
        }
        key(KeyStroke.getKeyStroke(KeyEvent.VK_SPACE, 0, false), "spaceDown", () -> board.setSpaceHeld(true));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_SPACE, 0, true), "spaceUp", () -> {
            board.setSpaceHeld(false);
            if (!board.spacePanned()) tapAtCursor(-1);
        });
        key(KeyStroke.getKeyStroke(KeyEvent.VK_ENTER, 0), "tap", () -> tapAtCursor(-1));
        for (int k : new int[] {KeyEvent.VK_X, KeyEvent.VK_BACK_SPACE, KeyEvent.VK_DELETE})
            key(KeyStroke.getKeyStroke(k, 0), "blank" + k, () -> tapAtCursor(BoardPanel.BLANK_TOOL));
        for (char c : new char[] {'+', '='}) key(KeyStroke.getKeyStroke(c), "zoomIn" + c, () -> zoomAtCursor(KEY_ZOOM));
        key(KeyStroke.getKeyStroke('-'), "zoomOut", () -> zoomAtCursor(1 / KEY_ZOOM));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_ADD, 0), "padIn", () -> zoomAtCursor(KEY_ZOOM));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_SUBTRACT, 0), "padOut", () -> zoomAtCursor(1 / KEY_ZOOM));
        key(KeyStroke.getKeyStroke('0'), "fit", () -> command(activity::nativeZoomToFit));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_NUMPAD0, 0), "padFit", () -> command(activity::nativeZoomToFit));
        key(KeyStroke.getKeyStroke(KeyEvent.VK_F1, 0), "help", () -> HowToPlay.show(this, this::focusBoard));
    }

    /** A tap at the cursor: with the chosen colour (or the blank tool, when chosen), or with the blank. */
    private void tapAtCursor(int tool) {
        if (state == null || state.solved()) return;
        command(() -> activity.nativeTapCursor(tool));
    }

    private void key(KeyStroke stroke, String name, Runnable action) {
        getInputMap(WHEN_IN_FOCUSED_WINDOW).put(stroke, name);
        getActionMap().put(name, new AbstractAction() {
            @Override
            public void actionPerformed(ActionEvent e) {
                if (isShowing()) action.run();
            }
        });
    }

    private static void clickIfEnabled(AbstractButton b) {
        if (b.isEnabled()) b.doClick(0);
    }

    /** Runs a command on the core thread, wakes the pump and reads the state back. */
    private void command(Runnable nativeCall) {
        app.core.post(() -> {
            nativeCall.run();
            app.pump.poke();
        });
        refresh();
    }

    private boolean confirm(String question) {
        boolean ok = JOptionPane.showConfirmDialog(this, question, "Mosaro", JOptionPane.OK_CANCEL_OPTION)
                     == JOptionPane.OK_OPTION;
        focusBoard();
        return ok;
    }

    /** Gives the keys back to the board after a dialog (not every window manager does). */
    private void focusBoard() {
        java.awt.Window w = SwingUtilities.getWindowAncestor(this);
        if (w != null) w.toFront();
        board.requestFocus();
    }

    private void checkBoard() {
        app.core.callThen(() -> {
            activity.nativeShowErrors();
            app.pump.poke();
            return activity.nativeGetErrorsCount();
        }, n -> app.toasts.show(n < 0 ? "Nothing to check" : n == 0 ? "No errors so far" : n == 1 ? "1 error"
                                                                                             : n + " errors"));
    }

    void chooseColour(int colour) {
        // Colour 0 is the blank tool: taps and lines then mark blanks.
        if (state == null || colour < 0 || colour >= state.colours().length || state.solved()) return;
        command(() -> activity.nativeSetCurColor(colour));
    }

    private void openSettings() {
        Map<String, Boolean> current = app.core.call(() -> {
            Map<String, Boolean> m = new LinkedHashMap<>();
            for (String[] s : SettingsDialog.SETTINGS)
                m.put(s[0], GenAppUtils.nativeGetBoolSetting(s[0], Boolean.parseBoolean(s[2])));
            return m;
        });
        new SettingsDialog(SwingUtilities.getWindowAncestor(this), current, values -> app.core.callThen(() -> {
            boolean written = true;
            for (var e : values.entrySet()) written &= GenAppUtils.nativeSetBoolSetting(e.getKey(), e.getValue());
            activity.nativeSettingsChanged();
            app.pump.poke();
            return written;
        }, written -> {
            if (!written) app.toasts.show("Settings could not be saved; they apply until you quit");
            refresh();
            refreshSymbols();
        })).setVisible(true);
        focusBoard();
    }

    /** Swing thread: the screen shows this puzzle (its frames come once the renderer has started). */
    void enter(String id, String name) {
        puzzleId = id;
        state = null;
        solutionShown = false;
        title.setText(name);
        time.setText("0:00");
        undo.setEnabled(false);
        redo.setEnabled(false);
        palette.removeAll();
        swatches.clear();
        clock.start();
    }

    void leave() {
        clock.stop();
        board.cancelGestures();
        puzzleId = null;
    }

    String puzzleId() {
        return puzzleId;
    }

    State state() {
        return state;
    }

    /** Swing thread: a change code from the core. */
    void onChange(int code) {
        if (puzzleId == null) return;
        // Solved, by play or by "Show solution": the state read back says so (apply).
        refresh();
    }

    /** Reads the state from the core and updates the bars. */
    void refresh() {
        app.core.callThen(() -> new State(activity.nativeGetColors(), activity.nativeGetCurColor(),
                                          activity.nativeHasUndo(), activity.nativeHasRedo(), activity.nativeIsSolved(),
                                          activity.nativeIsCleared(), activity.nativeGetPanesFreeze(),
                                          activity.nativeGetRulersState(), activity.nativeGetAlternateBarPinned(),
                                          activity.nativeGetPlayTime()),
                          this::apply);
    }

    private void apply(State s) {
        // No colours: the core has not opened this puzzle yet (its renderer start is still queued).
        if (puzzleId == null || s.colours() == null) return;
        int[] colours = s.colours();
        if (state == null || !java.util.Arrays.equals(colours, state.colours())) buildPalette(colours);
        // Solved since the last reading: the player's last cell, or the solution shown.
        if (state != null && !state.solved() && s.solved())
            app.toasts.show(solutionShown ? "Here is the picture"
                                          : "Solved in " + CatalogScreen.formatTime(s.playSeconds()) + "!");
        state = s;
        updating = true;
        try {
            undo.setEnabled(s.undo());
            redo.setEnabled(s.redo());
            for (Swatch w : swatches) {
                w.setSelected(w.colour == s.current());
                w.setEnabled(!s.solved());
            }
            check.setEnabled(!s.solved());
            hint.setEnabled(!s.solved());
            fix.setEnabled(!s.solved());
            solution.setEnabled(!s.solved());
            freeze.setSelected(s.freeze());
            rulers.setSelectedIndex(
                Math.max(MosPuzzleActivity.RULERS_OFF, Math.min(MosPuzzleActivity.RULERS_LOCKED, s.rulers())));
            pin.setSelected(s.pinned());
            showAlternate(s.pinned() || more.isSelected());
            time.setText(CatalogScreen.formatTime(s.playSeconds()));
        } finally {
            updating = false;
        }
    }

    private void showAlternate(boolean visible) {
        alternate.setVisible(visible);
        more.setVisible(!pin.isSelected());
        revalidate();
    }

    private void buildPalette(int[] colours) {
        palette.removeAll();
        swatches.clear();
        // Colour 0 is the background: its entry is the blank tool (an X); the player paints with 1 and up.
        for (int i = 0; i < colours.length; ++i) {
            Swatch w = new Swatch(i, colours[i]);
            w.addActionListener(e -> chooseColour(w.colour));
            swatches.add(w);
            palette.add(w);
        }
        palette.revalidate();
        palette.repaint();
        refreshSymbols();
    }

    /** Draws the colour symbols on the swatches when the stored setting asks for them. */
    void refreshSymbols() {
        int count = 0;  // the largest colour of a swatch (the blank tool, 0, has no symbol)
        for (Swatch w : swatches) count = Math.max(count, w.colour);
        int last = count;
        app.core.callThen(() -> {
            byte[][] glyphs = new byte[last + 1][];
            if (!GenAppUtils.nativeGetBoolSetting(ColorSymbols.SETTING, false)) return glyphs;
            for (int i = 1; i <= last; ++i) glyphs[i] = activity.nativeGetColorSymbol(i, ColorSymbols.SIDE);
            return glyphs;
        }, glyphs -> {
            for (Swatch w : swatches)
                if (w.colour < glyphs.length) w.setSymbol(ColorSymbols.image(glyphs[w.colour], w.rgb));
        });
    }

    /** A palette button: the colour, its key number, a ring when current. */
    static final class Swatch extends JToggleButton {
        final int colour;
        final Color rgb;
        private java.awt.image.BufferedImage symbol;  // the colour symbol, when shown

        Swatch(int colour, int rgb) {
            this.colour = colour;
            this.rgb = new Color(rgb);
            setName("colour" + colour);
            setToolTipText(colour == 0 ? "Blank tool: taps and lines mark blanks (a single blank: X at the cursor, "
                                         + "or the right button)"
                                       : "Colour " + colour + (colour <= 9 ? " (key " + colour + ")" : ""));
            setPreferredSize(new Dimension(44, 44));
            setFocusable(false);
            setContentAreaFilled(false);
            setBorderPainted(false);
        }

        void setSymbol(java.awt.image.BufferedImage image) {
            symbol = image;
            repaint();
        }

        @Override
        protected void paintComponent(Graphics g) {
            Graphics2D g2 = (Graphics2D) g.create();
            g2.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            int s = Math.min(getWidth(), getHeight()) - 8, x = (getWidth() - s) / 2, y = (getHeight() - s) / 2;
            if (isSelected()) {
                g2.setColor(new Color(0x1F2A30));
                g2.setStroke(new BasicStroke(3f));
                g2.drawOval(x - 2, y - 2, s + 3, s + 3);
            }
            g2.setColor(isEnabled() ? rgb : rgb.darker());
            g2.fillOval(x + 2, y + 2, s - 4, s - 4);
            g2.setColor(new Color(0, 0, 0, 70));
            g2.setStroke(new BasicStroke(1f));
            g2.drawOval(x + 2, y + 2, s - 4, s - 4);
            if (colour == 0) {
                // The blank tool: a cross, as blanks are marked.
                int m = s / 3;
                g2.setColor(new Color(0x55, 0x60, 0x66));
                g2.setStroke(new BasicStroke(2.5f, BasicStroke.CAP_ROUND, BasicStroke.JOIN_ROUND));
                g2.drawLine(x + m, y + m, x + s - m, y + s - m);
                g2.drawLine(x + s - m, y + m, x + m, y + s - m);
            } else if (symbol != null) {
                g2.drawImage(symbol, (getWidth() - symbol.getWidth()) / 2, (getHeight() - symbol.getHeight()) / 2, null);
            } else if (colour <= 9) {
                boolean dark = (rgb.getRed() * 299 + rgb.getGreen() * 587 + rgb.getBlue() * 114) / 1000 < 140;
                g2.setColor(dark ? Color.WHITE : Color.BLACK);
                g2.setFont(getFont().deriveFont(Font.BOLD, 13f));
                String n = Integer.toString(colour);
                var fm = g2.getFontMetrics();
                g2.drawString(n, (getWidth() - fm.stringWidth(n)) / 2,
                              (getHeight() + fm.getAscent() - fm.getDescent()) / 2);
            }
            g2.dispose();
        }
    }
}
