// The generic board layer: the layer that shows one puzzle's board, whatever
// the game. It holds the main puzzle's board model, keeps the board's zoom and
// position inside the window, hosts the cursor node, remembers the view
// (zoom, position, cursor) in "gui.xml" of the puzzle's data directory and
// follows the application's lifecycle notifications.
//
// Coordinates: the anchor point is (0,0), so the layer's position is the
// window point of the board's bottom-left corner and its scale is the zoom.
// Board coordinates are the layer's own unscaled coordinates; one cell is
// getCellSize() units and y grows upward. A board point p shows in the window
// at position + p * scale.
//
// The game's board layer derives from this class and overrides its virtual
// operations, which are declared in their slot order. The layer's own touch
// entry points and the handle...Gesture hooks belong to a default touch path
// that the game's board replaces; nothing here feeds them.
//
// Life: init (observers, model, defaults; hidden, touches off) -> first frame
// initializeGui (view state read, shown, touches on, "systemPuzzleLoaded") ->
// "systemAppClosing" / "systemPuzzleClosing" write the view state ->
// destruction drops every observer registration.
#pragma once

#include <cstdint>

#include <pugixml.hpp>

#include "engine/base/Array.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Touch.h"
#include "generic/gui/QVGenGuiCursor.h"
#include "generic/gui/QVGenGuiViewState.h"
#include "generic/model/QVGenModelBoard.h"
#include "generic/model/QVGenModelPosition.h"

// The view-state file of a puzzle, in its data directory.
extern const char* const GUI_XML_FILE_NAME;  // "gui.xml"
// Stored setting: the one-time cursor tip was shown.
extern const char* const SETTING_CURSOR_TIP_WAS_SHOWN;  // "CursorTipWasShown"

class QVGenGuiBoard : public eng::Layer {
public:
    QVGenGuiBoard();
    ~QVGenGuiBoard() override;

    // Layer set-up, observers, the main puzzle's model and every default.
    // False (logged) when the layer cannot be made or there is no main
    // puzzle with a board model; nothing is registered then.
    bool init() override;

