/*
 * Holds pixels as tightly packed RGBA rows and moves them in and out of PNG through libpng's
 * simplified API. The init methods check the size before they touch the members, so a refused
 * input leaves the image as it was. A file is read whole, decoded from memory and handed on as
 * straight alpha; saving turns premultiplied pixels back to straight in a copy.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>
#include <utility>

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* kTag = "eng";

// Also bounds the later size arithmetic: 8192 * 8192 * 4 is 268435456 bytes, which fits even a
// 32-bit size_t.
bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= Image::kMaxSide && height <= Image::kMaxSide;
}

Status report(const std::string& message) {
    logMessage(LogPriority::Error, kTag, "image: %s", message.c_str());
    return Status::failure(message);
}

}  // namespace

Image* Image::createWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    return createWith<Image>(rgba, width, height, premultiplied);
}

Image* Image::createWithPngFile(const std::string& path) {
    auto* image = new Image();
    // Deleted directly on failure, since no one else has seen the object yet.
    if (!image->initWithPngFile(path)) {
        delete image;
        return nullptr;
    }
    return autoreleased(image);
}

Image* Image::createWithSize(int width, int height) {
    auto* image = new Image();
    if (!image->initWithSize(width, height)) {
        delete image;
        return nullptr;
    }
    return autoreleased(image);
}

bool Image::init(const uint8_t* rgba, int width, int height, bool premultiplied) {
    return initWithRawData(rgba, width, height, premultiplied);
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height, bool premultiplied) {
    if (!rgba || !validSize(width, height)) return false;
    pixels_.assign(rgba, rgba + size_t(width) * size_t(height) * 4);
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    return true;
}

bool Image::initWithPixels(std::vector<uint8_t>&& rgba, int width, int height, bool premultiplied) {
    // The test comes before the move, so on refusal the caller's buffer is still intact.
    if (!validSize(width, height) || rgba.size() != size_t(width) * size_t(height) * 4) return false;
    pixels_ = std::move(rgba);
    width_ = width;
    height_ = height;
    premultiplied_ = premultiplied;
    return true;
}

bool Image::initWithSize(int width, int height) {
    if (!validSize(width, height)) return false;
    pixels_.assign(size_t(width) * size_t(height) * 4, 0);
    width_ = width;
    height_ = height;
    // All-zero pixels read the same in both alpha forms; the flag decides how colours written
    // later are understood.
    premultiplied_ = true;
    return true;
}

Status Image::initWithPngFile(const std::string& path) {
    // Far more than a PNG of the largest image accepted needs.
    FileReadResult file = FileUtils::readFile(path, size_t(256) << 20);
    if (!file) return report("cannot open " + path + ": " + file.error);
    Status read = initWithPngData(reinterpret_cast<const uint8_t*>(file.data.data()), file.data.size());
    // initWithPngData has logged already; add the file name for the caller.
    if (!read) return Status::failure(path + ": " + read.error);
    return read;
}

Status Image::initWithPngData(const uint8_t* data, size_t size) {
    if (!data || size == 0) return report("empty PNG data");
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, size)) {
        std::string why = png.message;
        png_image_free(&png);
        return report("not a readable PNG (" + why + ")");
    }
    // Sides too large for an int become 0, which validSize refuses. The check stands before the
    // allocation, so a header claiming a huge size costs no memory.
    if (!validSize(int(png.width > 0x7fffffff ? 0 : png.width), int(png.height > 0x7fffffff ? 0 : png.height))) {
        png_image_free(&png);
        return report("PNG size out of range");
    }
    // Set before PNG_IMAGE_SIZE, which derives the buffer size from the format: four bytes a pixel
    // here.
    png.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        return report("broken PNG (" + why + ")");
    }
    int w = int(png.width), h = int(png.height);
    png_image_free(&png);
    if (!initWithPixels(std::move(pixels), w, h, false)) return Status::failure("PNG size out of range");
    return Status::success();
}

Status Image::saveToPng(const std::string& path) const {
    if (pixels_.empty()) return report("nothing to write to " + path);
    std::vector<uint8_t> straight;
    const uint8_t* src = pixels_.data();
    if (premultiplied_) {
        straight = pixels_;
        for (size_t i = 0; i < straight.size(); i += 4) {
            unsigned a = straight[i + 3];
            // At alpha 0 there is nothing to divide by, and at 255 both forms are equal.
            if (a == 0 || a == 255) continue;
            for (int k = 0; k < 3; ++k) {
                // Division rounded to nearest: a stored 64 at alpha 128 gives (16320 + 64) / 128 =
                // 128. A component above its alpha would pass 255, so the result is clamped.
                unsigned v = (straight[i + k] * 255u + a / 2) / a;
                straight[i + k] = uint8_t(v > 255 ? 255 : v);
            }
        }
        src = straight.data();
    }
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(width_);
    png.height = png_uint_32(height_);
    png.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&png, path.c_str(), 0, src, 0, nullptr)) {
        std::string why = png.message;
        png_image_free(&png);
        return report("cannot write " + path + " (" + why + ")");
    }
    return Status::success();
}

void Image::premultiplyAlpha() {
    // A second multiplication would darken the colours again.
    if (premultiplied_) return;
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        unsigned a = pixels_[i + 3];
        if (a == 255) continue;
        // Adding 127 rounds to nearest: 200 at alpha 128 gives (25600 + 127) / 255 = 100. Alpha
        // itself is left alone.
        for (int k = 0; k < 3; ++k) pixels_[i + k] = uint8_t((pixels_[i + k] * a + 127) / 255);
    }
    premultiplied_ = true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B();
    // Rows follow each other without padding: in an image 10 wide, (3, 2) is pixel 23, at byte 92.
    const uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

// Stores the components as given, so the caller supplies them in the image's own alpha form.
// Positions outside are ignored.
void Image::setPixel(int x, int y, const Color4B& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

}  // namespace eng
