// The game's board layer: the grid, the two clue panes (column clues above,
// row clues to the left) and every overlay, and the input that turns touches
// into moves.
//
// Board coordinates: one cell is 32 units, y grows upward, and the cells
// origin O (the grid's top-left corner) sits at (Hr*32 + 27, R*32 + 40),
// where Hr is the largest number of clues of a row and R the row count. The
// three panes are QVMosGuiBoardDrawNode children of the layer; nodes inside a
// pane are placed relative to O (updateLayersDisplay moves them there), so
// cell (row, col) has its bottom-left corner at (col*32, -(row+1)*32) in them.
//
// The class is implemented across several files, one per concern (the layers
// around it and what a game plugs in: docs/ARCHITECTURE.md):
//   QVMosGuiBoard.cpp              creation, the node tree (initializeGui and initializeLayersGui,
//                                  each with its steps), line lists, sizes, zoom, drawNode, the
//                                  playing / solved display
//   QVMosGuiBoardClues.cpp         clue, counter and numbering glyphs; a clue's colours (updateHintCell)
//   QVMosGuiBoardUpdates.cpp       a cell's sprites (updateCell), every cell and clue (updateAll)
//   QVMosGuiBoardPanes.cpp         pane placement and frozen panes (repositionPanes and its steps)
//   QVMosGuiBoardPrefs.cpp         preferences, host-set states, view-state elements, orientation
//   QVMosGuiBoardDragCounter.cpp   the bubble shown while painting
//   QVMosGuiBoardNotifications.cpp model and action notification handlers, line states and shown
//                                  values, completed-line markers, errors, solved animation
//   QVMosGuiBoardInput.cpp         touches and gestures: taps, presses, paint drags, pans, pinches
//   QVMosGuiBoardCursor.cpp        precision cursor and rulers
//   QVMosGuiBoardGeometry.cpp      what lies under a point, where a cell or clue lies, visible bounds
//   QVMosGuiBoardDrawNode.cpp      the pane node, which draws its lines through drawNode
//   QVMosGuiBoardAssistant.cpp     the assistant's hint overlay, fix errors
//   QVMosGuiBoardSymbols.cpp       colour symbols on cells and clues
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/base/Array.h"
#include "engine/base/Color.h"
#include "engine/base/Dictionary.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"
#include "generic/gui/QVGenGuiBoard.h"
#include "generic/gui/QVGenGuiGesturesManager.h"
#include "generic/model/QVGenModelPosition.h"
#include "mosaro/gui/QVMosCompletedLineNode.h"
#include "mosaro/gui/QVMosCropNode.h"
#include "mosaro/gui/QVMosHintNode.h"
#include "mosaro/gui/board/QVMosGuiBoardDrawNode.h"
#include "mosaro/gui/board/QVMosGuiBoardDrawNodeDelegate.h"
#include "mosaro/gui/QVMosMaskHintsNode.h"
#include "mosaro/gui/QVMosRulerNode.h"
#include "mosaro/gui/QVMosSquareCursor.h"
#include "mosaro/solver/Assistant.h"

class QVMosModelBoard;

// Tags of the board's nodes; later code finds nodes again by these.
enum QVMosGuiBoardTag : int {
    // children of the board layer
    kMosTagGridPane = 100,
    kMosTagTopPane = 200,
    kMosTagLeftPane = 300,
    kMosTagCoordinates = 400,
    kMosTagFrozenCover = 500,
    kMosTagRulers = 600,
    kMosTagDragCounter = 30,
    // children of the panes
    kMosTagCropHolder = 27,
    kMosTagPaneBackground = 17,
    kMosTagClueAreaBackground = 7,
    kMosTagCellBatch = 2,
    kMosTagBlankBatch = 6,
    kMosTagClueBackBatch = 3,
    kMosTagClueLabelBatch = 5,
    kMosTagMask = 14,
    kMosTagErrors = 13,
    kMosTagDoneRows = 11,
    kMosTagDoneCols = 12,
    kMosTagRowRuler = 9,
    kMosTagColRuler = 10,
    // children of rulersNode: crop holders of rowRuler and colRuler
    kMosTagRowRulerCrop = 28,
    kMosTagColRulerCrop = 29,
    // children of frozenCoverNode
    kMosTagCornerCover = 20,
    kMosTagRightStrip = 21,
    kMosTagBottomStrip = 22,
};

