// The driver's assistant commands on the board on screen: the host's
// "Show assistant" followed by painting what the hint shows, and the
// host's "Fix errors".
#pragma once

#include <string>

namespace mosaro_driver {
namespace assistant {

// Posts the host's show-assistant action (its sentence reaches the host as a
// toast), then paints the cells the hint shows as one move. The answer:
// "= KIND row|column N: ROW,COL=VALUE ..." (lines 1-based as the player
// reads them, cells 0-based as the other commands take them), without the
// cells for a mistake, or "= KIND" when the hint names no line.
std::string hintStep();

}  // namespace assistant
}  // namespace mosaro_driver
