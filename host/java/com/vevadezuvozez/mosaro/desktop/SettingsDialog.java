package com.vevadezuvozez.mosaro.desktop;

import java.awt.BorderLayout;
import java.awt.FlowLayout;
import java.awt.GridLayout;
import java.awt.Window;
import java.util.LinkedHashMap;
import java.util.Map;
import javax.swing.BorderFactory;
import javax.swing.JButton;
import javax.swing.JCheckBox;
import javax.swing.JDialog;
import javax.swing.JPanel;

/** The board preferences, read from and written to the core's stored settings. */
final class SettingsDialog extends JDialog {
    /** Key, label and default of each preference, in the order shown. */
    static final String[][] SETTINGS = {
        {"Settings-PrecisionCursor", "Precision cursor", "true"},
        {"Settings-ShowErrors", "Show errors as you play", "false"},
        {"Settings-CheckOffHints", "Check off clues automatically", "true"},
        {"Settings-MarkBlankCells", "Mark blank cells automatically", "false"},
        {"Settings-ShowCoordinates", "Show row and column numbers", "true"},
        {"Settings-ShowBlockCounter", "Show the run counter while dragging", "true"},
        {ColorSymbols.SETTING, "Colour symbols (tell colours apart by shape)", "false"},
    };

    /** Applies a changed set of values (key to value); called on the Swing thread when OK is pressed. */
    interface Apply {
        void apply(Map<String, Boolean> values);
    }

    private final Map<String, JCheckBox> boxes = new LinkedHashMap<>();

    SettingsDialog(Window owner, Map<String, Boolean> current, Apply apply) {
        super(owner, "Settings", ModalityType.DOCUMENT_MODAL);
        setName("settings");
        JPanel list = new JPanel(new GridLayout(0, 1, 0, 4));
        list.setBorder(BorderFactory.createEmptyBorder(14, 16, 8, 16));
        for (String[] s : SETTINGS) {
            JCheckBox box = new JCheckBox(s[1], current.getOrDefault(s[0], Boolean.parseBoolean(s[2])));
            box.setName(s[0]);
            boxes.put(s[0], box);
            list.add(box);
        }
        JButton ok = new JButton("OK"), cancel = new JButton("Cancel");
        ok.setName("ok");
        ok.addActionListener(e -> {
            Map<String, Boolean> values = new LinkedHashMap<>();
            boxes.forEach((k, b) -> values.put(k, b.isSelected()));
            dispose();
            apply.apply(values);
        });
        cancel.addActionListener(e -> dispose());
        JPanel buttons = new JPanel(new FlowLayout(FlowLayout.RIGHT));
        buttons.add(cancel);
        buttons.add(ok);
        getRootPane().setDefaultButton(ok);
        add(list, BorderLayout.CENTER);
        add(buttons, BorderLayout.SOUTH);
        pack();
        setResizable(false);
        setLocationRelativeTo(owner);
    }

    JCheckBox box(String key) {
        return boxes.get(key);
    }
}