// Z-orders of the board's nodes.
enum QVMosGuiBoardZ : int {
    kMosZGridPane = 111,
    kMosZTopPane = 333,
    kMosZLeftPane = 222,
    kMosZPaneNatural = 110,  // a clue pane in its natural place, under the grid pane
    kMosZCoordinates = 155,
    kMosZFrozenCover = 444,
    kMosZRulers = 116,
    kMosZDragCounter = 555,
    kMosZCropHolder = 100,
    kMosZPaneBackground = -11,
    kMosZClueAreaBackground = -10,
    kMosZCellBatch = -8,
    kMosZBlankBatch = -7,
    kMosZClueBackBatch = -6,
    kMosZClueLabelBatch = -5,
    kMosZLeftMask = -4,
    kMosZTopMask = -3,
    kMosZErrors = -1,
    kMosZDoneRows = 7,
    kMosZDoneCols = 8,
    kMosZCursor = 400,
    kMosZPaneRuler = 6,
    kMosZRowRuler = 116,
    kMosZColRuler = 2,
    kMosZRulerCrop = -100,
    kMosZCornerCover = 10,
    kMosZStrip = 5,
};

// The rulers' states, as the host sets them and the view-state file keeps
// them ("rulersState"); the values cross both, so they never change.
enum QVMosGuiRulersState : int {
    kMosRulersOff = 0,     // hidden, unless precision mode shows them
    kMosRulersFollow = 1,  // they follow the cursor
    kMosRulersLocked = 2,  // they stay where they are; taps and paint lines keep to them
};

// Delayed-call identifiers of the board.
enum QVMosGuiBoardDelayedCall : int {
    kMosCallRulersDisplay = 999,
    kMosCallChangedCells = 1000,
    kMosCallUpdateData = 2000,
};

// Stored-settings keys of the player's preferences.
extern const char* const SETTING_PRECISION_CURSOR;    // "Settings-PrecisionCursor"
extern const char* const SETTING_SHOW_ERRORS;         // "Settings-ShowErrors"
extern const char* const SETTING_CHECK_OFF_HINTS;     // "Settings-CheckOffHints"
extern const char* const SETTING_MARK_BLANK_CELLS;    // "Settings-MarkBlankCells"
extern const char* const SETTING_SHOW_COORDINATES;    // "Settings-ShowCoordinates"
extern const char* const SETTING_SHOW_BLOCK_COUNTER;  // "Settings-ShowBlockCounter"
extern const char* const SETTING_COLOR_SYMBOLS;       // "Settings-ColorSymbols"

class QVMosGuiBoard : public QVGenGuiBoard, public QVMosGuiBoardDrawNodeDelegate, public QVGenGuiGesturesDelegate {
public:
    static QVMosGuiBoard* create();
    QVMosGuiBoard();
    ~QVMosGuiBoard() override;

    // Generic set-up, gestures manager with all five gestures, the game's zoom
    // settings, texture cache, palette colours, preferences, observers. False
    // when the generic set-up fails or a container cannot be made.
    bool init() override;

    // --- overrides of the generic layer, in its slot order ------------------
    void setBottomInset(int inset) override;                              // Prefs
    void rotateBoardToOrientation() override;                             // Prefs
    eng::Size getBoardSize() override;                                    // QVMosGuiBoard.cpp
    int getCellSize() override { return 32; }
    float getInitialZoomForWinSize(const eng::Size& winSize) override;    // QVMosGuiBoard.cpp
    float getMaxZoomForWinSize(const eng::Size& winSize) override;        // QVMosGuiBoard.cpp
    void updatePreferences() override;                                    // Prefs
    void initializeGui() override;                                        // QVMosGuiBoard.cpp
    void loadGuiData(pugi::xml_node node) override;                       // Prefs
    void saveGuiData(pugi::xml_node node) override;                       // Prefs
    void resetGuiData() override;                                         // Prefs
    using QVGenGuiBoard::pan;
    void pan(const eng::Point& target, eng::Array* actions, float scale,
             const eng::Size& winSize) override;                          // Input
    void refreshCursorLocation(const eng::Point& delta) override;         // Cursor
    void snapCursor() override;                                           // Cursor
    bool handleBeginGesture(const eng::Point& point) override;            // Input
    bool handleDragGesture(const eng::Point& point) override;             // Input
    bool handlePressGesture(const eng::Point& point) override;            // Input
    bool handleTapGesture(const eng::Point& point) override;              // Input
    bool handleEndGesture(const eng::Point& point) override;              // Input
    bool handleMultiBeginGesture(const eng::Point& point) override;       // Input
    bool handleZoomGesture(const eng::Point& point, float factor) override;                           // Input
    bool handlePanGesture(const eng::Point& point, const eng::Point& translation) override;           // Input
    bool handleMultiEndGesture(const eng::Point& point) override;         // Input
    QVGenModelPosition* getCellPositionAt(const eng::Point& point) override;             // Geometry
    QVGenModelPosition* getCursorPositionAt(const eng::Point& point) override;           // Geometry
    int32_t getCellIndexAt(const eng::Point& point) override;                            // Geometry
    eng::Point getCellAnchorAt(const eng::Point& point) override;                        // Geometry
    eng::Point getCellCenterAt(const eng::Point& point) override;                        // Geometry
    eng::Point getCellAnchorByPosition(const QVGenModelPosition* position) override;     // Geometry
    eng::Point getCellCenterByPosition(const QVGenModelPosition* position) override;     // Geometry
    eng::Point getCellCenterByIndex(int32_t index) override;                             // Geometry

