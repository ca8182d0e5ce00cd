/* What the program and its window module agree on, in plain C: the module carries its own C++
   runtime (as the program does), and two runtimes must never meet in one object, one exception
   or one allocation. So nothing but C types crosses: numbers, arrays of them, strings the
   receiver copies, and handles only their maker looks into.

   The module shows pictures the program has drawn and hands back the window system's input
   already in the PC's terms (BIOS key words, text cells); it plays samples the program has
   rendered. Everything the PC does with them stays in the program. */
#ifndef VKC_WINDOW_MODULE_ABI_H
#define VKC_WINDOW_MODULE_ABI_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Raised whenever anything below changes: a module of another version is not used. */
#define VKC_WINDOW_MODULE_VERSION 2u

typedef struct VkcWindow VkcWindow;
typedef struct VkcSound VkcSound;

enum VkcEventKind {
  VKC_EVENT_KEY = 1,          /* scan_code, character, shift_flags */
  VKC_EVENT_POINTER_MOVE = 2, /* column, row: the window's pointer moved over that cell */
  VKC_EVENT_BUTTON_DOWN = 3,  /* button, column, row */
  VKC_EVENT_BUTTON_UP = 4,    /* button, column, row */
  VKC_EVENT_WHEEL = 5,        /* notches (negative: turned away from the user), column, row */
  VKC_EVENT_POINTER_LEFT = 6, /* the window's pointer left the window */
  VKC_EVENT_CLOSED = 7        /* the window was closed (or the program asked to end) */
};

enum VkcButton { VKC_BUTTON_LEFT = 0, VKC_BUTTON_RIGHT = 1, VKC_BUTTON_MIDDLE = 2 };

typedef struct VkcEvent {
  int32_t kind;        /* enum VkcEventKind */
  uint8_t scan_code;   /* a key's BIOS word, */
  uint8_t character;   /* its code page 437 character, */
  uint8_t shift_flags; /* and the shift flags while it was down (as at 0040:0017) */
  uint8_t button;      /* enum VkcButton */
  int32_t column, row; /* the text cell under the pointer, 0-based, on the page */
  int32_t notches;
} VkcEvent;

typedef struct VkcWindowModule {
  uint32_t version; /* VKC_WINDOW_MODULE_VERSION */

  /* The sound device alone (no window needed): mono float samples at the rate it gives back in
     `rate`. NULL when there is none; what the sound libraries say meanwhile goes nowhere. */
  VkcSound* (*sound_open)(int32_t wanted_rate, int32_t* rate);
  void (*sound_queue)(VkcSound* sound, const float* samples, uint32_t count);
  /* How many samples wait to be played. */
  uint32_t (*sound_queued)(const VkcSound* sound);
  void (*sound_clear)(VkcSound* sound);
  /* A paused device takes no time of the machine's: its thread sleeps. */
  void (*sound_pause)(VkcSound* sound, int32_t paused);
  void (*sound_close)(VkcSound* sound);

  /* A window for a page of width x height pixels. NULL, with the reason in `error` (at most
     error_size bytes, ended by a zero), when there is no window system. */
  VkcWindow* (*window_open)(int32_t width, int32_t height, char* error, uint32_t error_size);
  /* Shows the page: width x height pixels 0xAARRGGBB, row by row. */
  void (*window_show)(VkcWindow* window, const uint32_t* pixels);
  /* Takes the next event into `event`: 1, or 0 when none is there. */
  int32_t (*window_next_event)(VkcWindow* window, VkcEvent* event);
  /* Sleeps until an event comes or `ms` pass. */
  void (*window_wait)(VkcWindow* window, int32_t ms);
  void (*window_set_title)(VkcWindow* window, const char* title);
  /* Whether the window system's own pointer shows over the window. */
  void (*window_show_pointer)(VkcWindow* window, int32_t shown);
  /* 1 when the window system went away under the window: nothing more can be shown. */
  int32_t (*window_display_lost)(const VkcWindow* window);
  void (*window_close)(VkcWindow* window);
} VkcWindowModule;

/* The module's one entry point, by the name "vkc_window_module". */
typedef const VkcWindowModule* (*VkcWindowModuleEntry)(void);

#ifdef __cplusplus
}
#endif

#endif