    // --- virtual interface, in slot order --------------------------------------
    virtual QVGenModelBoard* getModelBoard();
    virtual const eng::Point& getCellsOrigin();
    virtual int getBottomInset();
    virtual void setBottomInset(int inset);
    // Re-applies zoom and position for the current window size: a fitted
    // board stays fitted, any board is clamped back into the window.
    virtual void rotateBoardToOrientation();
    // Drops every registration of the layer at the notification centre.
    virtual void removeAllObservers();
    virtual eng::Size getWinSize();
    // (position, trunc(board width * scale x) - 1, trunc(board height * scale y) - 1)
    virtual eng::Rect getBoardFrame();
    // (columns * cell size, rows * cell size)
    virtual eng::Size getBoardSize();
    virtual int getCellSize() = 0;
    virtual float getMinZoom();
    virtual float getInitialZoom();
    virtual float getMaxZoom();
    // Window width / 320 on a phone; on a tablet / 1024 for a landscape
    // window, / 768 otherwise.
    virtual float getZoomFactorForWinSize(const eng::Size& winSize);
    virtual float getMinZoomForWinSize(const eng::Size& winSize);
    // The scale at which the board fills the window less the margins.
    virtual float getInitialZoomForWinSize(const eng::Size& winSize);
    virtual float getMaxZoomForWinSize(const eng::Size& winSize);
    virtual void updatePreferences();
    // Reads the view state, shows the layer, turns touches on and posts
    // "systemPuzzleLoaded". Runs once, on the first frame.
    virtual void initializeGui();
    virtual void clear();
    virtual void solve();
    // The generic part of the view state ("Scale", "Position", "Cursor"):
    // read into a QVGenGuiViewState, then applied (and captured, then written).
    virtual void loadGuiData(pugi::xml_node node);
    virtual void saveGuiData(pugi::xml_node node);
    // Back to the default view (reset zoom, centre cell), then written.
    virtual void resetGuiData();
    // Zoom to `scale` keeping the board point `focus` where it is on the
    // screen. With an action list the change is appended as actions (scale
    // and move) instead of applied. Returns the scale reached (clamped into
    // the zoom range). Asking for the current scale while the board is fitted
    // re-fits it for the window.
    virtual float zoom(float scale, const eng::Point& focus);
    virtual float zoom(float scale, const eng::Point& focus, eng::Array* actions);
    virtual float zoom(float scale, const eng::Point& focus, eng::Array* actions, const eng::Size& winSize);
    // Moves the board to `target`, clamped: a board narrower than the window
    // is centred, one lower than the window stays just below the top, a
    // bigger one cannot leave more than the margin free on any side.
    virtual void pan(const eng::Point& target, eng::Array* actions);
    virtual void pan(const eng::Point& target, eng::Array* actions, float scale);
    virtual void pan(const eng::Point& target, eng::Array* actions, float scale, const eng::Size& winSize);
    // Shows or hides the cursor, moves it by `delta` (clamped into
    // cursorBounds) and selects the model's cell under it.
    virtual void refreshCursorLocation(const eng::Point& delta);
    virtual void snapCursor();
    virtual bool handleBeginGesture(const eng::Point& point) = 0;
    virtual bool handleDragGesture(const eng::Point& point) = 0;
    virtual bool handlePressGesture(const eng::Point& point) = 0;
    virtual bool handleTapGesture(const eng::Point& point) = 0;
    virtual bool handleEndGesture(const eng::Point& point) = 0;
    virtual bool handleMultiBeginGesture(const eng::Point& point);
    virtual bool handleZoomGesture(const eng::Point& point, float factor);
    virtual bool handlePanGesture(const eng::Point& point, const eng::Point& translation);
    virtual bool handleTapZoomGesture(const eng::Point& point, float scale);
    virtual bool handleMultiEndGesture(const eng::Point& point);
    virtual void detectedTapGesture(const eng::Point& point);
    virtual void detectedPressGesture(const eng::Point& point);
    virtual void detectedDragGesture(const eng::Point& point);
    // Cell (row, col) under a board point (autoreleased), no range check.
    virtual QVGenModelPosition* getCellPositionAt(const eng::Point& point);
    virtual QVGenModelPosition* getCursorPositionAt(const eng::Point& point);
    // The model's index of the cell under the point (negative outside).
    virtual int32_t getCellIndexAt(const eng::Point& point);
    virtual eng::Point getCellAnchorAt(const eng::Point& point);
    virtual eng::Point getCellCenterAt(const eng::Point& point);
    virtual eng::Point getCellAnchorByPosition(const QVGenModelPosition* position);
    virtual eng::Point getCellAnchorByIndex(int32_t index);
    virtual eng::Point getCellCenterByPosition(const QVGenModelPosition* position);
    virtual eng::Point getCellCenterByIndex(int32_t index);
    virtual bool getIsPointOnBoard(const eng::Point& point);
    // "systemPuzzleReloading": preferences again, then "systemPuzzleLoaded".
    virtual void onPuzzleReloading(eng::Ref* payload);

    // --- non-virtual ---------------------------------------------------------------
    // "systemAppClosing" / "systemPuzzleClosing": ends animations (a running
    // one leaves the board at the minimum zoom) and writes the view state
    // unless the model is cleared.
    void onClosing(eng::Ref* payload);
    void onPreferencesChanged(eng::Ref* payload);
    // "modelboard_cleared" resets the view and rewrites the file.
    void onPuzzleChanged(eng::Ref* payload);
    void scheduleInitializeGui(float dt);
    void loadGuiDataFromXML();
    // Shows the view values read from the file: the zoom (clamped into the
    // zoom range) and position (clamped into the window) unless the view is
    // to be reset, and the cursor on its cell (the centre cell by default).
    void applyViewState(const QVGenGuiViewState& state);
    // The view values as they are now, as saveGuiData writes them.
    QVGenGuiViewState captureViewState();
    // False (logged) when the file could not be written.
    bool saveGuiDataToXML();
    void resetGuiDataAndSaveToXML();
    void alertCursorTip();
    void onTapZoomAnimationStarted();
    void onTapZoomAnimationEnded();