    // --- own virtual operations ----------------------------------------------
    // Draws the lines of one pane (QVMosGuiBoardDrawNodeDelegate).
    void drawNode(QVMosGuiBoardDrawNode* node) override;                  // QVMosGuiBoard.cpp
    // Dispatches a gesture to the five handlers (QVGenGuiGesturesDelegate).
    void onTouchGesture(const QVGenGuiGesture& gesture) override;         // Input
    virtual void onTapGesture(QVGenGuiGestureState state, const eng::Point& location);                // Input
    virtual void onLongPressGesture(QVGenGuiGestureState state, const eng::Point& location);          // Input
    virtual void onDragGesture(QVGenGuiGestureState state, const eng::Point& location,
                               const eng::Point& translation);                                        // Input
    virtual void onPanGesture(QVGenGuiGestureState state, const eng::Point& location,
                              const eng::Point& translation);                                         // Input
    virtual void onPinchGesture(QVGenGuiGestureState state, const eng::Point& location, float scale); // Input

    // Touch phases of the layer: resume/pause requests and the gestures manager.
    bool onTouchBegan(eng::Touch* touch) override;   // Input
    void onTouchMoved(eng::Touch* touch) override;   // Input
    void onTouchEnded(eng::Touch* touch) override;   // Input
    void onTouchCancelled(eng::Touch* touch) override;  // Input
    // Leaving the screen (another puzzle's board takes its place): its
    // touches, its long-press timer and its delayed calls go with it.
    void onExit() override;  // Input

    // --- composition (QVMosGuiBoard.cpp) ----------------------------------------
    QVMosModelBoard* mosBoard();
    // (Re)computes the static geometry of every node; nothing without children.
    void initializeLayersGui();
    // Switches every node between the playing and the solved display.
    void updateLayersDisplay();

    // --- clue, counter and numbering glyphs (QVMosGuiBoardClues.cpp) -----------
    void buildHintsWithScale(float scale);
    void buildCountersWithScale(float scale);
    void buildNumberingWithScale(float scale);
    // Recolours clue i's background and number from its checked-off state.
    void updateHintCell(int32_t index);
    // Places and scales the numbering labels for the current zoom and panes.
    void updateNumbering();

    // --- display updates (QVMosGuiBoardUpdates.cpp: updateCell, updateAll; the
    // rest QVMosGuiBoardNotifications.cpp) -------------------------------------
    void updateCell(int32_t index);
    void updateAll();
    // verdict false: a grey marker even while errors are shown (the line being edited).
    void updateCompletedRow(int32_t row, bool verdict = true);
    void updateCompletedCol(int32_t col, bool verdict = true);
    // Line states; false for an index outside the grid. Row tests see a
    // paint drag's preview, column tests the model.
    bool isRowClear(int32_t row);
    bool isColClear(int32_t col);
    bool isRowComplete(int32_t row);
    bool isColComplete(int32_t col);
    bool isRowCorrect(int32_t row);
    bool isColCorrect(int32_t col);
    // The value shown for a cell: a paint drag's preview, else the model's.
    int32_t getCellCurrentColor(int32_t index);
    // Length of the run of equal shown values through the cell, along its
    // column (RowGroup) or along its row (ColGroup); 0 outside the cells.
    int32_t getCellRowGroupCount(int32_t index);
    int32_t getCellColGroupCount(int32_t index);
    // The two above for a cell index inside the grid, kept while no cell
    // changes (see runs_).
    int32_t knownRunLength(int32_t index, bool alongColumn);
    // Shown values (getCellCurrentColor) and model values of many cells at a
    // time, for the walks along a line: the model's null value and the paint
    // preview's rectangle are taken once, each cell is read without a
    // virtual call or a new object.
    struct ShownCells {
        explicit ShownCells(QVMosGuiBoard* board);
        // getCellCurrentColor(index).
        int32_t shown(int32_t index) const;
        // The model's getCellCurrent(index) and getCellSolution(index).
        int32_t current(int32_t index) const;
        int32_t solution(int32_t index) const;
        // Both read the same model with the same preview.
        bool sameAs(const ShownCells& other) const;

