package com.vevadezuvozez.mosaro.desktop;

import java.awt.BorderLayout;
import java.awt.Component;
import java.awt.Dimension;
import java.awt.Window;
import java.awt.event.KeyEvent;
import javax.swing.AbstractAction;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JComponent;
import javax.swing.JDialog;
import javax.swing.JEditorPane;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.KeyStroke;
import javax.swing.SwingUtilities;

/** The "How to play" page: the rules in short, the controls, check-off and the precision cursor. */
final class HowToPlay {
    static final String TITLE = "How to play";

    /** The controls, one row each: what to do, and how (the README's table says the same). */
    static final String[][] CONTROLS = {
        {"Paint a cell", "Left click (acts at the precision cursor when it is on), or Space / Enter at the cursor"},
        {"Paint a line", "Hold the left button on a cell, then drag along its row or column"},
        {"Mark blanks", "Right button: click, or hold and drag along a line; X or Backspace at the cursor; "
                            + "or choose the X tool in the palette"},
        {"Choose a colour", "Click it in the palette, or keys 1 to 9"},
        {"Move the cursor", "Drag anywhere on the board, or the arrow keys (Shift: five cells)"},
        {"Zoom", "The wheel, about the pointer; + and - (or the buttons), about the cursor"},
        {"Show the whole board", "0, or Fit"},
        {"Move the board", "Middle button drag, or Space held with a left drag"},
        {"Read a long line", "Rest the pointer over it: its row and column are shaded"},
        {"Undo, redo", "Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z"},
        {"Keep the clues on screen", "F, or Freeze panes"},
        {"Back to the puzzles", "Esc; your progress is saved"},
    };

    private HowToPlay() {}

    static String html() {
        StringBuilder rows = new StringBuilder();
        for (String[] r : CONTROLS)
            rows.append("<tr><td valign='top'><b>").append(r[0]).append("</b></td><td>").append(r[1]).append("</td></tr>");
        return "<html><body style='font-family:sans-serif;font-size:11pt;margin:10px'>"
            + "<h2>How to play</h2>"
            + "<p>Each number beside a row or above a column is the length of a run of cells of its colour, "
            + "in the order the runs come. Runs of one colour have at least one blank between them; runs of "
            + "different colours may touch. Paint the runs and mark the cells that stay empty as blanks: the "
            + "picture appears when every run is in place.</p>"
            + "<table cellpadding='3'>" + rows + "</table>"
            + "<h3>The precision cursor</h3>"
            + "<p>It is on by default (Settings). A drag anywhere moves the cursor by the drag, and a click or "
            + "Space paints the cell under the cursor, not under the pointer: fine work on small cells without "
            + "covering them. Turn it off to paint where you click.</p>"
            + "<h3>Check-off</h3>"
            + "<p>When a row's or column's cells match its clues, its numbers are checked off (drawn paler, "
            + "still readable). Click a clue to check it off or back on by hand. Check counts the wrong cells "
            + "and crosses them out.</p>"
            + "<h3>Show solution</h3>"
            + "<p>Fills in the picture. The puzzle is then listed as revealed, with the time played before, "
            + "not as solved.</p></body></html>";
    }

    /**
     * Opens the page over the window of the component; Esc or Close shuts it, and then afterClose gives
     * the keys back (not every window manager returns the focus to the window below).
     */
    static JDialog show(Component over, Runnable afterClose) {
        Window owner = over == null ? null : SwingUtilities.getWindowAncestor(over);
        JDialog d = new JDialog(owner, TITLE, java.awt.Dialog.ModalityType.MODELESS);
        d.setName("howToPlay");
        JEditorPane text = new JEditorPane("text/html", html());
        text.setEditable(false);
        text.setCaretPosition(0);
        JScrollPane scroll = new JScrollPane(text);
        scroll.setPreferredSize(new Dimension(560, 600));
        JButton close = new JButton("Close");
        close.setName("close");
        close.addActionListener(e -> d.dispose());
        JPanel foot = new JPanel(new BorderLayout());
        foot.setBorder(BorderFactory.createEmptyBorder(6, 10, 8, 10));
        foot.add(close, BorderLayout.EAST);
        d.getContentPane().add(scroll, BorderLayout.CENTER);
        d.getContentPane().add(foot, BorderLayout.SOUTH);
        d.getRootPane().getInputMap(JComponent.WHEN_IN_FOCUSED_WINDOW).put(KeyStroke.getKeyStroke(KeyEvent.VK_ESCAPE, 0),
                                                                             "close");
        d.getRootPane().getActionMap().put("close", new AbstractAction() {
            @Override
            public void actionPerformed(java.awt.event.ActionEvent e) {
                d.dispose();
            }
        });
        d.getRootPane().setDefaultButton(close);
        d.addWindowListener(new java.awt.event.WindowAdapter() {
            @Override
            public void windowClosed(java.awt.event.WindowEvent e) {
                if (owner != null) owner.toFront();
                if (afterClose != null) afterClose.run();
            }
        });
        d.pack();
        d.setLocationRelativeTo(owner);
        d.setVisible(true);
        return d;
    }
}
