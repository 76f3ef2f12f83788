// The busy animation: an hourglass whose sand runs down over six frames.
#include "runtime/pictures/pictures.h"

#include "runtime/pictures/picture_from_art.h"

namespace formwick {

namespace {

// Each string is one pixel row, and picture_from_art sets one bit per "#". With 16 columns a row
// takes (16 + 7) / 8 = 2 bytes, so a frame is 2 + 16 * 2 = 34 bytes. For example,
// "..############.." sets columns 2 to 13 and packs to 0x3F, 0xFC.
constexpr const char* k_hourglass0_art[] = {
    "..############..",
    "..############..",
    "...#........#...",
    "....########....",
    ".....######.....",
    ".....######.....",
    "......####......",
    ".......##.......",
    ".......##.......",
    "......##.#......",
    ".....#..#.#.....",
    ".....#....#.....",
    "....#......#....",
    "...#........#...",
    "..############..",
    "..############..",
};
// Built at compile time, so the bytes sit in static storage and the views handed out below stay
// valid for the whole program.
constexpr auto k_hourglass0 = picture_from_art<16, 16>(k_hourglass0_art);

// Each frame after the first hollows one row of the upper bulb, fills one row of the lower, or
// does both.
constexpr const char* k_hourglass1_art[] = {
    "..############..",
    "..############..",
    "...#........#...",
    "....#......#....",
    ".....######.....",
    ".....######.....",
    "......####......",
    ".......##.......",
    ".......##.......",
    "......#.##......",
    ".....#.#..#.....",
    ".....#....#.....",
    "....########....",
    "...#........#...",
    "..############..",
    "..############..",
};
constexpr auto k_hourglass1 = picture_from_art<16, 16>(k_hourglass1_art);

constexpr const char* k_hourglass2_art[] = {
    "..############..",
    "..############..",
    "...#........#...",
    "....#......#....",
    ".....#....#.....",
    ".....######.....",
    "......####......",
    ".......##.......",
    ".......##.......",
    "......##.#......",
    ".....#..#.#.....",
    ".....######.....",
    "....########....",
    "...#........#...",
    "..############..",
    "..############..",
};
constexpr auto k_hourglass2 = picture_from_art<16, 16>(k_hourglass2_art);

constexpr const char* k_hourglass3_art[] = {
    "..############..",
    "..############..",
    "...#........#...",
    "....#......#....",
    ".....#....#.....",
    ".....#....#.....",
    "......####......",
    ".......##.......",
    ".......##.......",
    "......#.##......",
    ".....######.....",
    ".....######.....",
    "....########....",
    "...#........#...",
    "..############..",
    "..############..",
};
constexpr auto k_hourglass3 = picture_from_art<16, 16>(k_hourglass3_art);

constexpr const char* k_hourglass4_art[] = {
    "..############..",
    "..############..",
    "...#........#...",
    "....#......#....",
    ".....#....#.....",
    ".....#....#.....",
    "......####......",
    ".......##.......",
    ".......##.......",
    "......####......",
    ".....######.....",
    ".....######.....",
    "....########....",
    "...#........#...",
    "..############..",
    "..############..",
};
constexpr auto k_hourglass4 = picture_from_art<16, 16>(k_hourglass4_art);

constexpr const char* k_hourglass5_art[] = {
    "..############..",
    "..############..",
    "...#........#...",
    "....#......#....",
    ".....#....#.....",
    ".....#....#.....",
    "......#..#......",
    ".......##.......",
    ".......##.......",
    "......####......",
    ".....######.....",
    ".....######.....",
    "....########....",
    "...#........#...",
    "..############..",
    "..############..",
};
constexpr auto k_hourglass5 = picture_from_art<16, 16>(k_hourglass5_art);

} // namespace

// Frames are chosen by the caller's index, which the busy animation's tick advances; this function
// keeps no state of its own.
ImageView picture_hourglass(int frame) {
    // Built on the first call only, as a function-local static. The initializer lists the six art
    // frames in order.
    static const ImageView frames[kHourglassFrames] = {picture_view(k_hourglass0), picture_view(k_hourglass1), picture_view(k_hourglass2),
                                                       picture_view(k_hourglass3), picture_view(k_hourglass4), picture_view(k_hourglass5)};
    // An out-of-range index shows the first frame instead of reading past the array, so -1 and 6
    // both show frame 0.
    if (frame < 0 || frame >= kHourglassFrames) frame = 0;
    return frames[frame];
}

} // namespace formwick