        const QVGenModelBoard* m;
        int32_t missing;
        int32_t cells;
        int32_t paint;
        bool preview = false;
        int32_t r0 = 0, r1 = -1, c0 = 0, c1 = -1;
        // The last value object read and its value: the cells of a run
        // mostly share one object.
        mutable const eng::Ref* lastObject = nullptr;
        mutable int32_t lastValue = 0;
        int32_t valueOf(const eng::Ref* object) const;
    };

    // --- model and action notifications (QVMosGuiBoardNotifications.cpp) -------
    void onDataUpdated(eng::Ref* payload);
    void onCellChanged(eng::Ref* payload);
    void onHintChanged(eng::Ref* payload);
    void onSelectedCellChanged(eng::Ref* payload);
    void onActionUndo(eng::Ref* payload);
    void onActionRedo(eng::Ref* payload);
    void onActionRestart(eng::Ref* payload);
    void onActionShowSolution(eng::Ref* payload);
    void onActionCheckPuzzle(eng::Ref* payload);
    void onActionColorChange(eng::Ref* payload);
    void onActionPanesState(eng::Ref* payload);
    void onActionRulersState(eng::Ref* payload);
    // Delayed call 2000: rulers' display, and the solved display once solved.
    void updateData();
    void showErrors();
    void checkPuzzle();
    void onSolvedAnimationEnded();

    // --- preferences and host-set states (QVMosGuiBoardPrefs.cpp) --------------
    virtual void setPanesFreeze(bool freeze);
    virtual bool getPanesFreeze() { return panesFreeze_; }
    virtual void setAlternateBarPinned(bool pinned);
    virtual bool getAlternateBarPinned() { return alternateBarPinned_; }

    // The smallest contrast of a clue number against its cell.
    static constexpr double kMinClueContrast = 3.0;
    // The cell and number colours of a clue of that palette colour, checked
    // off or not (QVMosGuiBoardClues.cpp); the number always reaches
    // kMinClueContrast against the cell.
    static void clueColours(const eng::Color3B& clue, bool checkedOff, eng::Color3B& back, eng::Color3B& number);

    // --- drag counter (QVMosGuiBoardDragCounter.cpp) ---------------------------
    void updateDragCounter();
    void refreshDragCounterLocation(const eng::Point& point);

    // --- pane placement (QVMosGuiBoardPanes.cpp) -------------------------------
    void repositionPanes();

    // --- painting input (QVMosGuiBoardInput.cpp) -------------------------------
    bool updateTapGesture(const eng::Point& point);
    void completeGesture(const eng::Point& point);
    bool initPressGesture(const eng::Point& point);
    void updateCellDrag(int32_t index);
    bool updateDragGesture(const eng::Point& point);
    // `record`: a boolean object.
    void flushChangedCells();
    void updateChangedCells(eng::Ref* record);
    bool isPointOnLeftPaneEdge(const eng::Point& point);
    bool isPointOnTopPaneEdge(const eng::Point& point);
    bool isPointOnMaskPane(const eng::Point& point);
    // The value a tap on the cell applies: empty -> colour -> blank -> empty.
    int32_t getCellNextColor(int32_t index);
    // tapRepeatCount = 0, tapRepeatActive = false.
    void resetTapCycle();

    // --- mouse and keyboard (QVMosGuiBoardPointer.cpp) -------------------------
    // A host with a mouse and keys reaches the board through these, not
    // through touches, so none of them can turn into a tap or a paint line
    // by surprise. Window points are the host's pixels, y down, as touches.
    // A tool is a cell value to paint with: 0 the blank, 1.. a colour, -1
    // the current colour.
    // Zooms by the factor about a window point, or the cursor, as a pinch
    // does (never below the initial zoom); the new zoom.
    float zoomAtWindowPoint(float factor, const eng::Point& window);
    float zoomAtCursor(float factor);
    // Back to the zoom and place the board has when it opens.
    void zoomToFit();
    // Moves the cursor by cells on the grid (clamped to it), bringing the
    // board along so that the cell shows; false when nothing moved.
    bool moveCursorBy(int32_t rows, int32_t cols);
    // A tap at the cursor with the tool (the tap cycle of that value).
    bool tapAtCursor(int32_t tool);
    // A paint line held at a window point: it starts on the cell there with
    // the tool's next value for that cell, follows the point along the row
    // or column, and is one undo step when it ends.
    bool beginStroke(const eng::Point& window, int32_t tool);
    void moveStroke(const eng::Point& window);
    void endStroke();
    bool getStrokeActive() const { return strokeActive_; }
    // Shows the row and the column under a window point in a light band
    // over grid and clues (off: hides them).
    void setHover(bool on, const eng::Point& window);
    // -1 (the current colour), 0 (the blank) or a palette colour.
    bool isPaintTool(int32_t tool);
    // The hovered row and column (-1 when none shows).
    int32_t getHoverRow() const { return hoverRow_; }
    int32_t getHoverCol() const { return hoverCol_; }

