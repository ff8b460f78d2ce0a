// plughost on fixture plug-ins whose behaviour is known exactly: the errors it must report, the
// plain-value conversion of --set, the three processing paths, programs and state.
#include "plughost_harness.h"

#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

// The fixture's own display of its "Gain" parameter from a normalised value.
int FixtureGainDisplay(float normalised) { return static_cast<int>(-12.0 + 24.0 * normalised); }

// Reads the state file as native floats. A trailing group of fewer than four bytes is dropped,
// because the count rounds down. PlainValuesReadBackThroughTheDisplay expects three floats and
// reads the Gain normalised value from the first.
std::vector<float> StateFloats(const std::string& path)
{
  std::vector<unsigned char> bytes = ReadBytes(path);
  std::vector<float> values(bytes.size() / sizeof(float));
  std::memcpy(values.data(), bytes.data(), values.size() * sizeof(float));
  return values;
}

// A temporary stream truncates the file, writes the text and closes at the end of the statement. A
// failure to open or write goes unreported.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

// ---------------------------------------------------------------------------------------------
// Every failure: exit status 1, one line on stderr naming the fault, and no output file left.

struct ErrorCase {
  // Becomes the gtest parameter name through the lambda given to INSTANTIATE_TEST_SUITE_P. It must
  // therefore be unique and use only letters, digits and underscores.
  const char* label;
  std::vector<std::string> args;  // "@gain" etc. become target paths, "%name" files in the folder
  // Only a substring of stderr, so the text around it is free as long as it stays on one line.
  const char* message;
};

