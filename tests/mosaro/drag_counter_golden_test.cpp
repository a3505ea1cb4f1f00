// The drag counter's two bubble forms as the player sees them mid-drag on
// the 10 x 10 sample puzzle: the widened "count / run" bubble when the
// painted cells join a run of the same colour, and the round bubble with
// one centred count otherwise. Each golden image (tests/golden/, rewritten
// with MOSARO_REFRESH_GOLDEN=1) is the part of the frame around the bubble.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/render/Image.h"
#include "tests/engine/render_support.h"
#include "tests/mosaro/input_fixture.h"

namespace {

using eng::Point;
using inputtest::InputBoard;

struct DragCounterGolden : InputBoard {
    QVMosGuiBoard* b = nullptr;
    void SetUp() override {
        InputBoard::SetUp();
        b = openSample("MOSA0002");
        ASSERT_TRUE(b);
        frame(1);
    }
    Point centre(int row, int col) { return b->getCellCenterByPosition(QVGenModelPosition::create(row, col)); }

    // Long press on the first cell, then the finger moves cell by cell along
    // the row and stays on the last one.
    void dragAlongRow(int row, int from, int to) {
        finger(0, b, centre(row, from));
        frame(0.4);
        for (int c = from + 1; c <= to; ++c) finger(1, b, centre(row, c));
        frame(0.05);
    }

    // The frame around the drag counter: 128 x 80 window pixels centred on it.
    ::testing::AssertionResult bubbleMatches(const std::string& golden) {
        QVRenderer::drawFrame();
        eng::RefPtr<eng::Image> image = QVRenderer::newFrameImage();
        if (!image) return ::testing::AssertionFailure() << "no frame";
        eng::Node* counter = b->getDragCounterNode();
        if (!counter || !counter->isVisible()) return ::testing::AssertionFailure() << "the counter is not shown";
        // The bubble and its numbers sit on the counter node's origin.
        const Point ui = eng::Director::getInstance()->convertToUI(counter->convertToWorldSpace(Point(0, 0)));
        const int w = 128, h = 80;
        const int x0 = std::clamp(static_cast<int>(ui.x) - w / 2, 0, image->getWidth() - w);
        const int y0 = std::clamp(static_cast<int>(ui.y) - h / 2, 0, image->getHeight() - h);
        std::vector<uint8_t> part(static_cast<size_t>(w * h * 4));
        for (int y = 0; y < h; ++y)
            std::copy_n(image->getData() + (static_cast<size_t>(y0 + y) * image->getWidth() + x0) * 4, w * 4,
                        part.data() + static_cast<size_t>(y) * w * 4);
        eng::RefPtr<eng::Image> crop = eng::adoptRef(new eng::Image());
        if (!crop->initWithPixels(std::move(part), w, h, image->isPremultipliedAlpha()))
            return ::testing::AssertionFailure() << "no crop";
        return rendertest::matchesGolden(crop.get(), golden);
    }
};

// Row 2 has two cells of colour 1; painting the three after them with
// colour 1 makes a run of five: "3 / 5" in a bubble twice as wide.
TEST_F(DragCounterGolden, CountOverRunWidensTheBubble) {
    QVMosModelBoard* m = b->mosBoard();
    m->setCellCurrent(m->getCellIndex(2, 1), 1, true, nullptr);
    m->setCellCurrent(m->getCellIndex(2, 2), 1, true, nullptr);
    qvhost::nativeSetCurColor(1);
    dragAlongRow(2, 3, 5);
    EXPECT_TRUE(bubbleMatches("drag_counter_count_run"));
    finger(2, b, centre(2, 5));
}

// Four cells painted with colour 3 on an empty row: the run is the drag,
// one centred "4" in a round bubble.
TEST_F(DragCounterGolden, AWholeRunShowsOneCentredCount) {
    qvhost::nativeSetCurColor(3);
    dragAlongRow(6, 2, 5);
    EXPECT_TRUE(bubbleMatches("drag_counter_single"));
    finger(2, b, centre(6, 5));
}

}  // namespace
