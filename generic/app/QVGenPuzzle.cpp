#include "generic/app/QVGenPuzzle.h"

#include "engine/platform/Clock.h"

const char* const PUZZLE_PARAM_CAF_ID = "caf";
const char* const PUZZLE_PARAM_CAF_XML = "cafXml";
const char* const PUZZLE_PARAM_SAVE_XML = "gameXml";
const char* const NOTIFY_PAUSE_CHANGED = "puzzle_pauseChanged";

namespace {
// The main puzzle: one reference, never autoreleased.
QVGenPuzzle* gMainPuzzle = nullptr;
}  // namespace

QVGenPuzzle* QVGenPuzzle::mainPuzzle() { return gMainPuzzle; }

void QVGenPuzzle::setMainPuzzle(QVGenPuzzle* puzzle) {
    if (puzzle == gMainPuzzle) return;
    if (puzzle) puzzle->retain();
    QVGenPuzzle* old = gMainPuzzle;
    gMainPuzzle = puzzle;
    if (old) old->release();
}

QVGenPuzzle* QVGenPuzzle::loadPuzzle(eng::Dictionary* parameters) {
    setMainPuzzle(nullptr);
    QVGenPuzzle* puzzle = new QVGenPuzzle();
    setMainPuzzle(puzzle);
    puzzle->release();  // the main-puzzle reference is the only one
    puzzle->injectParams(parameters);
    return puzzle;
}

QVGenPuzzle::QVGenPuzzle() = default;

QVGenPuzzle::~QVGenPuzzle() {
    if (gMainPuzzle == this) gMainPuzzle = nullptr;
    removeObservers();
}

QVGenFormatPuzzle* QVGenPuzzle::getPuzzleType() { return puzzleType_; }
QVGenFormatSave* QVGenPuzzle::getSaveType() { return saveType_; }
QVGenModelBoard* QVGenPuzzle::getBoard() { return board_; }
bool QVGenPuzzle::getIsSolved() { return solved_; }
bool QVGenPuzzle::getIsNeedSave() { return needSave_; }
pugi::xml_document& QVGenPuzzle::getPuzzleCaf() { return puzzleDoc_; }
pugi::xml_document& QVGenPuzzle::getPuzzleSave() { return saveDoc_; }
eng::String* QVGenPuzzle::getCafID() { return cafId_; }
eng::String* QVGenPuzzle::getFamily() { return family_; }
eng::String* QVGenPuzzle::getVariant() { return variant_; }
eng::String* QVGenPuzzle::getModel() { return model_; }
eng::String* QVGenPuzzle::getSerialNumber() { return serialNumber_; }
bool QVGenPuzzle::getPlayTimePaused() { return paused_; }

void QVGenPuzzle::setPlayTimePaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    int64_t now = eng::clock().wallSeconds();
    if (paused && !solved_)
        accumulatedPlayTime_ += now - intervalStart_;
    else
        intervalStart_ = now;
}

void QVGenPuzzle::injectParams(eng::Dictionary*) {
    puzzleDoc_.reset();
    saveDoc_.reset();
}

QVGenFormatHeader* QVGenPuzzle::getHeader() { return nullptr; }
QVGenFormatData* QVGenPuzzle::getData() { return nullptr; }

int64_t QVGenPuzzle::getPlayTime() {
    if (paused_ || solved_) return accumulatedPlayTime_;
    return accumulatedPlayTime_ + (eng::clock().wallSeconds() - intervalStart_);
}

eng::String* QVGenPuzzle::getPuzzleId() {
    auto part = [](eng::String* s) { return s ? s->getString() : std::string(); };
    std::string f = part(family_), v = part(variant_), n = part(serialNumber_);
    if (f.size() > 100 || v.size() > 100 || n.size() > 100) return eng::String::create();
    return eng::String::create(f + v + n);
}

pugi::xml_document& QVGenPuzzle::getSavedPuzzle() { return saveDoc_; }

void QVGenPuzzle::onPuzzleChanged(eng::Ref*) { needSave_ = true; }
void QVGenPuzzle::onPuzzleClosed(eng::Ref*) {}

void QVGenPuzzle::registerObservers() { observing_ = true; }
void QVGenPuzzle::removeObservers() { observing_ = false; }