class PlughostErrors : public PlughostTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(PlughostErrors, OneLineNonZeroExitAndNoOutput)
{
  // Every case gets the same fresh folder, filled with every file any case refers to: text posing
  // as a plug-in and as audio, a three-byte state, a folder, a stereo 16-bit input and a
  // three-channel one.
  WriteText(Path("not-a-plugin.so"), "just text\n");
  WriteText(Path("not-audio.wav"), "just text\n");
  WriteText(Path("short.state"), "abc");
  std::filesystem::create_directory(Path("folder"));
  WriteAudio(Path("in.wav"), TestAudio(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteAudio(Path("three.wav"), TestAudio(3, 480), SF_FORMAT_WAV | SF_FORMAT_PCM_16);

  std::vector<std::string> args;
  // For example, "@gain" becomes TargetPath("gain") and "%in.wav" becomes the in.wav inside this
  // test's folder.
  for (const std::string& arg : GetParam().args)
    args.push_back(arg[0] == '@' ? TargetPath(arg.substr(1)) : arg[0] == '%' ? Path(arg.substr(1)) : arg);
  RunResult result = RunPlughost(args);

  EXPECT_EQ(result.status, 1) << result.err;
  // rfind from position 0 tries only the start, so this is a starts-with test.
  EXPECT_EQ(result.err.rfind("plughost: ", 0), 0u) << result.err;
  EXPECT_NE(result.err.find(GetParam().message), std::string::npos) << result.err;
  // Exactly one newline means one terminated line: an empty stderr or a second line both fail.
  EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
  // None of the files made above contains "out" or "partial", so any entry that matches was left
  // by plughost: the requested output or a temporary file. The /nonexistent targets lie outside
  // the folder.
  for (const std::string& name : FolderEntries(Folder())) {
    EXPECT_EQ(name.find("out"), std::string::npos) << "left behind: " << name;
    EXPECT_EQ(name.find("partial"), std::string::npos) << "left behind: " << name;
  }
}

// The gain fixture maps normalised 0..1 to -12..12 dB, so 13 is out of range. It has programs 0
// and 1, so 2 is refused. "3 Hz" shows that a unit other than the parameter's label is rejected.
const ErrorCase kErrorCases[] = {
    {"NotAPlugin", {"info", "%not-a-plugin.so"}, "cannot load plug-in"},
    {"MissingPlugin", {"process", "%absent.so", "%in.wav", "%out.wav"}, "cannot load plug-in"},
    {"NoEntryPoint", {"info", "@no-entry"}, "exports neither VSTPluginMain nor main"},
    {"WrongMagic", {"process", "@bad-magic", "%in.wav", "%out.wav"}, "has magic 0x4E6F7065, not 0x56737450"},
    {"NoEffect", {"response", "@null-effect", "%out.png"}, "the entry point returned no effect"},
    {"UnknownParameter", {"process", "@gain", "%in.wav", "%out.wav", "--set", "Volume=3"}, "unknown parameter \"Volume\""},
    {"NotANumber", {"process", "@gain", "%in.wav", "%out.wav", "--set", "Gain=loud"}, "\"loud\" is not a number in dB"},
    {"WrongUnit", {"process", "@gain", "%in.wav", "%out.wav", "--set", "Gain=3 Hz"}, "is not a number in dB"},
    {"OutOfRange", {"process", "@gain", "%in.wav", "%out.wav", "--set", "Gain=13"}, "13 is outside its range -12 to 12 dB"},
    {"NonLinearDisplay", {"response", "@gain", "%out.png", "--set", "Cutoff=1000"}, "its display is not linear"},
    {"WordDisplay", {"process", "@gain", "%in.wav", "%out.wav", "--set", "Switch=1"}, "shows no numeric range"},
    {"MalformedSetting", {"process", "@gain", "%in.wav", "%out.wav", "--set", "Gain"}, "--set expects NAME=VALUE"},
    {"UnreadableAudio", {"process", "@gain", "%not-audio.wav", "%out.wav"}, "cannot read"},
    {"MissingAudio", {"process", "@gain", "%absent.wav", "%out.wav"}, "cannot read"},
    {"ThreeChannels", {"process", "@gain", "%three.wav", "%out.wav"}, "has 3 channels; plughost processes mono and stereo"},
    {"UnsupportedOutput", {"process", "@gain", "%in.wav", "%out.mp3"}, "unsupported output format"},
    {"ProgramOutOfRange", {"process", "@gain", "%in.wav", "%out.wav", "--program", "2"}, "has 2 programs (0 to 1)"},
    {"MissingState", {"process", "@gain", "%in.wav", "%out.wav", "--state-in", "%absent.state"}, "cannot read"},
    {"RefusedState", {"process", "@gain", "%in.wav", "%out.wav", "--state-in", "%short.state"}, "refused the state"},
    {"StateInIsAFolder", {"process", "@gain", "%in.wav", "%out.wav", "--state-in", "%folder"}, "it is a folder"},
    // Fails after the audio is processed: the finished audio must not appear either.
    {"StateOutUnwritable", {"process", "@gain", "%in.wav", "%out.wav", "--state-out", "/nonexistent/s.state"}, "cannot write"},
    // The plot is finished before the data fails: neither may appear.
    {"CsvUnwritable", {"response", "@gain", "%out.png", "--csv", "/nonexistent/r.csv"}, "cannot write /nonexistent/r.csv"},
    {"BadPrecision", {"process", "@gain", "%in.wav", "%out.wav", "--precision", "16"}, "--precision takes 32, 64 or accumulate"},
    {"BadBlock", {"process", "@gain", "%in.wav", "%out.wav", "--block", "0"}, "--block takes a whole number from 1"},
    {"UnknownOption", {"bench", "@gain", "--bogus", "1"}, "unknown option --bogus"},
    {"MissingArgument", {"process", "@gain", "%in.wav"}, "usage: plughost process PLUGIN IN OUT"},
    {"UnknownCommand", {"frobnicate"}, "unknown command \"frobnicate\""},
};

// Cases are named by label, e.g. Fixture/PlughostErrors.OneLineNonZeroExitAndNoOutput/NotAPlugin.
INSTANTIATE_TEST_SUITE_P(Fixture, PlughostErrors, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return std::string(info.param.label); });

using FixtureErrorsKeepFiles = PlughostTest;

// out.wav already exists and the run fails only at --state-out, after processing. The earlier file
// must keep its bytes, so plughost may not overwrite the destination before the whole run has
// succeeded.
TEST_F(FixtureErrorsKeepFiles, AFailedRunLeavesAnEarlierOutputUntouched)
{
  WriteAudio(Path("in.wav"), TestAudio(2, 4800), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteText(Path("out.wav"), "earlier output");
  RunResult result = RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path("out.wav"), "--state-out",
                                  "/nonexistent/s.state"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(ReadText(Path("out.wav")), "earlier output");
}

// ---------------------------------------------------------------------------------------------
// Processing: every path gives the fixture's gain applied to the input as the host handed it.

struct PathCase {
  const char* label;
  const char* precision;
  // The extension picks the output container: .wav, .aiff or .flac.
  const char* outName;
  double tolerance;  // 0: bit for bit
};

class FixtureProcessing : public PlughostTest, public ::testing::WithParamInterface<PathCase> {};

TEST_P(FixtureProcessing, OutputIsInputTimesGain)
{
  const PathCase& c = GetParam();
  // 10000 frames in blocks of 333 make 30 full blocks of 9990 frames and a final block of 10.
  const Audio input = TestAudio(2, 10000);  // not a multiple of the block
  WriteAudio(Path("in.wav"), input, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  RunResult result = RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path(c.outName), "--set", "Gain=6",
                                  "--precision", c.precision, "--block", "333"});
  ASSERT_EQ(result.status, 0) << result.err;

  // Expected values come from the file and not from input, because writing PCM_16 quantised
  // input's doubles.
  const Audio heard = ReadAudio(Path("in.wav"));  // the 16-bit samples
  const Audio output = ReadAudio(Path(c.outName));
  ASSERT_EQ(output.channels.size(), 2u);
  ASSERT_EQ(output.Frames(), input.Frames());
  EXPECT_EQ(output.sampleRate, 48000.0);
  const double gain = std::pow(10.0, 6.0 / 20.0);  // Gain=6 is normalised 0.75, exact in float
  // Only the 64-bit path keeps the input in double. The 32 and accumulate paths must both equal
  // the input rounded to float, scaled, and rounded to float again.
  const bool wide = std::string(c.precision) == "64";
  int mismatches = 0;
  for (int ch = 0; ch < 2; ++ch)
    for (int i = 0; i < output.Frames(); ++i) {
      const double in = heard.channels[ch][i];
      // float times double is computed in double and then rounded once to float, e.g. a float 0.25
      // gives 0.25 × 1.99526… rounded to the nearest float.
      const double expected = wide ? in * gain : static_cast<float>(static_cast<float>(in) * gain);
      const double got = output.channels[ch][i];
      // A zero tolerance demands exact equality; otherwise the absolute difference is compared.
      if (c.tolerance == 0.0 ? got != expected : std::fabs(got - expected) > c.tolerance)
        ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

// The FLAC tolerance of 2^-23 equals one step of 24-bit PCM on libsndfile's -1..1 scale, since
// FLAC stores integer samples.
const PathCase kPathCases[] = {
    {"Float32Wav", "32", "out.wav", 0.0},
    {"Float64Wav", "64", "out.wav", 0.0},
    {"AccumulateWav", "accumulate", "out.wav", 0.0},
    {"Float32Aiff", "32", "out.aiff", 0.0},
    {"Float32Flac", "32", "out.flac", 1.0 / (1 << 23)},
};

INSTANTIATE_TEST_SUITE_P(Fixture, FixtureProcessing, ::testing::ValuesIn(kPathCases),
                         [](const auto& info) { return std::string(info.param.label); });

using FixtureHost = PlughostTest;

TEST_F(FixtureHost, MonoFileGivesMonoOutputThroughTheFirstChannel)
{
  // A float file, so the samples read back are exactly what the host hands over and nothing is
  // quantised.
  WriteAudio(Path("in.wav"), TestAudio(1, 3000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  RunResult result = RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path("out.wav"), "--set", "Gain=-6"});
  ASSERT_EQ(result.status, 0) << result.err;
  const Audio in = ReadAudio(Path("in.wav")), out = ReadAudio(Path("out.wav"));
  ASSERT_EQ(out.channels.size(), 1u);
  ASSERT_EQ(out.Frames(), 3000);
  const double gain = std::pow(10.0, -6.0 / 20.0);
  // Every 97th frame, 0, 97, … 2910: 31 samples.
  for (int i = 0; i < 3000; i += 97)
    EXPECT_EQ(out.channels[0][i], static_cast<float>(static_cast<float>(in.channels[0][i]) * gain)) << i;
}

// A display that truncates to whole dB must still read back the value asked for: the float
// nearest the linear mapping of 5 dB lies just below 5 and would display "4".
TEST_F(FixtureHost, PlainValuesReadBackThroughTheDisplay)
{
  WriteAudio(Path("in.wav"), TestAudio(2, 100), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  // The cases cover both signs, both ends of the range, zero, a unit with and without a space, a
  // lowercase name and a leading plus.
  const struct {
    const char* setting;
    int display;
  } cases[] = {{"Gain=5", 5}, {"Gain=-5", -5}, {"Gain=7", 7}, {"Gain=-11", -11}, {"Gain=12", 12},
               {"Gain=-12", -12}, {"Gain=0", 0}, {"Gain=5 dB", 5}, {"gain=3", 3}, {"Gain=+2dB", 2}};
  // Every pass overwrites out.wav and s.state in the same folder, so each check reads that pass's
  // state.
  for (const auto& c : cases) {
    RunResult result = RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path("out.wav"), "--set",
                                    c.setting, "--state-out", Path("s.state")});
    ASSERT_EQ(result.status, 0) << c.setting << ": " << result.err;
    const std::vector<float> state = StateFloats(Path("s.state"));
    ASSERT_EQ(state.size(), 3u);
    // The display truncates toward zero, so the stored value must map to at least the target in
    // magnitude: 4.9999 would show 4, and -4.9999 would show -4.
    EXPECT_EQ(FixtureGainDisplay(state[0]), c.display) << c.setting;
    // The linear value must also lie within 1e-5, so a value far above the target, which also
    // truncates correctly, is refused.
    EXPECT_NEAR(-12.0 + 24.0 * state[0], c.display, 1e-5) << c.setting;
  }
}

TEST_F(FixtureHost, ProgramThenStateThenSettings)
{
  const Audio input = TestAudio(2, 2000);
  // Written as float, so RoundedToFloat(input) equals what the file holds, which the last check
  // relies on.
  WriteAudio(Path("in.wav"), input, SF_FORMAT_WAV | SF_FORMAT_FLOAT);

  // Program 1 is -12 dB; its state, loaded into a fresh instance, gives the same output.
  ASSERT_EQ(RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path("quiet.wav"), "--program", "1",
                         "--state-out", Path("quiet.state")}).status, 0);
  // A second process that starts from the saved state alone must produce sample-for-sample the
  // same output as the program did.
  ASSERT_EQ(RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path("again.wav"), "--state-in",
                         Path("quiet.state")}).status, 0);
  const Audio quiet = ReadAudio(Path("quiet.wav"));
  EXPECT_EQ(quiet.channels, ReadAudio(Path("again.wav")).channels);
  // -12 dB is a factor of 10^(-12/20) = 10^-0.6.
  EXPECT_EQ(quiet.channels[0][10], static_cast<float>(static_cast<float>(input.channels[0][10]) * std::pow(10.0, -0.6)));

  // A setting applies after the state it would otherwise be overwritten by.
  ASSERT_EQ(RunPlughost({"process", TargetPath("gain"), Path("in.wav"), Path("set.wav"), "--state-in",
                         Path("quiet.state"), "--set", "Gain=0"}).status, 0);
  // Gain=0 is normalised 0.5, a factor of 10^0 = 1. The output is the float input unchanged, so
  // the setting must have won over the -12 dB state.
  EXPECT_EQ(ReadAudio(Path("set.wav")).channels, RoundedToFloat(input).channels);
}

