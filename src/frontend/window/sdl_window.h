// The window on the window system (SDL2): shows the pages it is given as a VGA's 4:3 picture in a
// window of any size, and turns the window system's input into the PC's terms (BIOS key words,
// text cells). Alt-Enter switches to the full screen and back here, where it is the window's
// business alone; a picture the window system lost (uncovered, resized) is drawn again here.
#pragma once

#include <SDL.h>

#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "frontend/core/module/window_module_abi.h"
#include "frontend/core/raster/picture_fit.h"
#include "frontend/window/display_loss.h"

namespace frontend::window {

class SdlWindow {
 public:
  static constexpr int Default_Width = 960;  // a 4:3 window
  static constexpr int Default_Height = 720;

  SdlWindow(int width, int height) : width_(width), height_(height) {}
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // False, with the reason, when there is no window system.
  bool Open(std::string& error);
  void Show(const std::uint32_t* pixels);
  std::optional<VkcEvent> Next_Event();
  void Wait(int ms);
  void Set_Title(const char* title);
  void Show_Pointer(bool shown);
  bool Display_Lost() const { return display_.Lost(); }

 private:
  void Render();
  void Translate(const SDL_Event& event);
  void Pointer_Event(VkcEventKind kind, Uint8 button, int x, int y, int notches = 0);
  void Toggle_Full_Screen();

  int width_, height_;
  DisplayLoss display_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* page_ = nullptr;
  SDL_Texture* enlarged_ = nullptr;  // the page enlarged pixel for pixel, then smoothed down
  core::Prescale enlarged_by_{0, 0};
  core::Rect picture_;
  bool shown_once_ = false;
  int pointer_shown_ = -1;                         // as last set: 1 shown, 0 hidden
  std::optional<std::pair<int, int>> pointer_at_;  // where the window system last said it was
  bool pointer_over_ = false;                      // it has moved over the window since it came
  std::deque<VkcEvent> events_;
};

}  // namespace frontend::window
