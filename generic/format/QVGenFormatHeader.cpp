#include "generic/format/QVGenFormatHeader.h"

#include <new>

#include "generic/format/QVGenFormat.h"
#include "generic/format/QVGenFormatDifficulty.h"

namespace {
// Compiled once; the texts are constant and valid, so compiling fails only
// when the XML library runs out of memory (it throws, and the next call tries
// again).
const pugi::xpath_query& query(int which) {
    static const pugi::xpath_query queries[] = {
        pugi::xpath_query("properties/text[@name='name']"),
        pugi::xpath_query("properties/numeric[@name='difficulty']/@value"),
        pugi::xpath_query("properties/numeric"),
        pugi::xpath_query("properties/text"),
    };
    return queries[which];
}
enum { kName, kDifficulty, kNumeric, kText };

eng::String* textOf(pugi::xml_node header, const char* child) {
    return eng::String::create(header.child(child).text().as_string());
}
}  // namespace

QVGenFormatHeader* QVGenFormatHeader::create() { return eng::createWith<QVGenFormatHeader>(); }

eng::String* QVGenFormatHeader::getDifficultyName() const {
    if (difficulty_ >= QVGenFormatDifficulty::getMinValue() && difficulty_ <= QVGenFormatDifficulty::getMaxValue()) {
        if (auto* name = QVGenFormatDifficulty::getNames()->objectAt<eng::String>(static_cast<size_t>(difficulty_)))
            return name;
    }
    return eng::String::create();
}

bool QVGenFormatHeader::fromXML(pugi::xml_node header, eng::String** error) {
    guid_ = textOf(header, "guid");
    serialNumber_ = textOf(header, "serialNumber");
    builderVersion_ = textOf(header, "builderVersion");
    creationDate_ = textOf(header, "creationDate");

    formatVersion_ = QVGenFormatVersion::create();
    if (!formatVersion_->fromXML(header.child("formatVersion"), error)) return false;
    code_ = QVGenFormatCode::create();
    if (!code_->fromXML(header.child("code"), error)) return false;

    // The queries take memory from the XML library, and throw when it has
    // none left; the header then reads as incomplete.
    try {
        pugi::xpath_node name = header.select_node(query(kName));
        name_ = eng::String::create(name.node().text().as_string());
        pugi::xpath_node difficulty = header.select_node(query(kDifficulty));
        difficulty_ = difficulty.attribute().as_int();

        properties_ = eng::Dictionary::create();
        for (const pugi::xpath_node& n : header.select_nodes(query(kNumeric))) {
            pugi::xml_node numeric = n.node();
            properties_->setObject(eng::makeRef<eng::Integer>(numeric.attribute("value").as_int()),
                                   numeric.attribute("name").as_string());
        }
        for (const pugi::xpath_node& n : header.select_nodes(query(kText))) {
            pugi::xml_node text = n.node();
            properties_->setObject(eng::makeRef<eng::String>(text.text().as_string()),
                                   text.attribute("name").as_string());
        }
    } catch (const std::bad_alloc&) {
        return QVGenFormat::outOfMemory(error, __FILE__, "properties");
    } catch (const pugi::xpath_exception&) {
        return QVGenFormat::outOfMemory(error, __FILE__, "properties");
    }
    return true;
}
