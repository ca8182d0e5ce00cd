// How long the terminal front-end's pure parts take: rendering a full page and a light-bar move
// (for a terminal that only prints and for one that also erases and repeats), a frame with no
// change, and decoding a burst of keys.
#include <benchmark/benchmark.h>

#include "frontend/core/ansi/key_decoder.h"
#include "frontend/core/ansi/renderer.h"

namespace {

using namespace frontend::core;
using Page = pc::Video::Page;

Page Menu_Page(int bar) {
  Page page{};
  for (std::size_t i = 0; i < page.size(); i += 2) page[i] = ' ', page[i + 1] = 0x07;
  for (int row = 17; row < 23; ++row) {
    for (int column = 20; column < 59; ++column) {
      const std::size_t at = static_cast<std::size_t>(row * 80 + column) * 2;
      page[at] = static_cast<std::uint8_t>('A' + column % 26);
      page[at + 1] = row - 17 == bar ? 0x1F : 0x07;
    }
  }
  return page;
}

// Argument 0: a terminal that only prints; 1: one that erases in colour and repeats (xterm).
Presentation Terminal(const benchmark::State& state) {
  if (state.range(0) == 0) return Presentation{};
  return Presentation{.erase_in_colour = true, .repeat = Repeat::Any};
}

void BM_RenderFullPage(benchmark::State& state) {
  const Page page = Menu_Page(0);
  const Presentation p = Terminal(state);
  for (auto _ : state) {
    TerminalState shown;
    benchmark::DoNotOptimize(Render(shown, page, CursorView{}, p, Layout{}));
  }
}
BENCHMARK(BM_RenderFullPage)->Arg(0)->Arg(1);

void BM_RenderLightBarMove(benchmark::State& state) {
  const Page a = Menu_Page(0), b = Menu_Page(1);
  const Presentation p = Terminal(state);
  TerminalState shown;
  Render(shown, a, CursorView{}, p, Layout{});
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Render(shown, flip ? a : b, CursorView{}, p, Layout{}));
    flip = !flip;
  }
}
BENCHMARK(BM_RenderLightBarMove)->Arg(0)->Arg(1);

void BM_RenderNoChange(benchmark::State& state) {
  const Page page = Menu_Page(0);
  TerminalState shown;
  Render(shown, page, CursorView{}, Presentation{}, Layout{});
  for (auto _ : state)
    benchmark::DoNotOptimize(Render(shown, page, CursorView{}, Presentation{}, Layout{}));
}
BENCHMARK(BM_RenderNoChange);

void BM_DecodeKeys(benchmark::State& state) {
  const std::string burst = "\x1b[A\x1b[B\x1bOP\x1b[15;5~\x1b[<35;10;5Mhello\xc3\xa4\x1bx\r\t";
  KeyDecoder decoder(true);
  std::vector<InputEvent> out;
  for (auto _ : state) {
    out.clear();
    decoder.Feed(burst, pc::Duration{0}, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * burst.size()));
}
BENCHMARK(BM_DecodeKeys);

}  // namespace
