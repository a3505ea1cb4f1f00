#include "generic/app/QVGenPuzzle.h"

#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/app/QVAppUtils.h"
#include "generic/app/QVGenPuzzleFactory.h"
#include "generic/format/QVGenFormatPuzzle.h"
#include "generic/format/QVGenFormatSave.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelUpdateNotification.h"

const char* const PUZZLE_PARAM_CAF_ID = "caf";
const char* const PUZZLE_PARAM_CAF_XML = "cafXml";
const char* const PUZZLE_PARAM_SAVE_XML = "gameXml";
const char* const NOTIFY_PAUSE_CHANGED = "puzzle_pauseChanged";
const char* const PUZZLE_UNREADABLE_MESSAGE = "This puzzle could not be opened.";

namespace {

// The main puzzle: one reference, never autoreleased.
// The holder of the main puzzle; lives for the process.
eng::RefPtr<QVGenPuzzle>& mainPuzzleHolder() {
    static auto* holder = new eng::RefPtr<QVGenPuzzle>();
    return *holder;
}

// Namespace of the save file's root element.
constexpr const char* kSaveNamespace = "http://www.vevadezuvozez.com/xsd/puzzle/save";

int64_t now() { return eng::clock().wallSeconds(); }

std::string stringParam(eng::Dictionary* params, const char* key) {
    auto* s = params ? params->objectFor<eng::String>(key) : nullptr;
    return s ? s->getString() : std::string();
}

// Parses a whole file into `doc`. A document that does not parse is left
// empty: a truncated file never yields the part that was read before the
// damage.
pugi::xml_parse_result parseFile(const std::string& path, pugi::xml_document& doc) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    pugi::xml_parse_result result = doc.load_buffer(read.data.data(), read.data.size());
    if (!result) doc.reset();
    return result;
}

// Parses the save file into `doc`, keeping what was read before a damage (a
// save cut short by a failed copy or a full disk still holds its header and
// its first rows). The element the text ends in may itself be cut, a row in
// the middle of a number for instance: a row or list whose end tag the text
// does not hold is dropped.
// False with `error` set when the file did not read or parse whole.
bool parseSave(const std::string& path, pugi::xml_document& doc, std::string* error) {
    eng::FileReadResult read = eng::FileUtils::readFile(path);
    if (!read.ok) {
        *error = read.error;
        return false;
    }
    pugi::xml_parse_result result = doc.load_buffer(read.data.data(), read.data.size());
    if (result) return true;
    *error = result.description();
    pugi::xml_node last = doc.document_element();
    for (pugi::xml_node child; (child = last.last_child());) {
        while (child && child.type() != pugi::node_element) child = child.previous_sibling();
        if (!child) break;
        last = child;
    }
    const std::string name = last.name();
    const ptrdiff_t at = last.offset_debug();
    const bool closed = at >= 0 && read.data.find("</" + name + ">", static_cast<size_t>(at)) != std::string::npos;
    if (!closed && (name == "row" || name == "hints" || name == "marks")) last.parent().remove_child(last);
    return false;
}

eng::String* newStringOrNone(const pugi::xml_attribute& a) { return a ? eng::String::create(a.value()) : nullptr; }

}  // namespace

QVGenPuzzle* QVGenPuzzle::mainPuzzle() { return mainPuzzleHolder().get(); }

void QVGenPuzzle::setMainPuzzle(QVGenPuzzle* puzzle) { mainPuzzleHolder() = puzzle; }

QVGenPuzzle* QVGenPuzzle::loadPuzzle(eng::Dictionary* parameters) {
    setMainPuzzle(nullptr);
    // The main-puzzle holder keeps the only reference.
    setMainPuzzle(eng::adoptRef(new QVGenPuzzle()));
    QVGenPuzzle* puzzle = mainPuzzle();
    puzzle->injectParams(parameters);
    return puzzle;
}

QVGenPuzzle::QVGenPuzzle() = default;

QVGenPuzzle::~QVGenPuzzle() {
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
    if (paused && !solved_)
        accumulatedPlayTime_ += now() - intervalStart_;
    else
        intervalStart_ = now();
    if (!paused_ && board_ && !board_->getIsCleared() && !board_->getIsSolved()) needSave_ = true;
    eng::NotificationCenter::getInstance()->postNotification(NOTIFY_PAUSE_CHANGED);
}