    // --- precision cursor and rulers (QVMosGuiBoardCursor.cpp) -----------------
    void setPrecisionCursorMode(bool on);
    // A QVMosGuiRulersState value.
    virtual int getRulersState() { return rulersState_; }
    virtual void setRulersState(int state);
    bool isRowRulerLocked();
    bool isColRulerLocked();
    bool isRowRulerVisible();
    bool isColRulerVisible();
    eng::Point getRulersCrossPoint();
    void updateRulers();
    void updateRulersDisplay();
    void snapCursorToRulers();
    eng::Point getCursorBoardPoint();
    eng::Point getCursorDelta(const eng::Point& point);
    eng::Point getCursorCenterAt(const eng::Point& point);
    eng::Point getCursorCenterByPosition(const QVGenModelPosition* position);
    eng::Rect getDefaultCursorBounds();
    bool checkAlertCursorTip(const eng::Point& point);
    // Frames of the four rulers for the current geometry (run from
    // initializeLayersGui and at the end of repositionPanes).
    void updateRulersFrames();

    // --- geometry lookups (QVMosGuiBoardGeometry.cpp) --------------------------
    int32_t getHintIndexAt(const eng::Point& point);
    QVGenModelPosition* getHintPositionAt(const eng::Point& point);
    eng::Point getHintAnchorAt(const eng::Point& point);
    eng::Point getHintCenterAt(const eng::Point& point);
    eng::Point getHintAnchorByPosition(const QVGenModelPosition* position);
    eng::Point getHintCenterByPosition(const QVGenModelPosition* position);
    eng::Point getHintAnchorByIndex(int32_t index);
    eng::Point getHintCenterByIndex(int32_t index);
    QVGenModelPosition* getCursorPositionAt(const eng::Point& point, eng::Node* pane);
    // The same row and column without making a position object.
    void cursorCellAt(const eng::Point& point, eng::Node* pane, int32_t& row, int32_t& col);
    bool isPointOnMainBoard(const eng::Point& point);
    bool isPointOnMainBoardOnly(const eng::Point& point);
    bool isPointOnLeftPane(const eng::Point& point);
    bool isPointOnTopPane(const eng::Point& point);
    eng::Rect getGridVisibleBounds();
    eng::Rect getBoardVisibleBounds();
    // The visible part of the grid, or of grid and clue areas (wholeBoard).
    eng::Rect visibleBounds(bool wholeBoard);
    // Input helpers (QVMosGuiBoardInput.cpp, QVMosGuiBoardCursor.cpp).
    // The cells of the current paint line, in increasing column or row.
    std::vector<int32_t> paintLineCells();
    // Hides the error markers of a check when they are shown.
    void hideErrorMarkers();
    // Whether a one-finger drag starting at the board point moves a ruler
    // (sets rulerDragX / rulerDragY), and the ruler drag's start and moves.
    void decideRulerDrag(const eng::Point& point);
    void startRulerDrag(const eng::Point& point);
    void moveRulerDrag(const eng::Point& point, const eng::Point& translation);
    // The board's visible bounds, narrowed by half a cell at frozen panes.
    eng::Rect precisionDragBounds();
    // The frozen-pane limits and the locked-rulers rule of a cursor move
    // from `before` to `q` (board points).
    void limitAtFrozenPanes(eng::Point& q);

    // --- assistant and fix errors (QVMosGuiBoardAssistant.cpp) ------------------
    // Observes "showAssistant", "fixPuzzle", "actionsShowed", the changes
    // that make a shown hint stale and those the colour symbols follow.
    void observeCoach();
    // Finds the next step, shows it over the board (nothing is painted) and
    // gives its sentence to the host.
    void onActionShowAssistant(eng::Ref* payload);
    // Takes back every cell the solution contradicts (one undo step) and
    // tells the host how many.
    void onActionFixPuzzle(eng::Ref* payload);
    // The next step from the model's cells, not shown.
    mosaro_solver::Hint findAssistantHint();
    // Clears the hint overlay (the next touch, a timeout, a change).
    void hideAssistant();
    // The hint on screen, if any.
    const std::optional<mosaro_solver::Hint>& getAssistantHint() const { return assistantHint_; }
    QVMosHintNode* getGridHintNode() const { return gridHintNode_.get(); }

