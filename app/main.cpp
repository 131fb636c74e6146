#include <CLI/CLI.hpp>

#include "engine/app/Application.hpp"

int main(int argc, char** argv) {
  CLI::App cli{"Menagerie: a zoo-keeper idle-tycoon game"};
  bool headless = false;
  double seconds = 0.0;
  cli.add_flag("--headless", headless, "Run without a window, audio or GL");
  cli.add_option("--seconds", seconds, "Game seconds to run, then quit");
  CLI11_PARSE(cli, argc, argv);
  const double total = seconds > 0 ? seconds : 1.0;
  engine::Application::Advance(static_cast<float>(total));
  engine::Application::Quit();
  return 0;
}