void QVGenPuzzle::injectParams(eng::Dictionary* parameters) {
    // The puzzle file.
    puzzleDoc_.reset();
    saveDoc_.reset();
    const std::string cafPath = stringParam(parameters, PUZZLE_PARAM_CAF_XML);
    // A path that is missing or names no regular file (a FIFO, a device, a
    // directory) is not read at all: opening some of them would wait for ever.
    if (!eng::FileUtils::exists(cafPath)) {
        QV_LOGE("File not found %s", cafPath.c_str());
    } else {
        pugi::xml_parse_result cafResult = parseFile(cafPath, puzzleDoc_);
        if (!cafResult)
            QV_LOGE("QVGenPuzzle::injectParams -> CAF file %s load error. %s", cafPath.c_str(),
                    cafResult.description());
    }
    puzzleRead_ = false;

    // The save file; a save that is missing or does not parse is no
    // progress, without a message.
    savePath_ = parameters ? parameters->objectFor<eng::String>(PUZZLE_PARAM_SAVE_XML) : nullptr;
    // Temp files of writes that a kill cut off go before the puzzle's files
    // are read and written again.
    if (savePath_) {
        const std::string& save = savePath_->getString();
        const size_t slash = save.rfind('/');
        if (slash != std::string::npos && slash > 0) eng::FileUtils::removeStaleTempFiles(save.substr(0, slash));
    }
    saveUnused_ = changedSinceOpen_ = false;
    if (savePath_ && eng::FileUtils::exists(savePath_->getString())) {
        std::string why;
        if (!parseSave(savePath_->getString(), saveDoc_, &why)) {
            QV_LOGE("QVGenPuzzle::injectParams -> save file %s load error. %s; what was read is kept",
                    savePath_->getCString(), why.c_str());
            saveUnused_ = true;
        }
    }

    // The save must belong to this puzzle. A puzzle without a serial number
    // writes its save with an empty serial, which is what it matches.
    pugi::xml_node saveRoot = saveDoc_.document_element();
    if (saveRoot) {
        pugi::xml_node serial = puzzleDoc_.document_element().child("header").child("serialNumber");
        pugi::xml_attribute saveSerial = saveRoot.child("header").child("code").attribute("serial");
        if (!saveSerial || std::string(serial.text().get()) != saveSerial.value()) {
            QV_LOGW("Save + Caf mismatch. Removing saved data");
            saveDoc_.reset();
            saveUnused_ = true;
        }
    }

    // Identity of the puzzle.
    auto* caf = parameters ? parameters->objectFor<eng::String>(PUZZLE_PARAM_CAF_ID) : nullptr;
    cafId_ = caf ? caf : eng::String::create("caf.xml");
    pugi::xml_node header = puzzleDoc_.document_element().child("header");
    pugi::xml_node code = header.child("code");
    family_ = newStringOrNone(code.attribute("family"));
    variant_ = newStringOrNone(code.attribute("variant"));
    model_ = newStringOrNone(code.attribute("model"));
    pugi::xml_node serial = header.child("serialNumber");
    serialNumber_ = serial ? eng::String::create(serial.text().get()) : nullptr;

    // The format objects.
    QVGenPuzzleFactory* factory = QVGenPuzzleFactory::getSharedFactory();
    if (!factory) {
        QV_LOGE("QVGenPuzzle::injectParams: no puzzle factory installed");
        return;
    }
    puzzleType_ = factory->createFormatPuzzle();
    saveType_ = factory->createFormatSave();
    if (!puzzleType_ || !saveType_) return;
    eng::String* error = nullptr;
    if (!puzzleType_->fromXML(puzzleDoc_.document_element(), &error)) {
        QV_LOGW("Puzzle CAF XML parse failed: %s", error ? error->getCString() : "");
    } else {
        puzzleRead_ = true;
        if (saveDoc_.document_element()) {
            error = nullptr;
            if (!saveType_->fromXML(saveDoc_.document_element(), &error))
                QV_LOGW("Puzzle Save XML parse failed: %s", error ? error->getCString() : "");
            accumulatedPlayTime_ = static_cast<int64_t>(saveType_->getTotal());
            // A negative total can only come from a damaged or edited file;
            // a clock that starts below zero would show the player nonsense.
            if (accumulatedPlayTime_ < 0) {
                QV_LOGW("QVGenPuzzle::injectParams: negative play time %lld read as 0",
                        static_cast<long long>(accumulatedPlayTime_));
                accumulatedPlayTime_ = 0;
            }
        }
    }

    // Clock, board, observers. A puzzle file that did not read whole gets no
    // board: its moves could never be saved (nor its history file written),
    // so the player is told at once instead of playing a board that is lost.
    intervalStart_ = now();
    if (puzzleRead_) {
        board_ = factory->createModelBoard();
        if (board_) board_->init(puzzleType_->getData(), saveType_);
    } else {
        QV_LOGE("QVGenPuzzle::injectParams: the puzzle %s could not be read; nothing is opened", cafPath.c_str());
        QVAppUtils::toastMessage(eng::String::create(PUZZLE_UNREADABLE_MESSAGE));
    }
    registerObservers();
    solved_ = board_ && board_->getIsSolved();
    paused_ = solved_;
}

QVGenFormatHeader* QVGenPuzzle::getHeader() { return puzzleType_ ? puzzleType_->getHeader() : nullptr; }
QVGenFormatData* QVGenPuzzle::getData() { return puzzleType_ ? puzzleType_->getData() : nullptr; }

int64_t QVGenPuzzle::getPlayTime() {
    if (paused_ || solved_) return accumulatedPlayTime_;
    return accumulatedPlayTime_ + (now() - intervalStart_);
}