    // --- colour symbols (QVMosGuiBoardSymbols.cpp) -------------------------------
    // Reads "Settings-ColorSymbols" and builds or drops the glyphs.
    void updateColorSymbols();
    void updateCellSymbol(int32_t index);
    void updateHintSymbol(int32_t index);
    bool getColorSymbols() const { return colorSymbols_; }
    eng::Sprite* getCellSymbolSprite(int32_t index) const { return spriteAt(cellSymbolSprites_, index); }
    eng::Sprite* getHintSymbolSprite(int32_t index) const { return spriteAt(hintSymbolSprites_, index); }

    // --- read access (tests, the driver) -------------------------------------
    QVMosGuiBoardDrawNode* getGridPane() const { return gridPane_.get(); }
    QVMosGuiBoardDrawNode* getTopPane() const { return topPane_.get(); }
    QVMosGuiBoardDrawNode* getLeftPane() const { return leftPane_.get(); }
    QVMosCropNode* getCoordinatesNode() const { return coordinatesNode_.get(); }
    eng::Node* getFrozenCoverNode() const { return frozenCoverNode_.get(); }
    eng::Node* getRulersNode() const { return rulersNode_.get(); }
    eng::Node* getDragCounterNode() const { return dragCounterNode_.get(); }
    QVMosMaskHintsNode* getLeftMaskNode() const { return leftMaskNode_.get(); }
    QVMosMaskHintsNode* getTopMaskNode() const { return topMaskNode_.get(); }
    QVMosSquareCursor* getGridCursor() const { return gridCursor_.get(); }
    QVMosSquareCursor* getLeftCursor() const { return leftCursor_.get(); }
    QVMosSquareCursor* getTopCursor() const { return topCursor_.get(); }
    QVMosRulerNode* getRowRuler() const { return rowRuler_.get(); }
    QVMosRulerNode* getColRuler() const { return colRuler_.get(); }
    QVMosRulerNode* getLeftPaneRuler() const { return leftPaneRuler_.get(); }
    QVMosRulerNode* getTopPaneRuler() const { return topPaneRuler_.get(); }
    eng::Sprite* getCellSprite(int32_t index) const { return spriteAt(cellSprites_, index); }
    eng::Sprite* getBlankSprite(int32_t index) const { return spriteAt(blankSprites_, index); }
    eng::Sprite* getHintBackSprite(int32_t index) const { return spriteAt(hintBackSprites_, index); }
    eng::Sprite* getHintLabelSprite(int32_t index) const { return spriteAt(hintLabelSprites_, index); }
    const std::vector<eng::RefPtr<eng::Sprite>>& getNumberingSprites() const { return numberingSprites_; }
    QVMosCompletedLineNode* getRowDoneNode(int32_t row) const;
    QVMosCompletedLineNode* getColDoneNode(int32_t col) const;
    eng::Dictionary* getTextureCache() const { return textureCache_.get(); }
    eng::Array* getChangedCells() const { return changedCells_.get(); }
    QVGenGuiGesturesManager* getGesturesManager() const { return gesturesManager_.get(); }
    const std::vector<eng::Color3B>& getPaletteColors() const { return paletteColors_; }

    // The line point lists (pairs of points, board coordinates).
    enum class LineList { GridThin, GridThick, LeftThin, LeftThick, TopThin, TopThick, Frames };
    const std::vector<eng::Point>& getLinePoints(LineList list) const;

    float getHintScale() const { return hintScale_; }
    float getCounterScale() const { return counterScale_; }
    float getNumberingScale() const { return numberingScale_; }
    float getTopPaneUserScale() const { return topPaneUserScale_; }
    float getLeftPaneUserScale() const { return leftPaneUserScale_; }
    bool getLayoutPass() const { return layoutPass_; }
    bool getPrecisionCursorMode() const { return precisionCursorMode_; }
    bool getShowErrorsSetting() const { return showErrorsSetting_; }
    bool getShowCoordinates() const { return showCoordinates_; }
    bool getShowBlockCounter() const { return showBlockCounter_; }
    bool getCheckOffHints() const { return checkOffHints_; }
    bool getMarkBlankCells() const { return markBlankCells_; }
    bool getErrorsShown() const { return errorsShown_; }
    bool getDragHorz() const { return dragHorz_; }
    QVGenModelPosition* getCursorSnapPosition() const { return cursorSnapPosition_.get(); }

protected:
    static eng::Sprite* spriteAt(const std::vector<eng::RefPtr<eng::Sprite>>& sprites, int32_t index) {
        return index >= 0 && static_cast<size_t>(index) < sprites.size() ? sprites[index].get() : nullptr;
    }
    // The batch with the tag among a pane's children (null when missing).
    static eng::SpriteBatchNode* paneBatch(eng::Node* pane, int tag);
    // Colour entry of the palette; white for a negative or unknown index.
    eng::Color3B paletteColor(int32_t index) const;
    // Number of colours of the puzzle's palette.
    int32_t getPaletteSize();
    // Fills the grid-line and frame point lists for the current geometry.
    void fillLinePoints();

