// Many sprites of one texture in one vertex buffer, drawn with one draw call
// (one per 16,384 quads with 16-bit indices, or one in all where the context
// has 32-bit indices). Children may be added and removed freely; only the
// quads that changed since the last frame are uploaded again, in contiguous
// ranges.
//
// Sprite children are drawn by the batch in child order (z-order, then order
// of arrival), with the batch's texture and blend function; a sprite's own
// children are not drawn. Children that are not sprites are visited after the
// quads, as usual.
//
// Quads that cover nothing (hidden sprites, and sprites of zero width or
// height) and quads wholly outside the target (a board zoomed in) stay in
// the vertex buffer but are left out of the drawn index range: while any are
// left out, the batch draws through an index list of its own that names only
// the others, rebuilt when that set changes.
#pragma once

#include <vector>

#include "engine/render/Sprite.h"

namespace eng {

class SpriteBatchNode : public Node {
public:
    static SpriteBatchNode* createWithTexture(Texture2D* texture, size_t capacity = 29);
    static SpriteBatchNode* create(const std::string& contentName, size_t capacity = 29);

    SpriteBatchNode();
    ~SpriteBatchNode() override;
    bool initWithTexture(Texture2D* texture, size_t capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture);
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void reorderChild(Node* child, int zOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeChildAtIndex(size_t index, bool cleanup = true);

    void visit(Renderer* r, const AffineTransform& parentToWorld) override;

    // Number of sprite quads and the size of the vertex buffer (quads).
    size_t getQuadCount() const { return sprites_.size(); }
    size_t getCapacity() const { return capacity_; }
    // Quads left out of the drawing as of the last frame: covering nothing,
    // and (of the others) outside the target.
    size_t getHiddenQuadCount() const { return hiddenCount_; }
    size_t getOutsideQuadCount() const { return outsideCount_; }

private:
    friend class Sprite;
    void markQuadDirty(Sprite* sprite);
    void rebuildOrder();
    void updateAndUpload(Renderer* r);
    void drawQuads(Renderer* r, const AffineTransform& toWorld);
    void detach(Node* child);
    bool ensureBuffers();
    // Notes whether quad i covers nothing and where it lies; true when it
    // joined or left the drawn set.
    bool noteQuad(size_t i);
    // Quad i lies wholly outside cullRect_ (batch space).
    bool outsideCull(size_t i) const;
    // Re-tests every quad against the part of the target the batch covers.
    void cullTo(const Rect& visible);
    void buildDrawnIndexes(Renderer* r, bool wide);

    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::premultiplied();
    // Sprites in drawing order; quads_[i] is the quad of sprites_[i].
    std::vector<Sprite*> sprites_;
    std::vector<Quad> quads_;
    std::vector<Sprite*> dirty_;
    size_t firstStale_ = 0;  // quads from here on need a full rewrite
    bool orderDirty_ = false;

    GLuint vbo_ = 0;
    GLuint ibo32_ = 0;
    size_t ibo32Quads_ = 0;
    unsigned generation_ = 0;
    size_t capacity_ = 0;   // quads the buffer holds
    size_t uploaded_ = 0;   // quads valid in the buffer

    // The quads that cover nothing and the index list of the others: for
    // 16-bit indices one stretch per window of kMaxQuadsPerCall quads (the
    // indices count from the window's first quad).
    struct DrawnRun {
        size_t firstQuad;   // of the window
        size_t firstIndex;  // in the index list
        size_t quads;
    };
    std::vector<char> hidden_;
    size_t hiddenCount_ = 0;
    std::vector<char> outside_;  // of quads that are not hidden
    size_t outsideCount_ = 0;
    std::vector<Rect> bounds_;   // of each quad, batch space
    bool cullValid_ = false;
    Rect cullRect_;              // the target's area in batch space at the last test
    bool drawnStale_ = true;
    bool drawnWide_ = false;
    GLuint drawnIbo_ = 0;
    std::vector<DrawnRun> drawnRuns_;
};

}  // namespace eng
