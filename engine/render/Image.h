// An RGBA8888 pixel buffer, first row at the top, with a flag telling
// whether the colour components are premultiplied by alpha. Made from raw
// pixels or PNG data; written as PNG.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Ref.h"
#include "engine/base/Status.h"

namespace eng {

class Image : public Ref {
public:
    // Largest side accepted from any source; bigger images are refused
    // rather than allocated.
    static constexpr int kMaxSide = 8192;

    static Image* createWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);
    static Image* createWithPngFile(const std::string& path);
    // Every pixel transparent black.
    static Image* createWithSize(int width, int height);

    // Copies width * height * 4 bytes.
    bool init(const uint8_t* rgba, int width, int height, bool premultiplied);
    bool initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied);
    // Takes the buffer, which must hold width * height * 4 bytes.
    bool initWithPixels(std::vector<uint8_t>&& rgba, int width, int height, bool premultiplied);
    bool initWithSize(int width, int height);
    // PNG of any colour type, converted to RGBA with straight alpha. Fails,
    // with the reason in the status and in the log, for a missing or broken
    // file.
    Status initWithPngFile(const std::string& path);
    Status initWithPngData(const uint8_t* data, size_t size);

    // Writes RGBA PNG (straight alpha: a premultiplied image is converted on
    // the way out). Fails, with the reason, when the file cannot be written.
    Status saveToPng(const std::string& path) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int getBitsPerComponent() const { return 8; }
    bool hasAlpha() const { return true; }
    bool isPremultipliedAlpha() const { return premultiplied_; }
    // Changes the flag only (the pixels are taken as already in that form).
    void setPremultipliedAlpha(bool premultiplied) { premultiplied_ = premultiplied; }
    // Multiplies colour by alpha in place and sets the flag; nothing when set.
    void premultiplyAlpha();

    const uint8_t* getData() const { return pixels_.data(); }
    uint8_t* getMutableData() { return pixels_.data(); }
    size_t getDataLength() const { return pixels_.size(); }
    // Transparent black outside the image.
    Color4B pixelAt(int x, int y) const;
    void setPixel(int x, int y, const Color4B& c);

private:
    std::vector<uint8_t> pixels_;
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
};

}  // namespace eng
