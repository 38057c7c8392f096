// The window module's one entry; see app/window_module.h.

#include "app/window_module.h"

#include "app/play_command.h"
#include "app/shot_command.h"

extern "C" __attribute__((visibility("default"))) const qor::app::WindowCommands*
QorWindowCommands() {
  static const qor::app::WindowCommands commands{qor::app::RunPlay, qor::app::RunShot};
  return &commands;
}
