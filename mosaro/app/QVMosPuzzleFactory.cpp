/*
 * Supplies the game's own board, puzzle-file and save-file objects to generic code, which sees
 * them only as base-class pointers. MosaroApplication installs the shared factory before the
 * generic launch steps run.
 */
#include "mosaro/app/QVMosPuzzleFactory.h"

#include "mosaro/format/QVMosFormatPuzzle.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/model/QVMosModelBoard.h"

void QVMosPuzzleFactory::initSharedFactory() {
    setSharedFactory(eng::adoptRef(new QVMosPuzzleFactory()));  // the shared holder is the only owner
}

QVMosPuzzleFactory* QVMosPuzzleFactory::create() { return eng::createWith<QVMosPuzzleFactory>(); }

QVGenModelBoard* QVMosPuzzleFactory::createModelBoard() { return QVMosModelBoard::create(); }
QVGenFormatPuzzle* QVMosPuzzleFactory::createFormatPuzzle() { return QVMosFormatPuzzle::create(); }
QVGenFormatSave* QVMosPuzzleFactory::createFormatSave() { return QVMosFormatSave::create(); }
