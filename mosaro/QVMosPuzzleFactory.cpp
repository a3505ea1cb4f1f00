/*
 * Connects the generic layers to this game: once initSharedFactory has run, code that asks the
 * shared factory for a board, puzzle format or save format gets the QVMos class behind a QVGen
 * base pointer.
 */
#include "mosaro/QVMosPuzzleFactory.h"

#include "mosaro/QVMosFormatPuzzle.h"
#include "mosaro/QVMosFormatSave.h"
#include "mosaro/QVMosModelBoard.h"

void QVMosPuzzleFactory::initSharedFactory() {
    setSharedFactory(eng::adoptRef(new QVMosPuzzleFactory()));  // the shared holder is the only owner
}

QVMosPuzzleFactory* QVMosPuzzleFactory::create() { return eng::createWith<QVMosPuzzleFactory>(); }

QVGenModelBoard* QVMosPuzzleFactory::createModelBoard() { return QVMosModelBoard::create(); }
QVGenFormatPuzzle* QVMosPuzzleFactory::createFormatPuzzle() { return QVMosFormatPuzzle::create(); }
QVGenFormatSave* QVMosPuzzleFactory::createFormatSave() { return QVMosFormatSave::create(); }
