/*
 * Wraps GL textures so that they can be made again after the context is replaced, and shares those
 * loaded from content files by name. A texture keeps its size, filter and source image on the CPU,
 * so its GL name can be created late or repeatedly; a context generation of 0 counts as no
 * context. Every live texture links itself into one global list, which lets reloadAll upload them
 * all anew. The cache holds one reference to each texture it loaded and hands out plain pointers.
 */
#include "engine/render/Texture2D.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Log.h"

namespace eng {

namespace {

const char* kTag = "eng";
Texture2D* g_liveHead = nullptr;
size_t g_liveCount = 0;

GLint glFilter(TextureFilter f) { return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

}  // namespace

Texture2D* Texture2D::createWithImage(Image* image, TextureFilter filter) {
    return createWith<Texture2D>(image, filter);
}

Texture2D::Texture2D() {
    next_ = g_liveHead;
    if (g_liveHead) g_liveHead->prev_ = this;
    g_liveHead = this;
    ++g_liveCount;
}

Texture2D::~Texture2D() {
    deleteName();
    // No predecessor means this texture is the list head, so the head itself must move on.
    if (prev_) prev_->next_ = next_;
    else g_liveHead = next_;
    if (next_) next_->prev_ = prev_;
    --g_liveCount;
}

size_t Texture2D::liveCount() { return g_liveCount; }

bool Texture2D::init(Image* image, TextureFilter filter) { return initWithImage(image, filter); }

bool Texture2D::initWithImage(Image* image, TextureFilter filter) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) return false;
    image_ = image;
    width_ = image->getWidth();
    height_ = image->getHeight();
    premultiplied_ = image->isPremultipliedAlpha();
    filter_ = filter;
    // Without a context this still succeeds; getName uploads on first use.
    if (gl::currentGeneration() != 0) return reload();
    return true;
}

// With no image to upload from, each reload allocates storage with undefined texels, so the owner
// must fill it again after a context change.
bool Texture2D::initEmpty(int width, int height, TextureFilter filter) {
    if (width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) return false;
    image_.reset();
    width_ = width;
    height_ = height;
    premultiplied_ = true;
    filter_ = filter;
    if (gl::currentGeneration() != 0) return reload();
    return true;
}

bool Texture2D::isResident() const {
    // A name made in generation 1 stops counting once the current generation is 2, though name_ is
    // still non-zero.
    return name_ != 0 && generation_ != 0 && generation_ == gl::currentGeneration();
}

void Texture2D::deleteName() {
    // A name from an earlier context is forgotten without a GL call, since the same number may now
    // belong to another texture.
    if (isResident()) glDeleteTextures(1, &name_);
    name_ = 0;
    generation_ = 0;
}

// Overwrites name_, so reload calls deleteName first. The new texture stays bound to the active
// unit and the unpack alignment stays 1.
bool Texture2D::upload(const Image* image) {
    glGenTextures(1, &name_);
    if (!name_) return false;
    generation_ = gl::currentGeneration();
    glBindTexture(GL_TEXTURE_2D, name_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    applyFilter();
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Row 0 of the image is texture row 0 (t = 0); sprites show t = 0 at the top.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 image ? image->getData() : nullptr);
    return glGetError() == GL_NO_ERROR;
}

bool Texture2D::reload() {
    if (gl::currentGeneration() == 0 || width_ <= 0) return false;
    deleteName();
    // The image may have changed size since init; its present size wins.
    if (image_ && (image_->getWidth() != width_ || image_->getHeight() != height_)) {
        width_ = image_->getWidth();
        height_ = image_->getHeight();
    }
    if (!upload(image_.get())) {
        logMessage(LogPriority::Error, kTag, "texture: upload of %d x %d failed", width_, height_);
        deleteName();
        return false;
    }
    return true;
}

void Texture2D::reloadAll() {
    for (Texture2D* t = g_liveHead; t; t = t->next_) t->reload();
}

// May upload, and so change the bound texture. Returns 0 without a context or when the upload
// fails, and a later call tries again.
GLuint Texture2D::getName() {
    if (!isResident() && gl::currentGeneration() != 0 && width_ > 0) reload();
    return isResident() ? name_ : 0;
}

void Texture2D::applyFilter() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(filter_));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(filter_));
}

void Texture2D::setFilter(TextureFilter filter) {
    // Stored even when not resident, because upload applies it to the next name.
    filter_ = filter;
    if (isResident()) {
        glBindTexture(GL_TEXTURE_2D, name_);
        applyFilter();
    }
}

// --- cache -------------------------------------------------------------------

TextureCache* TextureCache::getInstance() {
    // Lives for the process; never destroyed, so no texture outlives GL teardown order.
    static TextureCache* instance = new TextureCache();
    return instance;
}

Texture2D* TextureCache::addImage(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.get();
    std::string path = FileUtils::fullPathForFilename(name);
    if (path.empty()) {
        logMessage(LogPriority::Error, kTag, "texture cache: no content file \"%s\"", name.c_str());
        return nullptr;
    }
    RefPtr<Image> image = adoptRef(new Image());
    if (!image->initWithPngFile(path)) return nullptr;
    // Must precede initWithImage, which copies the image's premultiplied flag.
    image->premultiplyAlpha();
    RefPtr<Texture2D> texture = adoptRef(new Texture2D());
    if (!texture->initWithImage(image.get())) {
        logMessage(LogPriority::Error, kTag, "texture cache: cannot make a texture of \"%s\"", name.c_str());
        return nullptr;
    }
    // Only successes are stored, so a failed name is tried again on the next request.
    textures_[name] = texture;
    // The map's reference keeps the texture alive after the local one goes; callers that outlast
    // the cache entry must retain it.
    return texture;
}

void TextureCache::removeAllTextures() { textures_.clear(); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 means that only the map still holds the texture.
        if (it->second->getReferenceCount() == 1) it = textures_.erase(it);
        else ++it;
    }
}

size_t TextureCache::count() const { return textures_.size(); }

}  // namespace eng
