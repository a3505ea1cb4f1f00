package com.vevadezuvozez.mosaro.desktop;

import java.awt.BasicStroke;
import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Component;
import java.awt.Dimension;
import java.awt.Font;
import java.awt.Graphics;
import java.awt.Graphics2D;
import java.awt.RenderingHints;
import java.awt.event.KeyEvent;
import java.awt.event.MouseAdapter;
import java.awt.event.MouseEvent;
import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.function.Consumer;
import javax.swing.AbstractAction;
import javax.swing.BorderFactory;
import javax.swing.DefaultListModel;
import javax.swing.JButton;
import javax.swing.JComboBox;
import javax.swing.JComponent;
import javax.swing.JLabel;
import javax.swing.JList;
import javax.swing.JPanel;
import javax.swing.JScrollPane;
import javax.swing.KeyStroke;
import javax.swing.ListCellRenderer;
import javax.swing.ListSelectionModel;

/** The list of installed puzzles: picture or placeholder, name, size, colours, difficulty, progress, time. */
final class CatalogScreen extends JPanel {
    static final Color ACCENT = new Color(0x2E6F8E);

    /** The orders the list can be shown in; ties keep the id order. */
    enum Order {
        NUMBER("Number", Comparator.comparing(Catalog.Entry::id)),
        DIFFICULTY("Difficulty", Comparator.comparingInt(Catalog.Entry::difficulty)
                                     .thenComparingLong(e -> (long) e.width() * e.height())),
        SIZE("Size", Comparator.comparingLong(e -> (long) e.width() * e.height())),
        // Puzzles in play first (the most filled first), then those not started, then the solved ones.
        PROGRESS("Progress", Comparator.comparingInt((Catalog.Entry e) -> e.solved() ? 2 : e.started() ? 0 : 1)
                                 .thenComparing(Comparator.comparingDouble(Catalog.Entry::progress).reversed()));

        final String label;
        final Comparator<Catalog.Entry> comparator;

        Order(String label, Comparator<Catalog.Entry> c) {
            this.label = label;
            this.comparator = c.thenComparing(Catalog.Entry::id);
        }

        @Override
        public String toString() {
            return label;
        }

        List<Catalog.Entry> sorted(List<Catalog.Entry> entries) {
            List<Catalog.Entry> out = new ArrayList<>(entries);
            out.sort(comparator);
            return out;
        }
    }

    private final DefaultListModel<Catalog.Entry> model = new DefaultListModel<>();
    private final JComboBox<Order> order = new JComboBox<>(Order.values());
    private List<Catalog.Entry> shown = List.of();
    private final JList<Catalog.Entry> list = new JList<>(model);
    private final JLabel summary = new JLabel();
    private final Consumer<String> open;

    CatalogScreen(Consumer<String> open) {
        super(new BorderLayout());
        this.open = open;
        setName("catalog");
        JLabel title = new JLabel("Mosaro");
        title.setFont(title.getFont().deriveFont(Font.BOLD, 24f));
        title.setForeground(ACCENT);
        JPanel head = new JPanel(new BorderLayout());
        head.setBorder(BorderFactory.createEmptyBorder(14, 16, 10, 16));
        head.add(title, BorderLayout.WEST);
        summary.setName("summary");
        JPanel right = new JPanel();
        right.setOpaque(false);
        right.add(summary);
        right.add(new JLabel("  Order by"));
        order.setName("order");
        order.setFocusable(false);
        order.addActionListener(e -> setEntries(shown));
        right.add(order);
        head.add(right, BorderLayout.EAST);
        add(head, BorderLayout.NORTH);

        list.setName("puzzles");
        list.setSelectionMode(ListSelectionModel.SINGLE_SELECTION);
        list.setCellRenderer(new Row());
        list.addMouseListener(new MouseAdapter() {
            @Override
            public void mouseClicked(MouseEvent e) {
                int i = list.locationToIndex(e.getPoint());
                if (e.getClickCount() == 2 && i >= 0 && list.getCellBounds(i, i).contains(e.getPoint()))
                    open.accept(model.get(i).id());
            }
        });
        list.getInputMap(JComponent.WHEN_FOCUSED).put(KeyStroke.getKeyStroke(KeyEvent.VK_ENTER, 0), "open");
        list.getActionMap().put("open", new AbstractAction() {
            @Override
            public void actionPerformed(java.awt.event.ActionEvent e) {
                openSelected();
            }
        });
        add(new JScrollPane(list), BorderLayout.CENTER);

        JButton play = new JButton("Play");
        play.setName("play");
        play.addActionListener(e -> openSelected());
        JPanel foot = new JPanel(new BorderLayout());
        foot.setBorder(BorderFactory.createEmptyBorder(8, 16, 12, 16));
        foot.add(new JLabel("Double-click a puzzle or press Enter to play."), BorderLayout.WEST);
        JButton help = new JButton("How to play");
        help.setName("help");
        help.setFocusable(false);
        help.addActionListener(e -> HowToPlay.show(this, this::focusList));
        JPanel buttons = new JPanel(new java.awt.FlowLayout(java.awt.FlowLayout.RIGHT, 8, 0));
        buttons.add(help);
        buttons.add(play);
        foot.add(buttons, BorderLayout.EAST);
        add(foot, BorderLayout.SOUTH);
    }