eng::String* QVGenPuzzle::getPuzzleId() {
    auto part = [](eng::String* s) { return s ? s->getString() : std::string(); };
    return eng::String::create(makePuzzleId(part(family_), part(variant_), part(serialNumber_)));
}

std::string QVGenPuzzle::makePuzzleId(const std::string& family, const std::string& variant,
                                      const std::string& serialNumber) {
    if (family.size() > 100 || variant.size() > 100 || serialNumber.size() > 100) return std::string();
    return family + variant + serialNumber;
}

pugi::xml_document& QVGenPuzzle::getSavedPuzzle() {
    QVGenPuzzleFactory* factory = QVGenPuzzleFactory::getSharedFactory();
    saveType_ = nullptr;
    if (factory) saveType_ = factory->createFormatSave();
    const bool cleared = board_ && board_->getIsCleared();
    if (saveType_ && board_) {
        board_->update(saveType_);
        if (cleared) saveType_->setTotal(0);
    }
    needSave_ = false;
    saveDoc_.reset();
    pugi::xml_node root = saveDoc_.append_child("zered:save");
    root.append_attribute("xmlns:zered") = kSaveNamespace;
    if (saveType_) saveType_->toXML(root);
    if (cleared) {
        root.remove_child("data");
        root.append_child("data").append_child("empty");
    }
    return saveDoc_;
}

void QVGenPuzzle::onPuzzleChanged(eng::Ref* notification) {
    auto* note = dynamic_cast<QVGenModelUpdateNotification*>(notification);
    if (!note || !board_) return;
    needSave_ = true;
    changedSinceOpen_ = true;
    if (note->isNamed(NOTIFY_CLEARED)) {
        accumulatedPlayTime_ = 0;
        intervalStart_ = now();
        paused_ = false;
    } else if (note->isNamed(NOTIFY_SOLVED)) {
        accumulatedPlayTime_ = 0;
        paused_ = true;
    } else if (solved_ || !board_->getIsSolved()) {
        if (accumulatedPlayTime_ <= 0 && paused_) accumulatedPlayTime_ = 1;
        setPlayTimePaused(false);
    } else {
        // This change solved the puzzle: the time freezes here.
        accumulatedPlayTime_ += now() - intervalStart_;
        paused_ = true;
    }
    solved_ = board_->getIsSolved();
}

void QVGenPuzzle::onPuzzleClosed(eng::Ref*) {
    if (!savePath_ || savePath_->length() == 0) return;
    // A puzzle whose file could not be read has no board worth saving; writing
    // one would replace the player's progress with an empty board.
    if (!puzzleRead_ || !board_) return;
    // A save that could not be used stays as it is until the player changes
    // something, and is then kept beside before the new save replaces it.
    if (saveUnused_ && (!changedSinceOpen_ || !keepUnusedSave())) return;
    eng::XmlBuildCheck built;
    pugi::xml_document copy;
    copy.reset(getSavedPuzzle());
    eng::FileWriteResult written = eng::FileUtils::saveXmlAtomically(copy, savePath_->getString(), built);
    if (!written) {
        // Still to be saved: the next closing tries again.
        needSave_ = true;
        QV_LOGE("QVGenPuzzle::onPuzzleClosed: %s not written: %s", savePath_->getCString(), written.error.c_str());
    }
}

bool QVGenPuzzle::keepUnusedSave() {
    const std::string& path = savePath_->getString();
    const std::string kept = path + ".damaged";
    if (eng::FileUtils::exists(path)) {
        eng::FileReadResult read = eng::FileUtils::readFile(path);
        eng::FileWriteResult written;
        if (read.ok) written = eng::FileUtils::writeFileAtomically(kept, read.data);
        if (!read.ok || !written) {
            QV_LOGE("QVGenPuzzle::onPuzzleClosed: %s not kept as %s (%s); the save is not written over it",
                    path.c_str(), kept.c_str(), read.ok ? written.error.c_str() : read.error.c_str());
            return false;
        }
        QV_LOGW("QVGenPuzzle::onPuzzleClosed: the unused save %s is kept as %s", path.c_str(), kept.c_str());
    }
    saveUnused_ = false;
    return true;
}

void QVGenPuzzle::registerObservers() {
    eng::NotificationCenter* nc = eng::NotificationCenter::getInstance();
    auto changed = [this](eng::Ref* p) { onPuzzleChanged(p); };
    auto closed = [this](eng::Ref* p) { onPuzzleClosed(p); };
    nc->addObserver(this, changed, NOTIFY_CELL_CHANGED);
    nc->addObserver(this, changed, NOTIFY_HINT_CHANGED);
    nc->addObserver(this, changed, NOTIFY_CLEARED);
    nc->addObserver(this, changed, NOTIFY_SOLVED);
    nc->addObserver(this, closed, NOTIFY_SYSTEM_APP_CLOSING);
    nc->addObserver(this, closed, NOTIFY_SYSTEM_PUZZLE_CLOSING);
}

void QVGenPuzzle::removeObservers() { eng::NotificationCenter::getInstance()->removeAllObservers(this); }
