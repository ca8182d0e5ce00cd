// Where each form's fields stand: the column and row of a field's first character (1-based) and
// its width, in id order. The form backdrops draw a slot exactly under each of these.
#pragma once

#include <array>

namespace forms {

struct FieldPlace {
  int column;
  int row;
  int width;  // the length of the field's mask
};

// The five fields every form starts with, on the left of rows 8 to 12: handle, affiliations,
// city, name, voice number.
inline constexpr FieldPlace Personal(int column, int row) {
  return {column, row, 21};
}

inline constexpr std::array<FieldPlace, 13> CoderPlaces = {{
    Personal(15, 8),
    Personal(15, 9),
    Personal(15, 10),
    Personal(15, 11),
    Personal(15, 12),
    {58, 8, 21},
    {58, 9, 21},
    {58, 10, 21},
    {58, 11, 21},
    {58, 12, 21},
    {4, 16, 75},
    {4, 19, 75},
    {4, 22, 75},
}};

inline constexpr std::array<FieldPlace, 19> CourierPlaces = {{
    Personal(15, 8), Personal(15, 9), Personal(15, 10), Personal(15, 11), Personal(15, 12),
    {64, 8, 15},     {64, 9, 15},     {64, 10, 15},     {64, 11, 15},     {64, 12, 15},
    {4, 16, 23},     {30, 16, 23},    {56, 16, 23},     {4, 19, 23},      {30, 19, 23},
    {56, 19, 23},    {4, 22, 23},     {30, 22, 23},     {56, 22, 23},
}};

inline constexpr std::array<FieldPlace, 18> MemberPlaces = {{
    Personal(15, 8),
    Personal(15, 9),
    Personal(15, 10),
    Personal(15, 11),
    Personal(15, 12),
    {64, 8, 15},
    {64, 9, 15},
    {64, 10, 15},
    {64, 11, 15},
    {64, 12, 15},
    {4, 15, 23},
    {30, 15, 23},
    {56, 15, 23},
    {4, 18, 23},
    {30, 18, 23},
    {56, 18, 23},
    {4, 21, 75},
    {4, 22, 75},
}};

inline constexpr std::array<FieldPlace, 15> DistroPlaces = {{
    Personal(36, 8),
    Personal(36, 9),
    Personal(36, 10),
    Personal(36, 11),
    Personal(36, 12),
    {18, 16, 62},
    {18, 17, 62},
    {18, 18, 62},
    {18, 19, 62},
    {18, 20, 12},
    {45, 20, 9},
    {71, 20, 9},
    {18, 21, 12},
    {45, 21, 9},
    {71, 21, 9},
}};

// The HQ board form asks the distro form's questions in the same places.
inline constexpr std::array<FieldPlace, 15> HqBoardPlaces = DistroPlaces;

}  // namespace forms