    // --- fixed layout values (board units) -----------------------------------
    int paneGap_ = 10;
    int counterGap_ = 5;
    float thinLineWidth_ = 1.0f;
    float thickLineWidth_ = 3.0f;

    // --- display members ---------------------------------------------------------
    std::vector<eng::Color3B> paletteColors_;
    eng::RefPtr<QVMosGuiBoardDrawNode> gridPane_;
    eng::RefPtr<QVMosGuiBoardDrawNode> topPane_;
    eng::RefPtr<QVMosGuiBoardDrawNode> leftPane_;
    eng::RefPtr<QVMosCropNode> coordinatesNode_;
    eng::RefPtr<eng::Node> frozenCoverNode_;
    eng::RefPtr<eng::Node> rulersNode_;
    eng::RefPtr<eng::Node> dragCounterNode_;
    // Per cell, model order.
    std::vector<eng::RefPtr<eng::Sprite>> cellSprites_;
    std::vector<eng::RefPtr<eng::Sprite>> blankSprites_;
    // Per clue, model order; entries stay empty until built.
    std::vector<eng::RefPtr<eng::Sprite>> hintBackSprites_;
    std::vector<eng::RefPtr<eng::Sprite>> hintLabelSprites_;
    // Per row / column.
    std::vector<eng::RefPtr<QVMosCompletedLineNode>> rowDoneNodes_;
    std::vector<eng::RefPtr<QVMosCompletedLineNode>> colDoneNodes_;
    // Row labels (5, 10, ...) then column labels.
    std::vector<eng::RefPtr<eng::Sprite>> numberingSprites_;
    // True once initializeGui has allocated the arrays above.
    bool displayArraysAllocated_ = false;
    eng::RefPtr<QVMosMaskHintsNode> leftMaskNode_;
    eng::RefPtr<QVMosMaskHintsNode> topMaskNode_;
    eng::RefPtr<QVMosSquareCursor> gridCursor_;
    eng::RefPtr<QVMosSquareCursor> leftCursor_;
    eng::RefPtr<QVMosSquareCursor> topCursor_;
    // Line point lists: each consecutive pair is one segment.
    std::vector<eng::Point> gridThinLines_;
    std::vector<eng::Point> gridThickLines_;
    std::vector<eng::Point> leftThinLines_;
    std::vector<eng::Point> leftThickLines_;
    std::vector<eng::Point> topThinLines_;
    std::vector<eng::Point> topThickLines_;
    // 32 points: grid frame, left clue area, top clue area, grid at x = 0.
    std::vector<eng::Point> frameLines_;
    // "%.3f" -> clue glyph strip texture; "c%.3f" -> array of counter textures.
    eng::RefPtr<eng::Dictionary> textureCache_;
    // Positions of the cells changed by the current gesture.
    eng::RefPtr<eng::Array> changedCells_;
    eng::RefPtr<QVGenGuiGesturesManager> gesturesManager_;
    bool layoutPass_ = false;

    // --- states ------------------------------------------------------------------
    bool showErrorsSetting_ = false;
    bool precisionCursorMode_ = false;
    bool panesFreeze_ = false;
    int rulersState_ = kMosRulersOff;
    bool showCoordinates_ = false;
    bool showBlockCounter_ = false;
    bool checkOffHints_ = false;
    bool markBlankCells_ = false;
    bool alternateBarPinned_ = true;
    float topPaneUserScale_ = 1.0f;
    float leftPaneUserScale_ = 1.0f;
    float hintScale_ = 0;
    float counterScale_ = 0;
    float numberingScale_ = 0;

