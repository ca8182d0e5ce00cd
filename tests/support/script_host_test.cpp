// The scripted front-end is a port on the host loop: what it types goes through the same feed
// and the same limits as a terminal's keys.
#include "support/script_host.h"

#include <gtest/gtest.h>

#include <string>

#include "support/rig.h"

namespace {

using namespace std::chrono_literals;

TEST(ScriptHost, KeysTypedAheadWaitInTheFeedUpToItsLimitAndTheRestAreDroppedWithABeep) {
  test::Rig rig;
  rig.script.Type_Ahead(std::string(200, 'a') + "b");
  rig.machine.Wait_For_Input();
  EXPECT_EQ(rig.machine.keyboard().Size(), pc::Keyboard::Buffer_Capacity);
  std::size_t read = 0;
  char last = 0;
  for (;;) {
    while (auto word = rig.machine.keyboard().Read_Enhanced()) {
      ++read;
      last = static_cast<char>(word->character);
    }
    const pc::Duration before = rig.machine.clock().Now();
    rig.machine.Wait_For_Input(before + 10ms);
    if (rig.machine.clock().Now() >= before + 10ms) break;  // nothing more came
  }
  // All of them came at once, and as many arrive as when typed one by one: the BIOS's buffer
  // full and the typed-ahead keys beyond it.
  const std::size_t room = pc::Keyboard::Buffer_Capacity + frontend::core::HostLoop::Typed_Ahead;
  EXPECT_EQ(read, room);
  EXPECT_EQ(rig.machine.keyboard().Full_Beeps(), 201 - room);
  EXPECT_EQ(last, 'a');  // the last key found no room
}

}  // namespace
