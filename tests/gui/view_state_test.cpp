// The view values of "gui.xml" read and written without a board layer: what
// a hand-edited or damaged file gives, and that writing the values back and
// reading them again gives the same values.
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

#include "generic/gui/QVGenGuiViewState.h"

namespace {

QVGenGuiViewState parse(const char* text) {
    pugi::xml_document doc;
    doc.load_string(text);
    QVGenGuiViewState state;
    state.read(doc.document_element());
    return state;
}

std::string writeText(const QVGenGuiViewState& state) {
    pugi::xml_document doc;
    state.write(doc.append_child("gui"));
    std::ostringstream out;
    doc.save(out);
    return out.str();
}

TEST(GuiViewState, ReadsWhatIsThereAndLeavesTheRestUnset) {
    const std::optional<float> none;
    const std::optional<int32_t> noInt;
    struct Case {
        const char* what;
        const char* text;
        std::optional<float> scale, x, y;
        std::optional<int32_t> row, col;
    } cases[] = {
        {"a whole file", "<gui><Scale value='1.5'/><Position x='-100' y='200.25'/><Cursor row='3' col='4'/></gui>",
         1.5f, -100.f, 200.25f, 3, 4},
        {"an empty element", "<gui/>", none, none, none, noInt, noInt},
        {"no numbers", "<gui><Scale value='nan'/><Position x='inf' y='1e39'/><Cursor row='x'/></gui>", none, none,
         none, 0, noInt},
        {"integers beyond 32 bits saturate", "<gui><Cursor row='99999999999' col='-99999999999'/></gui>", none, none,
         none, INT32_MAX, INT32_MIN},
        {"the game's own elements are left alone", "<gui><Scale value='2'/><Pane frozen='1'/></gui>", 2.f, none,
         none, noInt, noInt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QVGenGuiViewState s = parse(c.text);
        EXPECT_EQ(c.scale, s.scale);
        EXPECT_EQ(c.x, s.positionX);
        EXPECT_EQ(c.y, s.positionY);
        EXPECT_EQ(c.row, s.cursorRow);
        EXPECT_EQ(c.col, s.cursorCol);
    }
}

TEST(GuiViewState, WrittenValuesReadBackEqual) {
    QVGenGuiViewState s = parse("<gui><Scale value='1.0625'/><Position x='20' y='-580.5'/><Cursor row='9' col='0'/></gui>");
    QVGenGuiViewState back = parse(writeText(s).c_str());
    EXPECT_EQ(s, back);
    EXPECT_EQ(writeText(s), writeText(back));

    // A zoom and position a pinch leaves need more than six digits to come
    // back as the same floats; short values stay short.
    s.scale = 2.3180444f;
    s.positionX = -235.00244f;
    s.positionY = 1.0f / 3;
    back = parse(writeText(s).c_str());
    EXPECT_EQ(s, back);
    EXPECT_EQ("1.0625", qvFormatViewFloat(1.0625f));
    EXPECT_EQ("0.3", qvFormatViewFloat(0.3f));

    // Without a whole cursor no cursor cell is written.
    s.cursorCol.reset();
    EXPECT_EQ(std::nullopt, parse(writeText(s).c_str()).cursorRow);
}

}  // namespace
