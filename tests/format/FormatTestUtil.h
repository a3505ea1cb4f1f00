// Helpers of the format tests: parse a text, read error texts, list tokens.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace formattest {

// Drains the autorelease pool after every test so LSan sees real leaks only.
struct FormatTest : ::testing::Test {
    void TearDown() override { eng::AutoreleasePool::drain(); }
};

// The document element of `xml` parsed with default options.
inline pugi::xml_node parse(pugi::xml_document& doc, const std::string& xml) {
    pugi::xml_parse_result result = doc.load_string(xml.c_str());
    EXPECT_TRUE(result) << result.description() << "\n" << xml;
    return doc.document_element();
}

// The document written as the system writes files: tab indentation, default
// declaration.
inline std::string written(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t");
    return out.str();
}

// Error text without the source path: "fromXML: <item> empty".
inline std::string errorTail(const eng::String* error) {
    if (!error) return "<none>";
    const std::string& s = error->getString();
    size_t at = s.find("::");
    return at == std::string::npos ? s : s.substr(at + 2);
}

// The members of an array of strings or integers, as text.
inline std::vector<std::string> tokens(const eng::Array* array) {
    std::vector<std::string> out;
    if (!array) return out;
    for (eng::Ref* item : *array) {
        if (auto* s = dynamic_cast<eng::String*>(item))
            out.push_back(s->getString());
        else if (auto* n = dynamic_cast<eng::Integer*>(item))
            out.push_back("#" + std::to_string(n->getValue()));
        else
            out.push_back("?");
    }
    return out;
}

}  // namespace formattest