    private void openSelected() {
        Catalog.Entry e = list.getSelectedValue();
        if (e != null) open.accept(e.id());
    }

    /** Shows these entries, keeping the selection on the same puzzle when it is still there. */
    void setEntries(List<Catalog.Entry> given) {
        shown = given;
        List<Catalog.Entry> entries = ((Order) order.getSelectedItem()).sorted(given);
        Catalog.Entry sel = list.getSelectedValue();
        String keep = sel == null ? null : sel.id();
        model.clear();
        entries.forEach(model::addElement);
        int solved = (int) entries.stream().filter(Catalog.Entry::solvedByPlay).count();
        summary.setText(entries.isEmpty() ? "No puzzles installed" : entries.size() + " puzzles, " + solved + " solved");
        int index = 0;
        for (int i = 0; i < entries.size(); ++i)
            if (entries.get(i).id().equals(keep)) index = i;
        if (!entries.isEmpty()) list.setSelectedIndex(index);
        focusList();
    }

    /** The list takes the keys whenever the catalogue shows (also right after a puzzle is left). */
    void focusList() {
        // requestFocus, not requestFocusInWindow: after a dialog closes, not every window manager gives
        // the window its focus back.
        list.requestFocus();
        javax.swing.SwingUtilities.invokeLater(list::requestFocus);
    }

    JList<Catalog.Entry> puzzleList() {
        return list;
    }

    JComboBox<Order> orderBox() {
        return order;
    }

    static String formatTime(long seconds) {
        long h = seconds / 3600, m = seconds / 60 % 60, s = seconds % 60;
        return h > 0 ? String.format("%d:%02d:%02d", h, m, s) : String.format("%d:%02d", m, s);
    }

    /** One row: a 72-pixel tile, then three lines of text. */
    private static final class Row extends JPanel implements ListCellRenderer<Catalog.Entry> {
        private final Tile tile = new Tile();
        private final JLabel text = new JLabel();

        Row() {
            super(new BorderLayout(14, 0));
            setBorder(BorderFactory.createEmptyBorder(8, 12, 8, 12));
            add(tile, BorderLayout.WEST);
            add(text, BorderLayout.CENTER);
        }

        @Override
        public Component getListCellRendererComponent(JList<? extends Catalog.Entry> list, Catalog.Entry e, int index,
                                                      boolean selected, boolean focus) {
            tile.entry = e;
            String status = e.revealed() ? "<font color='#8A6D1F'><b>Revealed</b></font> after " + formatTime(e.playSeconds())
                                           + " played"
                            : e.solved() ? "<font color='#2E8B3A'><b>Solved</b></font> in " + formatTime(e.playSeconds())
                            : e.started() ? Math.round(e.progress() * 100) + "% filled, " + formatTime(e.playSeconds())
                                            + " played"
                                          : "Not started";
            String diff = e.difficultyName().isEmpty() ? "" : " &middot; " + e.difficultyName();
            text.setText("<html><span style='font-size:13pt'><b>" + escape(e.name()) + "</b></span><br>" + e.width()
                         + " &times; " + e.height() + " &middot; " + (e.colours() - 1) + " colour"
                         + (e.colours() == 2 ? "" : "s") + diff + "<br>" + status + "</html>");
            setBackground(selected ? new Color(0xD6E8F0) : index % 2 == 0 ? Color.WHITE : new Color(0xF6F8F9));
            text.setForeground(Color.DARK_GRAY);
            return this;
        }

        private static String escape(String s) {
            return s.replace("&", "&amp;").replace("<", "&lt;");
        }
    }

    /** The solved picture, or a placeholder tile with the grid drawn faintly. */
    private static final class Tile extends JComponent {
        Catalog.Entry entry;

        Tile() {
            setPreferredSize(new Dimension(72, 72));
        }

        @Override
        protected void paintComponent(Graphics g) {
            Graphics2D g2 = (Graphics2D) g.create();
            g2.setRenderingHint(RenderingHints.KEY_ANTIALIASING, RenderingHints.VALUE_ANTIALIAS_ON);
            int s = 72;
            if (entry != null && entry.picture() != null) {
                var img = entry.picture();
                double k = Math.min((double) s / img.getWidth(), (double) s / img.getHeight());
                int w = (int) (img.getWidth() * k), h = (int) (img.getHeight() * k);
                g2.drawImage(img, (s - w) / 2, (s - h) / 2, w, h, null);
                g2.setColor(new Color(0, 0, 0, 60));
                g2.drawRect((s - w) / 2, (s - h) / 2, w - 1, h - 1);
            } else {
                g2.setColor(new Color(0xE8EEF0));
                g2.fillRoundRect(0, 0, s, s, 10, 10);
                g2.setColor(new Color(0xC8D3D6));
                g2.setStroke(new BasicStroke(1f));
                for (int i = 12; i < s; i += 12) {
                    g2.drawLine(i, 6, i, s - 6);
                    g2.drawLine(6, i, s - 6, i);
                }
                g2.setColor(new Color(0x8BA0A6));
                g2.setFont(getFont().deriveFont(Font.BOLD, 30f));
                var fm = g2.getFontMetrics();
                g2.drawString("?", (s - fm.stringWidth("?")) / 2, (s + fm.getAscent() - fm.getDescent()) / 2);
            }
            g2.dispose();
        }
    }
}