TEST_F(FixtureHost, InfoShowsTheRecordParametersProgramsAndCapabilities)
{
  RunResult result = RunPlughost({"info", TargetPath("gain")});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string& out = result.out;
  EXPECT_NE(out.find("effect name     GainFixture\n"), std::string::npos) << out;
  EXPECT_NE(out.find("unique id       'gFxt' (0x67467874)\n"), std::string::npos) << out;
  EXPECT_NE(out.find("flags           0x00001030 CanReplacing ProgramChunks CanDoubleReplacing\n"), std::string::npos)
      << out;

  // Section leaves out its title line, so the rows start with the column header.
  const std::vector<std::string> params = Section(out, "parameters (3):");
  ASSERT_EQ(params.size(), 4u) << out;  // the header and three rows
  // Columns splits on runs of two or more spaces, so the empty label "\"\"" stays a column of its
  // own.
  EXPECT_EQ(Columns(params[0]), (std::vector<std::string>{"index", "name", "label", "display", "normalised"}));
  EXPECT_EQ(Columns(params[1]), (std::vector<std::string>{"0", "\"Gain\"", "\"dB\"", "\"0\"", "0.500000"}));
  // Cutoff and Switch are the parameters the NonLinearDisplay and WordDisplay error cases refuse
  // to set.
  EXPECT_EQ(Columns(params[2]), (std::vector<std::string>{"1", "\"Cutoff\"", "\"Hz\"", "\"632\"", "0.500000"}));
  EXPECT_EQ(Columns(params[3]), (std::vector<std::string>{"2", "\"Switch\"", "\"\"", "\"Off\"", "0.000000"}));

  // Section keeps each line's leading spaces, so the indent is part of the expected text.
  EXPECT_EQ(Section(out, "programs (2, current 0):"), (std::vector<std::string>{"  0  \"Unity\"", "  1  \"Quiet\""}));
  const std::vector<std::string> caps = Section(out, "capabilities:");
  // Capability rows are matched as whole lines, so the padding before the value must be exact.
  EXPECT_NE(std::find(caps.begin(), caps.end(), "  bypass                 1"), caps.end()) << out;
  EXPECT_NE(std::find(caps.begin(), caps.end(), "  receiveVstEvents       0"), caps.end()) << out;
}

