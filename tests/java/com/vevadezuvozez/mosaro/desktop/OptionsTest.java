package com.vevadezuvozez.mosaro.desktop;

import static org.junit.jupiter.api.Assertions.assertEquals;
import static org.junit.jupiter.api.Assertions.assertThrows;
import static org.junit.jupiter.api.Assertions.assertTrue;

import java.awt.Dimension;
import java.nio.file.Paths;
import org.junit.jupiter.api.Test;
import org.junit.jupiter.params.ParameterizedTest;
import org.junit.jupiter.params.provider.CsvSource;

/** The command line: what it sets, and a one-line reason for what it refuses. */
class OptionsTest {
    @Test
    void optionsSetWhatTheyName() {
        MosaroDesktop.Options o = MosaroDesktop.Options.parse("--data", "/tmp/d", "--puzzles", "p", "--open", "MOSA0002",
                                                              "--size", "1080x1920", "--measure", "2.5");
        assertEquals(Paths.get("/tmp/d"), o.data);
        assertEquals(Paths.get("p"), o.bundle);
        assertEquals("MOSA0002", o.open);
        assertEquals(new Dimension(1080, 1920), o.boardSize);
        assertEquals(2.5, o.measureSeconds);
        assertTrue(MosaroDesktop.Options.parse().data.endsWith("mosaro") || MosaroDesktop.Options.parse().data.endsWith("Mosaro"),
                   "the default lies under the user's data directory");
    }

    @ParameterizedTest
    @CsvSource(delimiter = '|', value = {
        "--data                      | --data needs a value",
        "--size 0x5                  | --size: each side from 64 to 8192 pixels",
        "--size wide                 | --size takes WIDTHxHEIGHT",
        "--size 100x                 | --size takes WIDTHxHEIGHT",
        "--measure NaN --open A      | --measure takes seconds",
        "--measure 5                 | --measure needs --open ID",
        "--colour red                | unknown option --colour",
    })
    void badArgumentsAreRefusedWithAReason(String args, String reason) {
        var e = assertThrows(IllegalArgumentException.class, () -> MosaroDesktop.Options.parse(args.trim().split(" ")));
        assertTrue(e.getMessage().startsWith(reason), e.getMessage());
    }
}
