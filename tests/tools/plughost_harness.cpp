/*
 * Collects --name=PATH arguments in main into a static map that TargetPath reads, so every test
 * sees the paths ctest passed. Runs plughost through the shell with stdout and stderr redirected
 * to files, or on a pseudo-terminal for code that acts differently there. Sound goes through
 * libsndfile and is held as one double vector per channel. Each test gets a folder named after the
 * process id and the test, removed only when the test passed.
 */
#include "plughost_harness.h"

#include <pty.h>
#include <sndfile.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// The function-local static is built on first use. main fills it after InitGoogleTest has taken
// gtest's own flags out of argv.
std::map<std::string, std::string>& Targets()
{
  static std::map<std::string, std::string> targets;
  return targets;
}

// Quotes for /bin/sh: each ' becomes '\'' (close, escaped quote, reopen), so it's becomes
// 'it'\''s'.
std::string ShellQuoted(const std::string& text)
{
  std::string quoted = "'";
  for (char c : text)
    quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

}  // namespace

std::string TargetPath(const std::string& name)
{
  auto found = Targets().find(name);
  if (found == Targets().end()) {
    // The failure does not stop the test, and the returned path cannot exist, so the run that
    // follows also fails.
    ADD_FAILURE() << "ctest passed no --" << name << "=PATH";
    return "/nonexistent/" + name;
  }
  return found->second;
}

RunResult RunPlughost(const std::vector<std::string>& args)
{
  // One capture folder per process, shared by every run: each run overwrites out and err, so runs
  // must not overlap.
  const std::string folder = fs::temp_directory_path() / ("plughost-run-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  std::string command = ShellQuoted(TargetPath("plughost"));
  for (const std::string& arg : args)
    command += " " + ShellQuoted(arg);
  // stdin comes from /dev/null, so plughost never waits on the test's own input.
  command += " >" + ShellQuoted(folder + "/out") + " 2>" + ShellQuoted(folder + "/err") + " </dev/null";
  int raw = std::system(command.c_str());
  RunResult result;
  // A child killed by a signal reports 128 plus the signal number, as shells do.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.out = ReadText(folder + "/out");
  result.err = ReadText(folder + "/err");
  return result;
}

RunResult RunPlughostOnTerminal(const std::vector<std::string>& args)
{
  std::vector<std::string> argv{TargetPath("plughost")};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> pointers;
  for (std::string& arg : argv)
    pointers.push_back(arg.data());
  pointers.push_back(nullptr);

  RunResult result;
  int terminal = -1;
  // The child gets the terminal as its standard streams and execs plughost, exiting with 127 if
  // exec fails.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child < 0) {
    ADD_FAILURE() << "forkpty failed: " << std::strerror(errno);
    return result;
  }
  if (child == 0) {
    ::execv(pointers[0], pointers.data());
    ::_exit(127);
  }
  // Reading ends with EIO once the child has closed its side of the terminal.
  char buffer[4096];
  // Zero or any error other than EINTR ends the loop, including EIO on Linux once the child has
  // closed its end.
  for (;;) {
    const ssize_t got = ::read(terminal, buffer, sizeof buffer);
    if (got > 0)
      result.err.append(buffer, static_cast<std::size_t>(got));
    else if (got < 0 && errno == EINTR)
      continue;
    else
      break;
  }
  ::close(terminal);
  int raw = 0;
  ::waitpid(child, &raw, 0);
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  return result;
}

void WriteAudio(const std::string& path, const Audio& audio, int format)
{
  SF_INFO info{};
  info.channels = static_cast<int>(audio.channels.size());
  info.samplerate = static_cast<int>(audio.sampleRate);
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
  // Frame-major interleaving: left 0, right 0, left 1, … as sf_writef_double expects.
  std::vector<double> interleaved;
  for (int i = 0; i < audio.Frames(); ++i)
    for (const auto& channel : audio.channels)
      interleaved.push_back(channel[i]);
  EXPECT_EQ(sf_writef_double(file, interleaved.data(), audio.Frames()), audio.Frames());
  sf_close(file);
}

