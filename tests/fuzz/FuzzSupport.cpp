#include "tests/fuzz/FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "engine/base/Array.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"
#include "generic/format/QVGenFormatCode.h"
#include "generic/format/QVGenFormatColor.h"
#include "generic/format/QVGenFormatDimensions.h"
#include "generic/format/QVGenFormatGrid.h"
#include "generic/format/QVGenFormatHeader.h"
#include "generic/format/QVGenFormatPalette.h"
#include "generic/format/QVGenFormatVersion.h"
#include "mosaro/format/QVMosFormatPuzzle.h"

namespace fuzz {

namespace {

std::string& scratch() {
    static auto* dir = new std::string();
    return *dir;
}

void textChild(pugi::xml_node parent, const char* name, eng::String* value) {
    if (value) parent.append_child(name).text().set(value->getCString());
}

}  // namespace

void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    eng::setLogSink([](const eng::LogEntry&) {});
    struct stat st {};
    const std::string base = ::stat("/dev/shm", &st) == 0 && S_ISDIR(st.st_mode) && ::access("/dev/shm", W_OK) == 0
                                 ? "/dev/shm"
                                 : (std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp");
    scratch() = base + "/mosaro-fuzz-" + std::to_string(::getpid());
    eng::FileUtils::createDirectories(scratch());
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(scratch(), ignored);
    });
}

const std::string& scratchDir() { return scratch(); }

void fail(const char* target, const std::string& what) {
    std::fprintf(stderr, "\n%s: property broken: %s\n", target, what.c_str());
    std::fflush(stderr);
    std::abort();
}

std::string text(const pugi::xml_document& doc) {
    std::ostringstream out;
    doc.save(out, "\t");
    return out.str();
}

void writePuzzle(QVMosFormatPuzzle* puzzle, pugi::xml_document& doc) {
    pugi::xml_node root = doc.append_child("puzzle");
    pugi::xml_node header = root.append_child("header");
    if (QVGenFormatHeader* h = puzzle->getHeader()) {
        textChild(header, "guid", h->getGuid());
        textChild(header, "serialNumber", h->getSerialNumber());
        textChild(header, "builderVersion", h->getBuilderVersion());
        textChild(header, "creationDate", h->getCreationDate());
        if (QVGenFormatVersion* v = h->getFormatVersion()) {
            pugi::xml_node version = header.append_child("formatVersion");
            version.append_attribute("major") = v->getMajorValue();
            version.append_attribute("minor") = v->getMinorValue();
        }
        if (QVGenFormatCode* c = h->getCode()) {
            pugi::xml_node code = header.append_child("code");
            if (c->getFamily()) code.append_attribute("family") = c->getFamily()->getCString();
            if (c->getVariant()) code.append_attribute("variant") = c->getVariant()->getCString();
            if (c->getModel()) code.append_attribute("model") = c->getModel()->getCString();
        }
        pugi::xml_node properties = header.append_child("properties");
        if (eng::Dictionary* props = h->getProperties())
            for (const auto& entry : *props) {
                if (auto* n = dynamic_cast<eng::Integer*>(entry.second)) {
                    pugi::xml_node numeric = properties.append_child("numeric");
                    numeric.append_attribute("name") = entry.first.c_str();
                    numeric.append_attribute("value") = n->getValue();
                } else if (auto* s = dynamic_cast<eng::String*>(entry.second)) {
                    pugi::xml_node t = properties.append_child("text");
                    t.append_attribute("name") = entry.first.c_str();
                    t.text().set(s->getCString());
                }
            }
    }
    QVMosFormatData* data = puzzle->getData();
    if (!data) return;
    pugi::xml_node dataNode = root.append_child("data");
    if (QVGenFormatDimensions* d = data->getDimensions()) {
        pugi::xml_node dims = dataNode.append_child("dimensions");
        dims.append_attribute("width") = d->getWidth();
        dims.append_attribute("height") = d->getHeight();
    }
    if (QVGenFormatPalette* p = data->getPalette()) {
        pugi::xml_node palette = dataNode.append_child("palette");
        palette.append_attribute("size") = p->getSize();
        // The reader inserts each colour at the place its id names, so a
        // file with repeated ids reads to the same list when each colour is
        // written with its place as its id.
        int place = 0;
        if (eng::Array* colours = p->getColors())
            for (eng::Ref* item : *colours)
                if (auto* colour = dynamic_cast<QVGenFormatColor*>(item)) {
                    pugi::xml_node c = palette.append_child("color");
                    c.append_attribute("id") = place++;
                    char rgb[16];
                    std::snprintf(rgb, sizeof rgb, "%06X", static_cast<unsigned>(colour->getRgb()));
                    c.append_attribute("rgb") = rgb;
                }
    }
    if (QVGenFormatGrid* grid = data->getSolution()) grid->toXML(dataNode.append_child("solution"));
}

}  // namespace fuzz