    // --- painting input ------------------------------------------------------------
    // Board point where the current touch sequence began.
    std::optional<eng::Point> touchBeginPoint_;
    int32_t paintValue_ = 0;
    int32_t dragSourceValue_ = 0;
    eng::RefPtr<QVGenModelPosition> dragStartPosition_;
    eng::RefPtr<QVGenModelPosition> dragEndPosition_;
    int tapRepeatCount_ = 0;
    bool tapRepeatActive_ = false;
    bool errorsShown_ = false;
    bool pressActive_ = false;
    bool boardPanActive_ = false;
    bool leftPaneEdgeDrag_ = false;
    bool topPaneEdgeDrag_ = false;
    bool rulerDragX_ = false;
    bool rulerDragY_ = false;
    double lastTapTime_ = 0;
    // The value a tap or press applies is worked out for this tool when it
    // is 0 or more, else for the current colour (getCellNextColor).
    int32_t paintTool_ = -1;
    bool strokeActive_ = false;
    int32_t hoverRow_ = -1;
    int32_t hoverCol_ = -1;
    // Row band in the grid and the left pane, column band in the grid and
    // the top pane.
    eng::RefPtr<eng::Node> hoverBands_[4];

    // --- precision cursor and rulers ---------------------------------------------
    eng::RefPtr<QVGenModelPosition> cursorSnapPosition_;
    eng::RefPtr<QVMosRulerNode> rowRuler_;
    eng::RefPtr<QVMosRulerNode> colRuler_;
    eng::RefPtr<QVMosRulerNode> leftPaneRuler_;
    eng::RefPtr<QVMosRulerNode> topPaneRuler_;
    eng::Point rulersOffset_;
    bool dragHorz_ = false;
    // The last run length worked out along a column (runs_[0]) and along a
    // row (runs_[1]): the rulers ask for the same ones several times per
    // tap, with no cell changed in between.
    struct KnownRun {
        ShownCells cells;
        uint64_t changes;
        int32_t index;
        int32_t count;
    };
    std::optional<KnownRun> runs_[2];

    // --- assistant -------------------------------------------------------------------
    eng::RefPtr<QVMosHintNode> gridHintNode_;
    eng::RefPtr<QVMosHintNode> leftHintNode_;
    eng::RefPtr<QVMosHintNode> topHintNode_;
    std::optional<mosaro_solver::Hint> assistantHint_;

    // --- colour symbols --------------------------------------------------------------
    bool colorSymbols_ = false;
    eng::RefPtr<eng::SpriteBatchNode> cellSymbolBatch_;
    eng::RefPtr<eng::SpriteBatchNode> leftSymbolBatch_;
    eng::RefPtr<eng::SpriteBatchNode> topSymbolBatch_;
    std::vector<eng::RefPtr<eng::Sprite>> cellSymbolSprites_;  // per cell
    std::vector<eng::RefPtr<eng::Sprite>> hintSymbolSprites_;  // per clue

private:
    // --- the steps of initializeGui, in order (QVMosGuiBoard.cpp) ------------
    void createPanes(const eng::Size& boardSize, const eng::Point& coordinatesCorner);
    void createFrozenCovers(const eng::Size& boardSize, const eng::Color4B& mid);
    void createCropHolders();
    void createPaneBackgrounds(const eng::Color4B& mid);
    // The cell batch and the blank-dot batch (either null when not made).
    std::pair<eng::SpriteBatchNode*, eng::SpriteBatchNode*> createCellBatches(int32_t cells);
    void createClueNodes(int32_t clues);
    void allocateDisplayArrays(QVMosModelBoard* m);
    void createCursorsAndRulers();
    void fillCellSprites(QVMosModelBoard* m, eng::SpriteBatchNode* cellBatch, eng::SpriteBatchNode* dotBatch);

    // --- the steps of initializeLayersGui, in order (QVMosGuiBoard.cpp) ------
    // The grid's and clue areas' measures the steps place nodes by (board units).
    struct PaneMeasures {
        float c, gap, margin;
        int32_t rows, cols;
        float gridW, gridH, leftW, topH;
        eng::Point o;
    };
    PaneMeasures paneMeasures(QVMosModelBoard* m);
    void placePaneBackgrounds(const PaneMeasures& g);
    void placeMasks(const PaneMeasures& g);
    void placeCropHolders(const PaneMeasures& g);
    void placeClueBackgrounds(QVMosModelBoard* m);
    void createPaneRulers();
    void placeCompletedLineMarkers(const PaneMeasures& g);

    // --- the steps of repositionPanes, in order (QVMosGuiBoardPanes.cpp) -----
    void placePanesTogether();
    void placeFrozenPanes();
    void scaleClueNumbers(bool frozen);
    void placeFrozenCovers(bool frozen, const eng::Point& leftInner, const eng::Point& topInner);
    void placeCropRectangles(const eng::Point& topInner);
};