Audio ReadAudio(const std::string& path)
{
  Audio audio;
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) {
    ADD_FAILURE() << "cannot read " << path << ": " << sf_strerror(nullptr);
    return audio;
  }
  std::vector<double> interleaved(static_cast<std::size_t>(info.frames) * info.channels);
  sf_readf_double(file, interleaved.data(), info.frames);
  sf_close(file);
  audio.sampleRate = info.samplerate;
  // Splits the interleaved frames back into one vector per channel, the reverse of WriteAudio.
  audio.channels.assign(info.channels, std::vector<double>(info.frames));
  for (sf_count_t i = 0; i < info.frames; ++i)
    for (int c = 0; c < info.channels; ++c)
      audio.channels[c][i] = interleaved[i * info.channels + c];
  return audio;
}

Audio TestAudio(int channels, int frames, double sampleRate)
{
  Audio audio;
  audio.sampleRate = sampleRate;
  audio.channels.assign(channels, std::vector<double>(frames));
  // One linear congruential sequence runs on across the channels, so each channel gets different
  // noise. state >> 8 keeps 24 bits, giving [0,1) and then ±0.15. Adding 0.2 at 440 Hz and 0.1 at
  // 97 + 50c Hz (97 Hz left, 147 Hz right) bounds each sample by 0.45.
  unsigned state = 12345;
  for (int c = 0; c < channels; ++c)
    for (int i = 0; i < frames; ++i) {
      state = state * 1664525u + 1013904223u;
      const double noise = (static_cast<double>(state >> 8) / 16777216.0 - 0.5) * 0.3;
      const double t = i / sampleRate;
      audio.channels[c][i] = noise + 0.2 * std::sin(2 * M_PI * 440.0 * t) + 0.1 * std::sin(2 * M_PI * (97.0 + 50 * c) * t);
    }
  return audio;
}

Audio RoundedToFloat(const Audio& audio)
{
  Audio rounded = audio;
  for (auto& channel : rounded.channels)
    for (double& s : channel)
      s = static_cast<float>(s);
  return rounded;
}

std::string ReadText(const std::string& path)
{
  // Binary mode, so the bytes come back untranslated; a missing file gives an empty string.
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<unsigned char> ReadBytes(const std::string& path)
{
  std::string text = ReadText(path);
  return std::vector<unsigned char>(text.begin(), text.end());
}

bool Exists(const std::string& path) { return fs::exists(path); }

std::vector<std::string> FolderEntries(const std::string& folder)
{
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  return names;
}

void PlughostTest::SetUp()
{
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Parameterised tests carry '/' in both names, e.g. Fixture/PlughostErrors. Replacing it keeps
  // the folder name a single path component.
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char& c : name)
    if (c == '/')
      c = '_';
  mFolder = fs::temp_directory_path() / ("plughost-test-" + std::to_string(::getpid()) + "-" + name);
  // Clears anything left under the same name, so each test starts from an empty folder.
  fs::remove_all(mFolder);
  fs::create_directories(mFolder);
}

void PlughostTest::TearDown()
{
  // A failing test keeps its folder, so the files can be inspected.
  if (!HasFailure())
    fs::remove_all(mFolder);
}

// For example, "  0  \"Gain\"  \"dB\"" gives 0, "Gain" and "dB", quotes kept. A single space stays
// inside a column, so "effect name     X" gives "effect name" and "X".
std::vector<std::string> Columns(const std::string& line)
{
  std::vector<std::string> columns;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ')
      ++i;
    if (i >= line.size())
      break;
    // A column ends at the next double space; the loop above then skips the rest of the run.
    std::size_t end = line.find("  ", i);
    if (end == std::string::npos)
      end = line.size();
    columns.push_back(line.substr(i, end - i));
    i = end;
  }
  return columns;
}

// The title must start the line. Only the first matching section is returned, an absent title
// gives an empty list, and a section that runs to the end of the text still counts.
std::vector<std::string> Section(const std::string& text, const std::string& title)
{
  std::vector<std::string> lines;
  std::istringstream in(text);
  std::string line;
  bool inside = false;
  while (std::getline(in, line)) {
    if (!inside) {
      inside = line.rfind(title, 0) == 0;
      continue;
    }
    if (line.empty())
      break;
    lines.push_back(line);
  }
  return lines;
}

int main(int argc, char** argv)
{
  ::testing::InitGoogleTest(&argc, argv);
  // Only --name=PATH arguments are kept, e.g. --gain=/x/gain.so gives Targets()["gain"]. Arguments
  // without '=' are ignored.
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    std::size_t equals = arg.find('=');
    if (arg.rfind("--", 0) == 0 && equals != std::string::npos)
      Targets()[arg.substr(2, equals - 2)] = arg.substr(equals + 1);
  }
  return RUN_ALL_TESTS();
}
