// The difficulty grade of a puzzle, from the effort of the logic a player
// uses on it.
//
// The grade replays a player's way of solving, with the exact line solver
// (LineSolver::solve: a cell is fixed exactly when every arrangement of its
// line's clues agrees on it, whatever the order the lines are looked at, so
// the replay does not depend on how the whole-puzzle solver schedules them):
//
// 1. Sweeps of line logic from the empty grid: a sweep looks at every row
//    whose cells changed since it was last looked at, then every such column.
//    `sweeps` counts the sweeps that fixed or narrowed a cell.
// 2. When line logic stops short, probing as a player does it: assume one
//    colour of one open cell, follow line logic, and rule the colour out when
//    that ends in a contradiction. The open cells are tried in turn (going on
//    from the cell of the last step); the first cell that loses a colour is
//    one probing step, after which line logic goes on. `probeSteps` counts
//    the steps, `eliminations` the colours ruled out.
// 3. When probing stops short too, the whole-puzzle solver decides: one
//    solution (found only by search) or more.
//
// The grade, 1 to 5:
//
//   not fair (more than one solution, none, or undecided): 0
//   probing stops short (search needed), or more than 3 probing steps: 5
//   probing needed, 1 to 3 steps:                                      4
//   line logic alone, effort E (below) above 18:                       3
//   line logic alone, E above 6:                                       2
//   line logic alone, E at most 6:                                     1
//
// E = sweeps x sqrt(cells / 100) x (1 + (colours - 2) / 4): the sweeps, the
// grid's size (a 20 x 20 grid weighs twice a 10 x 10 one) and the palette
// (each colour beside the first adds a quarter), `colours` counting the
// background. Probing is capped (`maxProbes` trial assignments); a puzzle
// that reaches the cap grades 5 when the solver finds it unique.
//
// The five grades are written in the puzzle file's difficulty field as five of
// its seven named values: 1 -> 2 "Very easy", 2 -> 3 "Easy", 3 -> 4
// "Medium", 4 -> 6 "Hard", 5 -> 7 "Very hard".
#pragma once

#include "mosaro/solver/PuzzleSolver.h"

namespace mosaro_solver {

constexpr int kGradeCount = 5;

struct GradeLimits {
    long maxProbes = 200000;  // trial assignments of probing
    SolveLimits solver{200000, 1e9};  // for the verdict when probing stops short; nodes only, so it is repeatable
};

struct GradeReport {
    int grade = 0;  // 1 .. kGradeCount, 0 when the puzzle is not fair
    Verdict verdict = Verdict::Undecided;
    int sweeps = 0;        // sweeps of line logic that changed a cell, those after probing steps included
    int lineSweeps = 0;    // of those, the ones before the first probing step
    int probeSteps = 0;    // probing steps, each ruling out the colours of one cell
    long eliminations = 0;  // colours ruled out by probing
    long probes = 0;       // trial assignments made by probing
    bool searched = false;  // probing stopped short: the verdict is the solver's
    double effort = 0;     // E above, from the line sweeps
};

// The puzzle must pass checkPuzzle.
GradeReport gradePuzzle(const Puzzle& puzzle, const GradeLimits& limits = GradeLimits());

// The grade's value in the puzzle file's difficulty field, and back (0 for a
// value that is none of the five).
int difficultyOfGrade(int grade);
int gradeOfDifficulty(int difficulty);
// The field's name of the grade: "Very easy" ... "Very hard"; "" for 0.
const char* gradeName(int grade);

}  // namespace mosaro_solver
