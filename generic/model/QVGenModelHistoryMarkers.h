// The data types of the history's group markers: recorded by the board
// model around related changes, written to and read from the history file.
// Arrays, so that the file reader can compare against them unrolled.
#pragma once

inline constexpr char HISTORY_GROUP_START[] = "group_start";
inline constexpr char HISTORY_GROUP_END[] = "group_end";