// An effect from before replacing processing: process runs it when asked to accumulate and says
// so otherwise, while response and bench, which offer no choice, accumulate by themselves.
TEST_F(FixtureHost, AccumulateOnlyEffectRunsWhereThereIsNoChoice)
{
  const std::string plugin = TargetPath("accumulate-only");
  WriteAudio(Path("in.wav"), TestAudio(2, 2000), SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  RunResult refused = RunPlughost({"process", plugin, Path("in.wav"), Path("out.wav")});
  EXPECT_EQ(refused.status, 1);
  // By default process refuses this effect, and the one-line message names the option that works.
  EXPECT_NE(refused.err.find("try --precision accumulate"), std::string::npos) << refused.err;
  RunResult accumulated = RunPlughost({"process", plugin, Path("in.wav"), Path("out.wav"), "--precision", "accumulate"});
  EXPECT_EQ(accumulated.status, 0) << accumulated.err;

  RunResult measured = RunPlughost({"response", plugin, Path("plot.png"), "--set", "Gain=6", "--csv", Path("plot.csv")});
  ASSERT_EQ(measured.status, 0) << measured.err;
  // Section returns every line after the CSV header "frequency_hz…" until an empty line or the
  // end; the last is the highest frequency.
  const std::vector<std::string> rows = Section(ReadText(Path("plot.csv")), "frequency_hz");
  ASSERT_FALSE(rows.empty());
  double hz = 0.0, left = 0.0, right = 0.0;
  // Three comma-separated numbers: frequency, then left and right gain in dB, each of which must
  // be the 6 dB set.
  ASSERT_EQ(std::sscanf(rows.back().c_str(), "%lf,%lf,%lf", &hz, &left, &right), 3) << rows.back();
  EXPECT_NEAR(left, 6.0, 1e-3);
  EXPECT_NEAR(right, 6.0, 1e-3);

  // bench must complete on this effect without any precision option.
  RunResult timed = RunPlughost({"bench", plugin, "--seconds", "0.05"});
  EXPECT_EQ(timed.status, 0) << timed.err;
}

// The bar is for a person watching a long file: drawn on a terminal, never into a redirected
// stderr, and not for a file that is over in a moment.
TEST_F(FixtureHost, ProgressBarOnlyOnATerminalForLongFiles)
{
  // The low rate keeps the files small. A 6-second file must show the bar and a 4-second one must
  // not.
  constexpr double kRate = 8000.0;
  WriteAudio(Path("long.wav"), TestAudio(1, static_cast<int>(6 * kRate), kRate), SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteAudio(Path("short.wav"), TestAudio(1, static_cast<int>(4 * kRate), kRate), SF_FORMAT_WAV | SF_FORMAT_PCM_16);

  RunResult watched = RunPlughostOnTerminal({"process", TargetPath("gain"), Path("long.wav"), Path("out.wav")});
  EXPECT_EQ(watched.status, 0) << watched.err;
  // The terminal turns plughost's "\n" into "\r\n", so the finished bar ends in "] 100%\r\n".
  EXPECT_NE(watched.err.find("] 100%\r\n"), std::string::npos) << watched.err;

  RunResult brief = RunPlughostOnTerminal({"process", TargetPath("gain"), Path("short.wav"), Path("out.wav")});
  EXPECT_EQ(brief.status, 0) << brief.err;
  // No '%' anywhere on the terminal, not even a partly drawn bar.
  EXPECT_EQ(brief.err.find('%'), std::string::npos) << brief.err;

  RunResult redirected = RunPlughost({"process", TargetPath("gain"), Path("long.wav"), Path("out.wav")});
  EXPECT_EQ(redirected.status, 0);
  // With stderr redirected to a file, a successful run must write nothing to it at all.
  EXPECT_EQ(redirected.err, "");
}

TEST_F(FixtureHost, BenchReportsTimePerFrameAndRealTimeFactor)
{
  RunResult result = RunPlughost({"bench", TargetPath("gain"), "--seconds", "0.2", "--set", "Gain=3"});
  ASSERT_EQ(result.status, 0) << result.err;
  double ns = 0.0, factor = 0.0;
  // The last ": " in stdout starts the figures, so any earlier line with a colon is skipped.
  const std::size_t colon = result.out.rfind(": ");
  ASSERT_NE(colon, std::string::npos) << result.out;
  ASSERT_EQ(std::sscanf(result.out.c_str() + colon, ": %lf ns per stereo frame, real-time factor %lf", &ns, &factor), 2)
      << result.out;
  // A positive time also guards the division below. For example, 100 ns per frame against 48 kHz's
  // 20833.3 ns frame period gives a factor of about 208.3, and the tolerance allows 1% plus 0.1
  // for the printed rounding.
  EXPECT_GT(ns, 0.0);
  // The two figures describe the same runs: factor = frame period / time per frame.
  EXPECT_NEAR(factor, 1e9 / 48000.0 / ns, factor * 0.01 + 0.1);
}

}  // namespace
