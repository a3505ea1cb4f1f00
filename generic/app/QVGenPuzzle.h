// The puzzle object: everything about the one puzzle that is open. It reads
// the puzzle file and the save file of the puzzle's data directory, drops a
// save that belongs to another puzzle, builds the format objects and the
// board model through the shared factory, runs the play-time clock and writes
// the save file when the application is closed or sent to the background.
//
// There is at most one at a time, the main puzzle (mainPuzzle()), held by a
// process-wide reference and replaced only by the next loadPuzzle().
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include <pugixml.hpp>

#include "engine/base/Dictionary.h"
#include "engine/base/Export.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "generic/model/QVGenNotifications.h"

class QVGenFormatPuzzle;
class QVGenFormatSave;
class QVGenFormatHeader;
class QVGenFormatData;
class QVGenModelBoard;

// Keys of the load parameters (a dictionary of string objects).
extern const char* const PUZZLE_PARAM_CAF_ID;    // "caf": the puzzle id
extern const char* const PUZZLE_PARAM_CAF_XML;   // "cafXml": full path of "caf.xml"
extern const char* const PUZZLE_PARAM_SAVE_XML;  // "gameXml": full path of "save.xml"

// Posted with no payload when the play-time clock is stopped or restarted.
extern const char* const NOTIFY_PAUSE_CHANGED;  // "puzzle_pauseChanged"
// The toast shown when a puzzle file does not read whole and nothing opens.
extern const char* const PUZZLE_UNREADABLE_MESSAGE;  // "This puzzle could not be opened."

class QVGenPuzzle : public eng::Ref {
public:
    // The open puzzle, or null.
    ENG_EXPORT static QVGenPuzzle* mainPuzzle();
    // Releases the main puzzle (there is none in between), makes a new one,
    // installs it as the main puzzle and loads it with `parameters`.
    static QVGenPuzzle* loadPuzzle(eng::Dictionary* parameters);

    QVGenPuzzle();
    ~QVGenPuzzle() override;

    virtual QVGenFormatPuzzle* getPuzzleType();
    virtual QVGenFormatSave* getSaveType();
    virtual QVGenModelBoard* getBoard();
    virtual bool getIsSolved();
    virtual bool getIsNeedSave();
    virtual pugi::xml_document& getPuzzleCaf();
    virtual pugi::xml_document& getPuzzleSave();
    virtual eng::String* getCafID();
    virtual eng::String* getFamily();
    virtual eng::String* getVariant();
    virtual eng::String* getModel();
    virtual eng::String* getSerialNumber();
    virtual bool getPlayTimePaused();
    virtual void setPlayTimePaused(bool paused);

    // The load itself; run once, by loadPuzzle.
    void injectParams(eng::Dictionary* parameters);

    // The puzzle file's header and data section (null while not read).
    QVGenFormatHeader* getHeader();
    QVGenFormatData* getData();
    // Play time in whole seconds.
    int64_t getPlayTime();
    // Family, variant and serial number joined (autoreleased); the empty
    // string when any of them is longer than 100 characters. A missing part
    // counts as empty.
    eng::String* getPuzzleId();
    // The id of a puzzle with these parts, built as getPuzzleId() builds it.
    static std::string makePuzzleId(const std::string& family, const std::string& variant,
                                    const std::string& serialNumber);
    // Builds the save document from the board and returns it.
    pugi::xml_document& getSavedPuzzle();

    // Observer of the model's cell, clue, cleared and solved notifications.
    void onPuzzleChanged(eng::Ref* notification);
    // Observer of the closing notifications: writes the save file.
    void onPuzzleClosed(eng::Ref* notification);

protected:
    // Makes `puzzle` the main puzzle (retained; the old one released). Also
    // the seam for a subclass standing in for the real puzzle object.
    static void setMainPuzzle(QVGenPuzzle* puzzle);

    eng::RefPtr<QVGenFormatPuzzle> puzzleType_;
    eng::RefPtr<QVGenFormatSave> saveType_;
    eng::RefPtr<QVGenModelBoard> board_;
    bool solved_ = false;
    bool needSave_ = false;
    pugi::xml_document puzzleDoc_;
    pugi::xml_document saveDoc_;
    eng::RefPtr<eng::String> cafId_;
    eng::RefPtr<eng::String> family_;
    eng::RefPtr<eng::String> variant_;
    eng::RefPtr<eng::String> model_;
    eng::RefPtr<eng::String> serialNumber_;
    bool paused_ = false;
    int64_t accumulatedPlayTime_ = 0;
    int64_t intervalStart_ = 0;
    eng::RefPtr<eng::String> savePath_;

private:
    void registerObservers();
    void removeObservers();
    // Keeps the save file beside as "save.xml.damaged" before it is
    // overwritten, when it was not used as read; false when it could not be.
    bool keepUnusedSave();

    // The puzzle file was read whole; only then is the board worth saving.
    bool puzzleRead_ = false;
    // The save file on disk was not used whole (it did not parse, or it names
    // another puzzle): it is not written over before the player changed
    // something, and then only once kept beside.
    bool saveUnused_ = false;
    // A cell or clue changed, or the board was restarted or solved, since
    // the puzzle was opened.
    bool changedSinceOpen_ = false;
};
