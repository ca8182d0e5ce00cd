/*
 * Looks typed control characters up in small tables of the commands they stand for. Door_Key
 * searches the table for one place and returns 0 when nothing matches, while Door_Viewer_Event
 * returns the event itself, so its result can be used directly.
 */
#include "shell/door_keys.h"

#include <span>

namespace shell {

namespace {

// Control codes count from A = 1, so Ctrl('X') is 88 - 65 + 1 = 24. The letter must be a capital.
constexpr screen::KeyCode Ctrl(char letter) {
  return static_cast<screen::KeyCode>(letter - 'A' + 1);
}

struct StandIn {
  screen::KeyCode typed;
  screen::KeyCode command;
};

constexpr StandIn Main_Menu_Keys[] = {
    {Ctrl('X'), screen::key::Alt_X}, {Ctrl('A'), screen::key::Alt_A},
    {Ctrl('N'), screen::key::Alt_N}, {Ctrl('R'), screen::key::Alt_R},
    {Ctrl('F'), screen::key::F1},
};

constexpr StandIn Form_Keys[] = {
    {Ctrl('D'), screen::key::Alt_D},
    {Ctrl('E'), screen::key::Alt_E},
    {Ctrl('W'), screen::key::F10},
    {Ctrl('F'), screen::key::F1},
};

struct EventStandIn {
  info::InputEvent typed;
  info::InputEvent command;
};

constexpr EventStandIn Viewer_Events[] = {
    {Ctrl('O'), info::event::F5},
    {Ctrl('P'), info::event::Ctrl_F5},
    {Ctrl('W'), info::event::F10},
};

}  // namespace

screen::KeyCode Door_Key(KeyPlace place, screen::KeyCode typed) {
  // The tables differ in length, so spans give both branches one type. A place other than
  // Main_Menu gets the form table, and so would a newly added one.
  for (const StandIn& s : place == KeyPlace::Main_Menu ? std::span<const StandIn>(Main_Menu_Keys)
                                                       : std::span<const StandIn>(Form_Keys))
    if (s.typed == typed) return s.command;
  return 0;
}

info::InputEvent Door_Viewer_Event(info::InputEvent typed) {
  for (const EventStandIn& s : Viewer_Events)
    if (s.typed == typed) return s.command;
  return typed;
}

}  // namespace shell
