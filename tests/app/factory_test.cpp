// The shared factory and the game's factory.
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "mosaro/format/QVMosFormatPuzzle.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/model/QVMosModelBoard.h"
#include "mosaro/app/QVMosPuzzleFactory.h"

namespace {

// Checks the two ownership rules of the factory: the shared slot holds one counted reference
// however often the same object is installed, and what the create methods return belongs to the
// autorelease pool.
TEST(PuzzleFactory, OneSharedReferenceAndANewAutoreleasedObjectPerCall) {
    QVMosPuzzleFactory::initSharedFactory();
    QVGenPuzzleFactory* f = QVGenPuzzleFactory::getSharedFactory();
    ASSERT_TRUE(dynamic_cast<QVMosPuzzleFactory*>(f));
    EXPECT_EQ(f->getReferenceCount(), 1u);
    QVGenPuzzleFactory::setSharedFactory(f);  // installing it again keeps one reference
    QVGenPuzzleFactory::setSharedFactory(f);
    EXPECT_EQ(f->getReferenceCount(), 1u);

    // Two calls must give separate saves with separate solutions, so the total of 5 written to a
    // leaves b at 0.
    auto* a = dynamic_cast<QVMosFormatSave*>(f->createFormatSave());
    auto* b = dynamic_cast<QVMosFormatSave*>(f->createFormatSave());
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(a->getSolution(), b->getSolution());
    a->setTotal(5);
    EXPECT_EQ(b->getTotal(), 0);
    auto* board = dynamic_cast<QVMosModelBoard*>(f->createModelBoard());
    auto* puzzle = dynamic_cast<QVMosFormatPuzzle*>(f->createFormatPuzzle());
    ASSERT_TRUE(board && puzzle);
    EXPECT_EQ(board->getCellsCount(), 0) << "constructed, not initialised";
    // Handed out autoreleased: a caller that keeps one retains it.
    board->retain();
    // The retain made the count 2, and draining takes the pool's share back, leaving 1. The
    // objects not retained must not be used past this point.
    eng::AutoreleasePool::drain();
    EXPECT_EQ(board->getReferenceCount(), 1u);
    board->release();

    // The slot held the one counted reference, so f must not be used after this.
    QVGenPuzzleFactory::setSharedFactory(nullptr);
    EXPECT_EQ(QVGenPuzzleFactory::getSharedFactory(), nullptr);
}

}  // namespace
