// The `qor` tool: dispatches to its subcommands.

#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "app/course_command.h"
#include "app/exit_codes.h"
#include "app/plan_command.h"
#include "app/run_command.h"
#include "app/shot_command.h"
#include "app/verify_command.h"

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argc > 0 ? argv + 1 : argv, argv + argc);
  const std::span<const std::string_view> rest =
      words.empty() ? std::span<const std::string_view>() : std::span(words).subspan(1);
  if (!words.empty() && words[0] == "verify")
    return qor::app::RunVerify(rest, std::cout, std::cerr);
  if (!words.empty() && words[0] == "run") return qor::app::RunRun(rest, std::cout, std::cerr);
  if (!words.empty() && words[0] == "plan") return qor::app::RunPlan(rest, std::cout, std::cerr);
  if (!words.empty() && words[0] == "course")
    return qor::app::RunCourse(rest, std::cout, std::cerr);
  if (!words.empty() && words[0] == "shot") return qor::app::RunShot(rest, std::cout, std::cerr);
  std::cerr << qor::app::RunUsage << '\n'
            << qor::app::ShotUsage << '\n'
            << qor::app::PlanUsage << '\n'
            << qor::app::CourseUsage << '\n'
            << qor::app::VerifyUsage << '\n';
  return qor::app::ExitUsage;
}
