// plughost: the reference host. Loads a VST 2 plug-in through its binary interface alone and
// shows, runs, measures or times it. Every failure ends as one line on stderr and exit status 1.
#include "commands.h"
#include "host_error.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

// Printed to stdout when help is asked for, and to stderr when no command is given.
const char* const kUsageText =
    "usage:\n"
    "  plughost info PLUGIN\n"
    "  plughost process PLUGIN IN OUT [--set NAME=VALUE]... [--program N] [--block N]\n"
    "                   [--precision 32|64|accumulate] [--state-in FILE] [--state-out FILE]\n"
    "  plughost response PLUGIN OUT.png [--set NAME=VALUE]... [--program N] [--state-in FILE]\n"
    "                    [--rate HZ] [--csv OUT.csv]\n"
    "  plughost bench PLUGIN [--set NAME=VALUE]... [--program N] [--state-in FILE] [--seconds S]\n"
    "  plughost signal OUT [--seconds S] [--rate HZ] [--root HZ]\n"
    "\n"
    "Sound files are WAV, FLAC or AIFF, mono or stereo; the plug-in runs at the file's sample rate.\n"
    "WAV and AIFF outputs hold 32-bit float samples (64-bit with --precision 64), FLAC 24-bit ones.\n"
    "\n"
    "--set takes a parameter by its name and a plain value in its own unit (\"A4 Gain=9\",\n"
    "\"Tune=55\", \"Tune=55 Hz\"). The value is converted linearly between the values the plug-in\n"
    "displays at the ends of its range, then checked against its display: a value out of range,\n"
    "or a parameter whose display is not numeric or not linear, is refused.\n";

namespace {

struct Command {
  const char* name;
  int (*run)(const CommandArgs&);
};

// Commands are looked up by exact name; the order of entries affects only how long the search
// takes.
constexpr Command kCommands[] = {
    {"info", RunInfoCommand},   {"process", RunProcessCommand}, {"response", RunResponseCommand},
    {"bench", RunBenchCommand}, {"signal", RunSignalCommand},
};

}  // namespace

int main(int argc, char** argv)
{
  // With no command there is nothing to run, so the usage text goes to stderr and the status is 1.
  if (argc < 2) {
    std::fputs(kUsageText, stderr);
    return 1;
  }
  const std::string name = argv[1];
  // Help asked for explicitly is a success, so the usage text goes to stdout with status 0.
  if (name == "help" || name == "--help" || name == "-h") {
    std::fputs(kUsageText, stdout);
    return 0;
  }
  for (const Command& command : kCommands) {
    if (name != command.name)
      continue;
    try {
      // The command sees only the arguments after its own name.
      int status = command.run(CommandArgs(argv + 2, argv + argc));
      // A command's result is often printed only into stdout's buffer; flushing here turns a
      // failed write, such as a full disk or a closed pipe, into status 1.
      if (std::fflush(stdout) != 0) {
        std::fprintf(stderr, "plughost: cannot write the output\n");
        return 1;
      }
      return status;
    } catch (const HostError& error) {
      // HostError messages are written as they stand, while other standard exceptions are marked
      // unexpected; both end with status 1.
      std::fprintf(stderr, "plughost: %s\n", error.what());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "plughost: unexpected failure: %s\n", error.what());
    }
    return 1;
  }
  // Reached only when no table entry matches the name.
  std::fprintf(stderr, "plughost: unknown command \"%s\" (plughost help lists them)\n", name.c_str());
  return 1;
}
