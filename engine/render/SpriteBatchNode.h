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
//
// Lattice: when the sprites are laid out on a grid (the cells of a board) -
// upright (not turned or mirrored), all of one size and texel rectangle,
// each in its own cell of a regular lattice with no overlap - the batch can
// draw them all as one quad over the lattice's bounds. Its shader finds each
// fragment's cell and takes the cell's colour (tint and opacity; alpha 0
// where the sprite is hidden or the cell empty) from a small texture of one
// texel per cell; touching sprites of one texel (the board's cells) need no
// shader of their own: that texture, stretched, is the picture. On a
// software rasteriser the lattice costs the covered pixels only, where the
// quads cost per vertex and triangle. A tint, opacity or visibility change
// rewrites one texel; only the changed texels go up on the next frame. The
// lattice is looked for again when sprites are added, removed or moved.
// Each frame the batch draws whichever of the lattice and the quads costs
// less (see latticeIsCheaper); the quads are kept up to date on the CPU and
// uploaded when next drawn. Quads are drawn as ever where the sprites form
// no lattice, where it would need a larger texture than the context has,
// where its shader could not be built, and under blend functions for which
// leaving out empty cells would change the picture.
#pragma once

#include <cstdint>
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
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void addChild(Node* child, int zOrder, int tag) override;
    using Node::addChild;
    void reorderChild(Node* child, int zOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    void visit(Renderer* r, const AffineTransform& parentToWorld) override;

    // Number of sprite quads and the size of the vertex buffer (quads).
    size_t getQuadCount() const { return sprites_.size(); }
    size_t getCapacity() const { return capacity_; }
    // Quads left out of the drawing as of the last frame: covering nothing,
    // and (of the others) outside the target.
    size_t getHiddenQuadCount() const { return hiddenCount_; }
    size_t getOutsideQuadCount() const { return outsideCount_; }

    // Lattice drawing for every batch: Auto draws a lattice of at least
    // kLatticeMinSprites sprites whenever it costs less than its quads;
    // Always draws every lattice as one (any size or cost); Never keeps to
    // quads.
    enum class LatticeMode { Auto, Always, Never };
    static void setLatticeMode(LatticeMode mode);
    static constexpr size_t kLatticeMinSprites = 1024;
    // The sprites form a lattice (as of the last frame), and the last frame
    // drew them as one.
    bool isLattice() const { return lattice_.valid; }
    bool drewAsLattice() const { return drewLattice_; }

private:
    friend class Sprite;
    void markQuadDirty(Sprite* sprite);
    void rebuildOrder();
    // Brings the quads (and the lattice's cell colours) up to date on the
    // CPU; the vertex buffer follows in uploadQuads when the quads are drawn.
    void updateQuads();
    void uploadQuads(Renderer* r);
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

    // Where a sprite lies as if visible (batch space) and its texture
    // coordinates at the lower-left and upper-right corners.
    struct Placement {
        enum Kind : uint8_t { Empty, Upright, Other } kind = Empty;  // Empty: no area
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
        bool operator==(const Placement& o) const;
    };
    static Placement placementOf(const Quad& placed);
    // Records sprite i's placement; marks the lattice for a new search when it moved.
    void notePlacement(size_t i, const Quad& placed);
    void findLattice(Renderer* r);
    void setCellColor(size_t i, const Quad& q);
    bool blendAllowsLattice() const;
    bool latticeIsCheaper(Renderer* r, const AffineTransform& toWorld) const;
    bool drawLattice(Renderer* r, const AffineTransform& toWorld);
    // How far (batch space) the lattice looks right and up of a pixel's centre.
    Point latticeNudge(Renderer* r, const AffineTransform& toWorld) const;
    // Uploads what changed of the cell colours to the texture bound to the active unit.
    void uploadCellColors(Renderer* r);

    struct Lattice {
        bool valid = false;
        LatticeParams params;
        Rect bounds;  // batch space
        // Solid: cells touch and every sprite shows the same one texel (the
        // board's cells), so the lattice is the colour texture itself,
        // stretched with NEAREST sampling and tinted with that texel: a plain
        // textured quad, which a software rasteriser fills fastest. texel is
        // the texel's value; it is sampled at its centre unless the texture
        // samples NEAREST (else the general lattice shader draws).
        bool solid = false;
        bool texelCentred = false;
        uint8_t texel[4] = {0, 0, 0, 0};
    };
    Lattice lattice_;
    std::vector<Placement> places_;   // of each sprite
    bool latticeStale_ = true;        // placements changed since the last search
    std::vector<int32_t> cellOf_;     // each sprite's cell, -1 for none
    std::vector<uint8_t> cellColors_; // RGBA per cell, row 0 at the bottom
    // Cells changed since the last upload (columns and rows, end exclusive).
    int dirtyCol0_ = 0, dirtyRow0_ = 0, dirtyCol1_ = 0, dirtyRow1_ = 0;
    bool colorsUploaded_ = false;     // the texture holds the lattice's size
    bool latticeQuadUploaded_ = false;
    Point latticeShift_;              // in the uploaded quad's texture coordinates
    bool drewLattice_ = false;
    GLuint colorTexture_ = 0;
    GLuint latticeVbo_ = 0;
    // Quads changed on the CPU since the last upload, and the first of a
    // tail to upload whole (SIZE_MAX when none).
    std::vector<size_t> pendingQuads_;
    size_t pendingFrom_ = 0;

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