    // The scale the view returns to: the minimum zoom of a solved board, the
    // initial zoom otherwise.
    float getResetZoomForWinSize(const eng::Size& winSize);
    float getResetZoom() { return getResetZoomForWinSize(getWinSize()); }
    // "%s/gui.xml" in the main puzzle's data directory; empty when the
    // puzzle's id names no directory.
    std::string getGuiXmlPath();

    // --- fields the game's board reads and sets ----------------------------------
    QVGenGuiCursor* getCursor() const { return cursor_; }
    void setCursor(QVGenGuiCursor* cursor) { cursor_ = cursor; }
    const eng::Rect& getCursorBounds() const { return cursorBounds_; }
    void setCursorBounds(const eng::Rect& bounds) { cursorBounds_ = bounds; }
    const eng::Point& getCellsOffset() const { return cellsOffset_; }
    void setCellsOffset(const eng::Point& offset) { cellsOffset_ = offset; }
    void setCellsOrigin(const eng::Point& origin) { cellsOrigin_ = origin; }
    int getOrientation() const { return orientation_; }
    bool getRestoreView() const { return restoreView_; }
    void setRestoreView(bool restore) { restoreView_ = restore; }
    bool getGestureActive() const { return gestureActive_; }
    void setGestureActive(bool active) { gestureActive_ = active; }
    bool getZoomFitted() const { return zoomFitted_; }
    const eng::Point& getZoomFocus() const { return zoomFocus_; }
    void setZoomFocus(const eng::Point& focus) { zoomFocus_ = focus; }
    bool getCursorTipPending() const { return cursorTipPending_; }
    void setCursorTipPending(bool pending) { cursorTipPending_ = pending; }
    float getBoardMargin() const { return boardMargin_; }
    // True once initializeGui has read the view state.
    bool getIsGuiInitialized() const { return guiInitialized_; }

protected:
    // Touch state of the default touch path (unused by the game's board).
    struct DefaultTouchState {
        eng::RefPtr<eng::Touch> firstTouch;
        eng::RefPtr<eng::Touch> secondTouch;
        eng::Point beginPoint;
        eng::Point lastPoint;
        eng::Point secondBeginPoint;
        double beginTime = 0;
        double lastTime = 0;
        float beginDistance = 0;
        float lastDistance = 0;
    };
    struct DefaultTouchThresholds {
        float dragDistance = 0;
        float tapTime = 0;
        float tapDistance = 0;
        float pressDelay = 0;
    };

    // Drops the touches the default path holds and its flags.
    void cancelDefaultTouches();
    // The file of the puzzle, read and parsed; false when missing or bad.
    bool readGuiXml(pugi::xml_document& doc);
    // Places the cursor (when there is one) on the centre of (row, col).
    void placeCursorOnCell(int32_t row, int32_t col);

    eng::RefPtr<eng::Ref> boardMenu_;
    eng::RefPtr<eng::Ref> heldTouchTarget_;
    eng::RefPtr<QVGenGuiCursor> cursor_;
    eng::Rect cursorBounds_;
    eng::Point cellsOffset_;
    int orientation_ = 0;
    // Flags: the first two are the board's, the other six the default path's.
    bool restoreView_ = true;
    bool gestureActive_ = false;
    bool defaultTouchMoved_ = false;
    bool defaultTouchPressed_ = false;
    bool defaultTouchDragging_ = false;
    bool defaultTouchMulti_ = false;
    bool defaultTouchZooming_ = false;
    bool defaultTouchPanning_ = false;
    DefaultTouchState defaultTouchState_;
    bool zoomFitted_ = true;
    eng::Point zoomFocus_;
    DefaultTouchThresholds defaultTouchThresholds_;
    bool defaultPrecisionFlag_ = false;
    bool cursorTipPending_ = false;
    float boardMargin_ = 20;
    float maxZoomPhone_ = 2.4f;
    float maxZoomTablet_ = 3.0f;
    float minCellPhone_ = 17;
    float minCellTablet_ = 23;
    float minCellSolved_ = 12;
    eng::RefPtr<QVGenModelBoard> model_;
    eng::Point cellsOrigin_;
    int bottomInset_ = 0;

private:
    bool guiInitialized_ = false;
};
