// Small boards built from real puzzle and save objects, and a recorder of
// the model's notifications.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/RefPtr.h"
#include "engine/base/Value.h"
#include "engine/platform/NotificationCenter.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelUpdateNotification.h"
#include "mosaro/format/QVMosFormatData.h"
#include "mosaro/format/QVMosFormatSave.h"
#include "mosaro/model/QVMosModelBoard.h"

namespace modeltest {

// Each string is one row of space-separated cell values. The width comes from the spaces in the
// first row alone: "1 0 2" has two, so width 3. A doubled or trailing space would count as another
// column, and an empty list gives 0 by 0.
inline QVMosFormatData* makeData(const std::vector<std::string>& rows, int colours) {
    std::string xml = "<data><dimensions width='" +
                      std::to_string(rows.empty() ? 0 : std::count(rows[0].begin(), rows[0].end(), ' ') + 1) +
                      "' height='" + std::to_string(rows.size()) + "'/><palette size='" + std::to_string(colours) + "'>";
    // Ids run from 0 to colours - 1, so the count includes id 0. All share one rgb, which means
    // tests can tell colours apart only by id.
    for (int i = 0; i < colours; ++i) xml += "<color id='" + std::to_string(i) + "' rgb='000000'/>";
    xml += "</palette><solution>";
    for (size_t i = 0; i < rows.size(); ++i) xml += "<row y='" + std::to_string(i) + "'>" + rows[i] + "</row>";
    xml += "</solution></data>";
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    QVMosFormatData* data = QVMosFormatData::create();
    eng::String* error = nullptr;
    // The check is not fatal: the test is marked failed, yet the object is still returned. The
    // message is the loader's error if it set one, else the XML that was refused.
    EXPECT_TRUE(data->fromXML(doc.first_child(), &error)) << (error ? error->getString() : xml);
    return data;
}

// `dataXml` is the content of the save's data element.
inline QVMosFormatSave* makeSave(const std::string& dataXml, bool solved = false, int total = 0) {
    std::string xml = "<save><header><time firstSave='first' lastSave='last' total='" + std::to_string(total) +
                      "'/><flags solved='" + (solved ? "true" : "false") +
                      "'/><code familyRef='F' variantRef='V' memberRef='M' serial='S'/></header><data>" + dataXml +
                      "</data></save>";
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(xml.c_str()));
    QVMosFormatSave* save = QVMosFormatSave::create();
    eng::String* error = nullptr;
    // Unlike in makeData, the result is not checked, so content that fails to load causes no test
    // failure here.
    save->fromXML(doc.first_child(), &error);
    return save;
}

// Writes rows in the same form as makeData, so the result can serve as dataXml for makeSave: {"1
// 0"} becomes a solution with one row, y='0'.
inline std::string rowsXml(const std::vector<std::string>& rows) {
    std::string xml = "<solution>";
    for (size_t i = 0; i < rows.size(); ++i) xml += "<row y='" + std::to_string(i) + "'>" + rows[i] + "</row>";
    return xml + "</solution>";
}

inline QVMosModelBoard* makeBoard(const std::vector<std::string>& solution, int colours,
                                  QVMosFormatSave* save = nullptr) {
    QVMosModelBoard* board = QVMosModelBoard::create();
    // Without a save the board starts from a newly created one that has read no XML.
    EXPECT_TRUE(board->init(makeData(solution, colours), save ? save : QVMosFormatSave::create()));
    return board;
}

inline std::vector<int> currentCells(QVGenModelBoard* board) {
    std::vector<int> v;
    for (int i = 0; i < board->getCellsCount(); ++i) v.push_back(board->getCellCurrent(i));
    return v;
}

// Null or an object of another type gives INT32_MIN, which stays distinct from cell values such as
// -1 and 0.
inline int intValue(eng::Ref* r) {
    auto* i = dynamic_cast<eng::Integer*>(r);
    return i ? i->getValue() : INT32_MIN;
}

// Records every model notification as "name" or "name:cell:old>new".
class Recorder : public eng::Ref {
public:
    Recorder() {
        for (const char* name : {NOTIFY_CELL_CHANGED, NOTIFY_HINT_CHANGED, NOTIFY_SELECTED_CHANGED, NOTIFY_CLEARED,
                                 NOTIFY_SOLVED, NOTIFY_GROUP_START, NOTIFY_GROUP_END, NOTIFY_UNDO_START,
                                 NOTIFY_UNDO_END, NOTIFY_REDO_START, NOTIFY_REDO_END, NOTIFY_ACTION_COLOR_CHANGE})
            eng::NotificationCenter::getInstance()->addObserver(
                this, [this, name](eng::Ref* payload) { record(name, payload); }, name);
    }
    // The observers hold a raw pointer to this recorder, so they must go before it does.
    ~Recorder() override { eng::NotificationCenter::getInstance()->removeAllObservers(this); }

    std::vector<std::string> events;
    // Parallel to events: entry i is the notification behind events[i], kept alive after the post.
    std::vector<eng::RefPtr<QVGenModelUpdateNotification>> payloads;

private:
    void record(const std::string& name, eng::Ref* payload) {
        auto* n = dynamic_cast<QVGenModelUpdateNotification*>(payload);
        // Returns at once on a foreign payload, before either vector grows, so the two stay in
        // step.
        ASSERT_NE(n, nullptr) << name;
        EXPECT_EQ(n->getName()->getString(), name);
        payloads.emplace_back(n);
        // Drops everything up to the first underscore; with none, npos + 1 wraps to 0 and the
        // whole name stays.
        std::string short_ = name.substr(name.find('_') + 1);
        // Only a notification with neither cell nor values gets the bare name. Otherwise a missing
        // value prints as "-": cell 4 going from nothing to 2 ends in ":4:->2", from -1 to 2 in
        // ":4:-1>2".
        if (n->getCellIndex() == -1 && !n->getOldValue() && !n->getNewValue()) {
            events.push_back(short_);
            return;
        }
        auto text = [](eng::Ref* r) { return r ? std::to_string(intValue(r)) : std::string("-"); };
        events.push_back(short_ + ":" + std::to_string(n->getCellIndex()) + ":" + text(n->getOldValue()) + ">" +
                         text(n->getNewValue()));
    }
};

class ModelTest : public ::testing::Test {
protected:
    // Objects owned only by the pool end here, so none carry over into the next test.
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

}  // namespace modeltest
