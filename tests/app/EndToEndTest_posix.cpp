// The real program, scripted through its standard input, in a folder of its own.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "DatFile.h"
#include "TestSupport.h"

#ifdef KZ47_PROGRAM

using testsupport::DatFileLines;
using testsupport::DatLine;
using testsupport::FirstRunDatLines;
using testsupport::ReadBytes;
using testsupport::TempDir;
using testsupport::WriteBytes;

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";

const std::vector<std::string> kEngineSteps = {
    "点データの取得中です", "取得した点データの並替え処理中です", "取得した点の数のチェック中です",
    "処理中です", "ファイル生成中です"};
const std::string kNoPoints = "寸法線を作図するには計測点が２つ以上必要です。";

std::string SettingsBytes(const std::vector<std::string>& lines) {
  std::string bytes = kBom;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

std::vector<std::string> SplitAt(const std::string& text, const std::string& end) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size()) {
    lines.push_back(text.substr(start, at - start));
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// A settings file as the program must write it: BOM, 27 lines, each ended by CR LF.
std::vector<std::string> WrittenSettings(const std::string& bytes) {
  EXPECT_EQ(bytes.rfind(kBom, 0), 0u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const std::vector<std::string> lines = SplitAt(bytes.substr(3), "\r\n");
  EXPECT_EQ(lines.size(), 27u);
  for (const std::string& line : lines) EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
  return lines;
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class EndToEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::copy_file(KZ47_PROGRAM, Program());
    sample = ReadBytes(std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT");
    ASSERT_FALSE(sample.empty());
  }

  std::filesystem::path Program() const { return folder.path() / "kz47"; }
  std::filesystem::path Exchange() const { return folder.path() / "JWC_TEMP.TXT"; }
  std::filesystem::path Settings() const { return folder.path() / "kz47.dat"; }

  // Runs the program from another folder with script as its standard input;
  // returns its standard output lines and keeps its exit status. before runs
  // in the shell first (limits for the program).
  std::vector<std::string> Run(const std::string& script, const std::string& arg = {},
                               bool withArg = false, const std::string& before = {}) {
    return RunWith(script, withArg ? std::vector<std::string>{arg} : std::vector<std::string>{},
                   before);
  }
  // The same with any arguments.
  std::vector<std::string> RunWith(const std::string& script, const std::vector<std::string>& args,
                                   const std::string& before = {}) {
    const auto in = io.path() / "script.txt";
    const auto out = io.path() / "out.txt";
    const auto err = io.path() / "err.txt";
    WriteBytes(in, script);
    std::string command = "cd / && " + before + "'" + Program().string() + "'";
    for (const std::string& arg : args) command += " '" + arg + "'";
    command += " < '" + in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int raw = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(raw)) << command;
    status = WEXITSTATUS(raw);
    errors = SplitAt(ReadBytes(err), "\n");
    return SplitAt(ReadBytes(out), "\n");
  }

  // Runs the program on a disk that takes no byte more (file size limit 0),
  // standard output thrown away and standard error through a pipe, which no
  // such limit stops; keeps the exit status and the error lines.
  void RunOnAFullDisk(const std::string& script) {
    const auto in = io.path() / "script.txt";
    WriteBytes(in, script);
    int err[2];
    ASSERT_EQ(::pipe(err), 0);
    const std::string program = Program().string();
    const pid_t child = ::fork();
    if (child == 0) {
      ::close(err[0]);
      const rlimit none{0, 0};
      ::setrlimit(RLIMIT_FSIZE, &none);
      ::signal(SIGXFSZ, SIG_IGN);
      ::dup2(::open(in.c_str(), O_RDONLY), 0);
      ::dup2(::open("/dev/null", O_WRONLY), 1);
      ::dup2(err[1], 2);
      if (::chdir("/") != 0) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(err[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(err[0], buf, sizeof buf)) > 0;) text.append(buf, size_t(n));
    ::close(err[0]);
    int raw = 0;
    ASSERT_EQ(::waitpid(child, &raw, 0), child);
    ASSERT_TRUE(WIFEXITED(raw));
    status = WEXITSTATUS(raw);
    errors = SplitAt(text, "\n");
  }

  // Runs the program as Run does, from another folder, as a user whom
  // permission bits stop: this one, or for root the user nobody (65534).
  // Returns its standard output lines and keeps its exit status and error
  // lines; false for the status when no such user can be taken on.
  std::vector<std::string> RunUnprivileged(const std::string& script, bool& ran) {
    const auto in = io.path() / "script.txt";
    const auto out = io.path() / "out.txt";
    const auto err = io.path() / "err.txt";
    WriteBytes(in, script);
    const std::string program = Program().string();
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(::open(in.c_str(), O_RDONLY), 0);
      ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 1);
      ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), 2);
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 ||
                               ::setuid(65534) != 0 || ::setuid(0) == 0)) {
        ::_exit(125);
      }
      if (::chdir("/") != 0) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    int raw = 0;
    ran = ::waitpid(child, &raw, 0) == child && WIFEXITED(raw) && WEXITSTATUS(raw) != 125;
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    errors = SplitAt(ReadBytes(err), "\n");
    return SplitAt(ReadBytes(out), "\n");
  }

  // Starts the program with the file script as its standard input and its
  // output thrown away; Finish waits for it and gives its exit status.
  pid_t Start(const std::filesystem::path& script) const {
    const std::string program = Program().string();
    const pid_t child = ::fork();
    if (child == 0) {
      ::dup2(::open(script.c_str(), O_RDONLY), 0);
      ::dup2(::open("/dev/null", O_WRONLY), 1);
      ::dup2(::open("/dev/null", O_WRONLY), 2);
      if (::chdir("/") != 0) ::_exit(126);
      ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    return child;
  }
  static int Finish(pid_t child) {
    int raw = 0;
    if (::waitpid(child, &raw, 0) != child || !WIFEXITED(raw)) return -1;
    return WEXITSTATUS(raw);
  }

  TempDir folder;
  TempDir io;
  std::string sample;
  std::vector<std::string> errors;
  int status = -1;
};

// The exit statuses a calling script relies on.
constexpr int kDrawn = 0;
constexpr int kNothingDrawn = 1;
constexpr int kFailed = 2;
constexpr int kDrawnSettingsNotSaved = 3;

constexpr auto kAllReadWrite =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::group_write |
    std::filesystem::perms::others_read | std::filesystem::perms::others_write;
constexpr auto kAllReadExec =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
    std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
    std::filesystem::perms::others_read | std::filesystem::perms::others_exec;

// A sanitizer reserves far more address space than any limit a test sets.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST_F(EndToEndTest, LeavingWithoutOkKeepsBothFilesAsTheyWere) {
  const struct {
    const char* name;
    const char* script;
    std::vector<std::string> out;
    size_t errors;
  } cases[] = {
      {"cancel", "n\n", {}, 0},
      {"cancel after changes", "set ComboBox3 0\nset CheckBox5 1\nset Edit2 x\nn\ny\n", {}, 0},
      {"end of input", "", {}, 0},
      {"end of input after changes", "set ComboBox3 0\nset CheckBox5 1", {}, 0},
      {"OK refused by a check", "set ComboBox3 0\nset Edit7 0\ny\nset Edit7 3\ny\n", {}, 1},
      {"the first bad line ends the run", "ok\nset ComboBox3 12\nset Edit11 1\nn\n", {}, 1},
      {"a drop that finds no point ends the run",
       "set ComboBox3 0\nset CheckBox5 1\ndrop 900 0\ny\n",
       {},
       1},
      {"an add of a measured point ends the run",
       "set ComboBox3 0\nset CheckBox5 1\nadd 1820 0\ny\n",
       {},
       1},
  };
  const std::string settings = SettingsBytes(FirstRunDatLines());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), settings);
    EXPECT_EQ(Run(c.script), c.out);
    EXPECT_EQ(status, c.errors == 0 ? kNothingDrawn : kFailed);
    EXPECT_EQ(errors.size(), c.errors);
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(Settings()), settings);
  }
}

TEST_F(EndToEndTest, OkWritesTheExchangeFileAndTheSettings) {
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\nset Edit2 約 \ny\n"), kEngineSteps);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(status, kDrawn);

  const std::string written = ReadBytes(Exchange());
  ASSERT_EQ(written.rfind(kBom, 0), 0u);
  ASSERT_EQ(written.substr(written.size() - 2), "\r\n");
  int values = 0;
  for (const std::string& line : SplitAt(written.substr(3), "\r\n")) {
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    if (line.rfind("cs ", 0) == 0) ++values;
  }
  EXPECT_EQ(values, 5);  // the sample's six measured points

  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())),
            FirstRunDatLines({{"Edit2", "約 "}, {"CheckBox5", "1"}}));
}

// drop and add change only this run's chain: the settings written are those
// of the plain run, and the picture shows what changed.
TEST_F(EndToEndTest, ScriptedDropAndAddDrawTheShapedChain) {
  const std::string picture = (io.path() / "shaped.svg").string();
  const std::string pick = "set ComboBox3 0\nset CheckBox5 1\n";
  WriteBytes(Exchange(), sample);
  Run(pick + "y\n");
  const std::string plain = ReadBytes(Exchange()), plainSettings = ReadBytes(Settings());

  WriteBytes(Exchange(), sample);
  std::filesystem::remove(Settings());
  EXPECT_EQ(Run(pick + "drop 1820 10\n  add 9099.5 0\npreview " + picture + "\ny\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  EXPECT_TRUE(errors.empty());
  const std::string shaped = ReadBytes(Exchange());
  EXPECT_NE(shaped, plain);
  int values = 0;
  for (const std::string& line : SplitAt(shaped, "\r\n")) values += line.rfind("cs ", 0) == 0;
  EXPECT_EQ(values, 5);                                     // 1820 out, 9100 in
  EXPECT_NE(shaped.find("\"1820\r\n"), std::string::npos);  // from 7280 to 9100
  EXPECT_EQ(ReadBytes(Settings()), plainSettings);
  const std::string svg = ReadBytes(picture);
  EXPECT_NE(svg.find("class=\"dropped-point\""), std::string::npos);
  EXPECT_NE(svg.find("class=\"added-point\""), std::string::npos);
  EXPECT_NE(svg.find("除外 1　追加 1</text>"), std::string::npos);

  // undo takes back the last change, as Ctrl+Z in the preview does; one more is harmless.
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run(pick + "drop 1820 10\nadd 9099.5 0\nundo\nundo\n undo \ny\n"), kEngineSteps);
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(ReadBytes(Exchange()), plain);
  // A drop that took back an add is itself taken back: the add stands again.
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run(pick + "drop 1820 10\nadd 9099.5 0\ndrop 9099.5 0\nundo\ny\n"), kEngineSteps);
  EXPECT_EQ(ReadBytes(Exchange()), shaped);
}

// The minimum span from the script: 10 mm on paper is 1000 at the sample's
// 1:100, so (4550, 0), 910 after (3640, 0), is left out; the option is kept
// in the program's own file, and the 27 lines of the settings file stay.
TEST_F(EndToEndTest, MinimumSpanLeavesOutNarrowPoints) {
  const std::string picture = (io.path() / "minimum.svg").string();
  const std::string pick = "set ComboBox3 0\nset CheckBox5 1\n";
  WriteBytes(Exchange(), sample);
  Run(pick + "y\n");
  const std::string plainSettings = ReadBytes(Settings());

  WriteBytes(Exchange(), sample);
  std::filesystem::remove(Settings());
  EXPECT_EQ(Run(pick + "set Edit10 10\npreview " + picture + "\ny\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  std::vector<std::string> values;
  for (const std::string& line : SplitAt(ReadBytes(Exchange()), "\r\n")) {
    if (line.rfind("cs ", 0) == 0) values.push_back(line.substr(line.find('"')));
  }
  EXPECT_EQ(values, (std::vector<std::string>{"\"1820", "\"1820", "\"1820", "\"1820"}));
  EXPECT_NE(ReadBytes(picture).find("除外 1（最小寸法 1）</text>"), std::string::npos);
  EXPECT_EQ(ReadBytes(Settings()), plainSettings);
  EXPECT_NE(ReadBytes(folder.path() / "kz47.ini").find("Edit10=10\r\n"), std::string::npos);
}

TEST_F(EndToEndTest, PreviewWritesOnlyItsPicture) {
  const std::string picture = (io.path() / "preview.svg").string();
  const std::string settings = SettingsBytes(FirstRunDatLines());
  const std::string pick = "set ComboBox3 0\nset CheckBox5 1\n";
  // A run's files after a script, starting from the sample and the first-run settings.
  auto files = [&](const std::string& script) {
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), settings);
    std::filesystem::remove(picture);
    Run(script);
    return ReadBytes(Exchange()) + "|" + ReadBytes(Settings());
  };

  const struct {
    const char* name;
    std::string script;
    const char* shows;  // a text the picture holds
  } cancelled[] = {
      {"chain, then cancel", pick + "preview " + picture + "\nn\n", ">1820</text>"},
      {"failing check, then end of input", "set Edit7 0\npreview " + picture + "\n",
       ">矢印の長さを入力して下さい</text>"},
      // OK would refuse the numbers too large to draw: the picture says so.
      {"numbers too large, then cancel", pick + "set Edit4 1e308\npreview " + picture + "\nn\n",
       "数値の範囲を超えるため作図できません"},
  };
  for (const auto& c : cancelled) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(files(c.script), sample + "|" + settings);
    EXPECT_TRUE(errors.empty());
    EXPECT_NE(ReadBytes(picture).find(c.shows), std::string::npos);
  }

  // Previewing before OK, even with other settings on the way, changes no byte of the run.
  const std::string plain = files(pick + "y\n");
  EXPECT_EQ(files(pick + "preview " + picture + "\nset CheckBox4 1\npreview " + picture +
                  "\nset CheckBox4 0\ny\n"),
            plain);
  EXPECT_NE(ReadBytes(picture).find("class=\"dimension-line\""), std::string::npos);

  // A picture that cannot be written is a script error: reported, and the run ends as Cancel.
  EXPECT_EQ(files(pick + "preview " + (io.path() / "no" / "x.svg").string() + "\ny\n"),
            sample + "|" + settings);
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_EQ(status, kFailed);
  // Blanks before the command are allowed, as before every other command.
  EXPECT_EQ(files(pick + "  preview " + picture + "\nn\n"), sample + "|" + settings);
  EXPECT_TRUE(errors.empty());
  EXPECT_TRUE(std::filesystem::exists(picture));
}

// A circle of radius 9e307 beside the sample's chain spans more than a
// double holds: the picture says so instead of drawing with an overflowed
// size, and the run goes on to draw the chain.
TEST_F(EndToEndTest, PreviewOfASelectionBeyondDoublesIsAMessage) {
  const std::string picture = (io.path() / "huge.svg").string();
  WriteBytes(Exchange(), sample + "ci 0 0 9e307\r\n");
  Run("set ComboBox3 0\nset CheckBox5 1\npreview " + picture + "\ny\n");
  EXPECT_EQ(status, kDrawn);
  EXPECT_TRUE(errors.empty());
  EXPECT_NE(ReadBytes(Exchange()).find("\"1820\r\n"), std::string::npos);
  const std::string svg = ReadBytes(picture);
  EXPECT_NE(
      svg.find(">図形の座標・大きさが数値の範囲を超えるためプレビューを表示できません。</text>"),
      std::string::npos)
      << svg;
  EXPECT_EQ(svg.find("<line"), std::string::npos);
}

TEST_F(EndToEndTest, OverlapsAvoidedFromTheScript) {
  // The sample's two "910" sit in the barbs of their spans; with CheckBox11
  // they are lifted clear of the barbs' room by the text gap, and the line's
  // other values with them, to one height: only the five text lines change. The picture
  // follows and counts what overlaps; kz47.dat stays as it is, kz47.ini
  // remembers the option.
  const std::string picture = (io.path() / "preview.svg").string();
  const std::string pick = "set ComboBox3 0\nset CheckBox5 1\n";
  auto run = [&](const std::string& more) {
    WriteBytes(Exchange(), sample);
    std::filesystem::remove(Settings());
    std::filesystem::remove(folder.path() / "kz47.ini");
    Run(pick + more + "preview " + picture + "\ny\n");
    EXPECT_EQ(status, kDrawn);
    return SplitAt(ReadBytes(Exchange()), "\r\n");
  };
  const std::vector<std::string> plain = run("");
  const std::string plainSettings = ReadBytes(Settings());
  EXPECT_NE(ReadBytes(picture).find("　重なり 2<"), std::string::npos);
  const std::vector<std::string> clear = run("set CheckBox11 1\n");
  EXPECT_NE(ReadBytes(picture).find("　重なり 0<"), std::string::npos);
  EXPECT_EQ(ReadBytes(Settings()), plainSettings);
  EXPECT_NE(ReadBytes(folder.path() / "kz47.ini").find("\r\nCheckBox11=1\r\n"), std::string::npos);

  ASSERT_EQ(clear.size(), plain.size());
  std::vector<std::string> changed;
  for (size_t i = 0; i < plain.size(); ++i) {
    if (clear[i] != plain[i]) changed.push_back(plain[i] + " -> " + clear[i]);
  }
  // 3 sin 15 deg + 0.5 mm above the line at -1200, at 1:100.
  const std::string lifted = " -1072.35428646924 10 0 \"";
  EXPECT_EQ(changed,
            (std::vector<std::string>{"cs 560 -1150 10 0 \"1820 -> cs 560" + lifted + "1820",
                                      "cs 2380 -1150 10 0 \"1820 -> cs 2380" + lifted + "1820",
                                      "cs 3832.5 -1150 10 0 \"910 -> cs 3832.5" + lifted + "910",
                                      "cs 4742.5 -1150 10 0 \"910 -> cs 4742.5" + lifted + "910",
                                      "cs 6020 -1150 10 0 \"1820 -> cs 6020" + lifted + "1820"}));
}

TEST_F(EndToEndTest, FirstRunStopsAtTheTextKind) {
  WriteBytes(Exchange(), sample);
  EXPECT_TRUE(Run("y\n").empty());
  EXPECT_EQ(errors, std::vector<std::string>{"kz47: 寸法値の文字種類を指定して下さい"});
  EXPECT_EQ(status, kFailed);
  EXPECT_FALSE(std::filesystem::exists(Settings()));
  EXPECT_EQ(ReadBytes(Exchange()), sample);
}

TEST_F(EndToEndTest, WithoutExchangeFileOkStillSavesTheSettings) {
  // The message names the file the program looked for.
  EXPECT_EQ(Run("set ComboBox3 0\ny\n"),
            Concat({kEngineSteps[0], kEngineSteps[1], kEngineSteps[2]},
                   {kNoPoints, "ファイルがありません: " + Exchange().string()}));
  EXPECT_EQ(status, kNothingDrawn);
  EXPECT_FALSE(std::filesystem::exists(Exchange()));
  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())), FirstRunDatLines());
}

TEST_F(EndToEndTest, SavedSettingsAreAppliedAndWrittenBack) {
  const testsupport::ControlValues padded = {
      {"Edit2", "  pre "}, {"Edit3", "ｍｍ　"}, {"Edit4", " 0.5x"}};
  // Indexes the lists and radio groups do not have.
  const testsupport::ControlValues outOfRange = {
      {"ComboBox1", "12"}, {"ComboBox3", "11"}, {"RadioGroup1", "5"}, {"RadioGroup3", "-4"}};
  const struct {
    const char* name;
    std::string settings;
    const char* script;
    std::vector<std::string> out;
    std::vector<std::string> saved;
  } cases[] = {
      {"two lines", "200\r\n-7\r\n", "set ComboBox3 0\nset CheckBox5 1\ny\n", kEngineSteps,
       FirstRunDatLines({{"CheckBox5", "1"}}, 200, -7)},
      {"padded edit texts", SettingsBytes(FirstRunDatLines(padded, -300)),
       "set CheckBox5 1\ny\nset CheckBox5 0\ny\n", kEngineSteps,
       [&] {
         auto l = padded;
         l.emplace_back("CheckBox5", "1");
         return FirstRunDatLines(l, -300);
       }()},
      {"out-of-range indexes", SettingsBytes(FirstRunDatLines(outOfRange)),
       "set ComboBox1 0\nset ComboBox3 2\nset CheckBox5 1\ny\n", kEngineSteps,
       FirstRunDatLines({{"ComboBox3", "2"}, {"RadioGroup1", "1"}, {"CheckBox5", "1"}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), c.settings);
    EXPECT_EQ(Run(c.script), c.out);
    EXPECT_EQ(WrittenSettings(ReadBytes(Settings())), c.saved);
  }
}

TEST_F(EndToEndTest, OnlyTheArgumentOneSelectsIndicatedPoints) {
  // Indicated points 2..4 and no picks: only indicated-point mode finds points.
  const std::string indicated = "hp1 0 -1000\r\nhp2 0 0\r\nhp3 1000 0\r\nhp4 2500 0\r\n";
  const struct {
    const char* arg;
    bool withArg;
    bool writes;
  } cases[] = {{"1", true, true}, {"01", true, false}, {"", false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    WriteBytes(Exchange(), indicated);
    const auto out = Run("set ComboBox3 0\ny\n", c.arg, c.withArg);
    EXPECT_EQ(ReadBytes(Exchange()) != indicated, c.writes);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), c.writes ? kEngineSteps.back() : kNoPoints);
  }
}

// A script saves the tier table under a name and loads it again; the third
// argument chooses a preset, whose table OK keeps apart from the ordinary
// one; a name that is no preset draws nothing.
TEST_F(EndToEndTest, PresetsFromTheScriptAndTheThirdArgument) {
  const auto ini = folder.path() / "kz47.ini";
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\nset ComboBox7 2\nset Edit12 X1,X2\n"
                "preset save 北側\nset ComboBox7 0\nset Edit12 \ny\n"),
            kEngineSteps);
  std::string options = ReadBytes(ini);
  EXPECT_NE(options.find("\r\nComboBox7=0\r\nEdit12=\r\n"), std::string::npos) << options;
  EXPECT_NE(options.find("\r\nPreset.北側.ComboBox7=2\r\nPreset.北側.Edit12=X1,X2\r\n"),
            std::string::npos)
      << options;
  const std::string drawn = ReadBytes(Exchange());

  // Loaded by the script, the preset's table is the one the run derives: the
  // picture is that of the same table set control by control.
  const auto picture = [&](const std::string& name, const std::string& lines) {
    WriteBytes(Exchange(), sample);
    const std::string file = (io.path() / name).string();
    EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\n" + lines + "preview " + file + "\nn\n"),
              std::vector<std::string>{});
    EXPECT_EQ(status, kNothingDrawn);
    return ReadBytes(file);
  };
  const std::string loaded = picture("loaded.svg", "preset load 北側\nset ComboBox6 0\n");
  EXPECT_EQ(loaded, picture("set.svg", "set ComboBox6 0\nset ComboBox7 2\nset Edit12 X1,X2\n"));
  EXPECT_EQ(ReadBytes(ini), options);

  // Through the third argument: the preset's table changes, the ordinary one stays.
  WriteBytes(Exchange(), sample);
  RunWith("set ComboBox3 0\nset CheckBox5 1\nset Edit12 Y1\ny\n", {"0", "0", "北側"});
  options = ReadBytes(ini);
  EXPECT_NE(options.find("\r\nComboBox7=0\r\nEdit12=\r\n"), std::string::npos) << options;
  EXPECT_NE(options.find("\r\nPreset.北側.Edit12=Y1\r\n"), std::string::npos) << options;
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n"), kEngineSteps);
  EXPECT_EQ(ReadBytes(Exchange()), drawn) << "the plain launcher draws as before";

  const struct {
    const char* name;
    std::vector<std::string> args;
    const char* script;
    const char* told;  // in the message
    int status;
  } cases[] = {
      {"unknown preset argument", {"0", "0", "南側"}, "y\n", "「南側」", kNothingDrawn},
      {"unknown preset in the script", {}, "preset load 南側\ny\n", "\"南側\"", kFailed},
      {"no name to save under", {}, "preset save  \ny\n", "invalid preset name", kFailed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    std::string all;
    for (const std::string& line : RunWith(c.script, c.args)) all += line + "\n";
    for (const std::string& line : errors) all += line + "\n";
    EXPECT_NE(all.find(c.told), std::string::npos) << all;
    EXPECT_EQ(status, c.status) << all;
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(ini), options);
  }
}

// The second argument turns the chain: the program writes what it writes for
// the drawing with its axis angle raised by that much.
TEST_F(EndToEndTest, SecondArgumentTurnsTheChain) {
  const std::string kAxis = "\r\nhk 0\r\n";
  ASSERT_NE(sample.find(kAxis), std::string::npos);
  const std::string script = "set ComboBox3 0\nset CheckBox5 1\nset CheckBox10 1\ny\n";
  const struct {
    const char* mode;
    const char* direction;
    const char* axis;  // the raised axis angle
  } cases[] = {{"0", "v", "90"}, {"", "V", "90"}, {"0", "30", "30"}, {"x", "-12.5", "-12.5"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    std::string raised = sample;
    raised.replace(raised.find(kAxis), kAxis.size(), "\r\nhk " + std::string(c.axis) + "\r\n");
    WriteBytes(Exchange(), raised);
    EXPECT_EQ(Run(script), kEngineSteps);
    const std::string expected = ReadBytes(Exchange());

    WriteBytes(Exchange(), sample);
    EXPECT_EQ(RunWith(script, {c.mode, c.direction}), kEngineSteps);
    EXPECT_EQ(status, kDrawn);
    EXPECT_EQ(ReadBytes(Exchange()), expected);
    EXPECT_NE(expected, sample);
  }

  // A huge direction draws as its remainder of a whole turn: 2e10 as 200,
  // -1.23e29 as -296, 1e308 as 296.
  for (const auto& [huge, remainder] :
       {std::pair{"2e10", "200"}, std::pair{"-1.23e29", "-296"}, std::pair{"1e308", "296"}}) {
    SCOPED_TRACE(huge);
    WriteBytes(Exchange(), sample);
    EXPECT_EQ(RunWith(script, {"0", remainder}), kEngineSteps);
    const std::string expected = ReadBytes(Exchange());
    WriteBytes(Exchange(), sample);
    EXPECT_EQ(RunWith(script, {"0", huge}), kEngineSteps);
    EXPECT_EQ(status, kDrawn);
    EXPECT_EQ(ReadBytes(Exchange()), expected);
    EXPECT_NE(expected, sample);
  }

  // Anything else: the message names it, nothing is drawn, the settings are kept.
  WriteBytes(Exchange(), sample);
  std::filesystem::remove(Settings());
  const auto out = RunWith(script, {"0", "h"});
  EXPECT_EQ(status, kNothingDrawn);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.back(),
            "寸法線の方向の指定「h」が正しくないため作図できません。"
            "v（垂直）か角度（度）を指定して下さい。");
  EXPECT_EQ(ReadBytes(Exchange()), sample);
  EXPECT_TRUE(std::filesystem::exists(Settings()));

  // A huge argument is cut in the message, as a script's values are.
  const auto longOut = RunWith(script, {"0", std::string(100000, '3')});
  EXPECT_EQ(status, kNothingDrawn);
  ASSERT_FALSE(longOut.empty());
  EXPECT_EQ(longOut.back(), "寸法線の方向の指定「" + std::string(80, '3') +
                                "…」が正しくないため作図できません。"
                                "v（垂直）か角度（度）を指定して下さい。");
  for (const std::string& line : longOut) EXPECT_LT(line.size(), 1000u);
  EXPECT_EQ(ReadBytes(Exchange()), sample);
}

TEST_F(EndToEndTest, ChecksAtTheirBoundaries) {
  const struct {
    const char* name;
    const char* set;      // one script line
    const char* message;  // empty: every check passes
  } cases[] = {
      {"arrow length 1000", "set Edit7 1000", ""},
      {"arrow length 1000.5", "set Edit7 1000.5", "矢印の長さを入力して下さい"},
      {"arrow angle 179.9", "set Edit8 179.9", ""},
      {"arrow angle 180", "set Edit8 180", "矢印の角度を入力して下さい"},
      {"scale with a trailing space", "set Edit1 1.5 ", "端点（点マーカ）の倍率を指定して下さい"},
      {"scale 0", "set Edit1 0", "端点（点マーカ）の倍率を指定して下さい"},
      {"offset not a number", "set Edit5 abc", ""},
      // The further edits refuse what is no positive number (the span: 0 and empty are none).
      {"overall gap 0", "set CheckBox10 1\nset Edit9 0", "全体寸法の間隔　を入力して下さい"},
      {"overall gap empty", "set CheckBox10 1\nset Edit9 ", "全体寸法の間隔　を入力して下さい"},
      {"overall gap with a unit", "set CheckBox10 1\nset Edit9 10mm",
       "全体寸法の間隔　を入力して下さい"},
      {"overall gap in full width", "set CheckBox10 1\nset Edit9 １０", ""},
      {"minimum span not a number", "set Edit10 abc", "最小寸法　を入力して下さい"},
      {"minimum span in full width", "set Edit10 ２０", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    std::filesystem::remove(Settings());
    const auto out = Run(std::string("set ComboBox3 0\nset CheckBox5 1\n") + c.set + "\ny\n");
    if (*c.message) {
      // In a script, an OK that a check refuses is a mistake.
      EXPECT_TRUE(out.empty());
      EXPECT_EQ(errors, std::vector<std::string>{std::string("kz47: ") + c.message});
      EXPECT_EQ(status, kFailed);
      EXPECT_EQ(ReadBytes(Exchange()), sample);
      EXPECT_FALSE(std::filesystem::exists(Settings()));
    } else {
      EXPECT_EQ(out, kEngineSteps);
      EXPECT_TRUE(std::filesystem::exists(Settings()));
    }
  }
}

TEST_F(EndToEndTest, ControlCharactersNeverReachEitherFile) {
  const struct {
    const char* name;
    std::string value;
    const char* code;
  } cases[] = {
      {"CR", "a\rb", "U+000D"},
      {"NUL", std::string("a\0b", 3), "U+0000"},
      {"ESC", "\x1b[31m", "U+001B"},
      {"TAB", "\tmm", "U+0009"},
      {"DEL", "x\x7f", "U+007F"},
      {"NEL and CSI (C1)",
       "ab\xc2\x85\xc2\x9b"
       "31mcd",
       "U+0085"},
      {"line separator", "a\xe2\x80\xa8", "U+2028"},
      {"paragraph separator", "\xe2\x80\xa9", "U+2029"},
      {"right-to-left override",
       "\xe2\x80\xae"
       "mm",
       "U+202E"},
      {"first strong isolate", "\xe2\x81\xa8", "U+2068"},
      {"byte-order mark",
       "\xef\xbb\xbf"
       "1",
       "U+FEFF"},
      {"noncharacter U+FFFE", "\xef\xbf\xbe", "U+FFFE"},
      {"noncharacter U+FFFF", "1\xef\xbf\xbf", "U+FFFF"},
  };
  const std::string settings = SettingsBytes(FirstRunDatLines());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), settings);
    EXPECT_TRUE(Run("set ComboBox3 0\nset CheckBox5 1\nset Edit2 " + c.value + "\ny\n").empty());
    EXPECT_EQ(status, kFailed);
    EXPECT_EQ(errors,
              std::vector<std::string>{std::string("kz47: 「接頭文字」(Edit2) に制御文字 ") +
                                       c.code + " は入力できません"});
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(Settings()), settings);
  }

  // Nor from the settings file: the prefix keeps its default, and OK saves that.
  const std::vector<std::string> hostile = FirstRunDatLines({{"Edit2",
                                                              "ab\xc2\x85\xc2\x9b"
                                                              "31mcd"},
                                                             {"Edit3",
                                                              "\xe2\x80\xae"
                                                              "mm"}});
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), SettingsBytes(hostile));
  EXPECT_EQ(Run("set CheckBox5 1\ny\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())), FirstRunDatLines({{"CheckBox5", "1"}}));
  EXPECT_EQ(ReadBytes(Exchange()).find("\xc2\x85"), std::string::npos);
}

// A script is UTF-8; a line that is not is a mistake, not a value with
// replacement characters in it.
TEST_F(EndToEndTest, ScriptLinesThatAreNoUtf8AreMistakes) {
  const std::string settings = SettingsBytes(FirstRunDatLines());
  for (const std::string bad : {"\xff", "\xc0\x80", "\xed\xa0\x80"}) {
    SCOPED_TRACE(bad);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), settings);
    EXPECT_TRUE(Run("set ComboBox3 0\nset CheckBox5 1\nset Edit2 a" + bad + "\ny\n").empty());
    EXPECT_EQ(status, kFailed);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("kz47: a line that is not UTF-8: ", 0), 0u);
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(Settings()), settings);
  }
  // A byte-order mark before the first line is no part of it.
  WriteBytes(Exchange(), sample);
  std::filesystem::remove(Settings());
  EXPECT_EQ(Run(std::string(kBom) + "set ComboBox3 0\r\nset CheckBox5 1\r\ny\r\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  EXPECT_TRUE(errors.empty());
}

// In a script an OK that a check refuses is a mistake: status 2, the check's
// message on standard error, and nothing written.
TEST_F(EndToEndTest, OkRefusedByACheckIsAScriptMistake) {
  const std::vector<std::string> outOfRange = FirstRunDatLines({{"ComboBox1", "12"}});
  const struct {
    const char* name;
    std::string settings;
    const char* script;
    const char* message;
  } cases[] = {
      {"arrow length 0", SettingsBytes(FirstRunDatLines()), "set Edit7 0\ny\nset Edit7 3\ny\n",
       "矢印の長さを入力して下さい"},
      {"saved start mark out of range", SettingsBytes(outOfRange), "y\n",
       "始点側の端点・矢印を指定して下さい"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), c.settings);
    EXPECT_TRUE(Run(std::string("set CheckBox5 1\n") + c.script).empty());
    EXPECT_EQ(status, kFailed);
    EXPECT_EQ(errors, std::vector<std::string>{std::string("kz47: ") + c.message});
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(Settings()), c.settings);
  }
}

// What the program shows of a script, a file name or the system is quoted:
// no escape sequence reaches the terminal, and a huge value is cut.
TEST_F(EndToEndTest, EchoedTextIsQuotedAndCut) {
  const std::string settings = SettingsBytes(FirstRunDatLines());
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), settings);
  EXPECT_TRUE(Run("\x1b]0;PWNED\x07\x1b[2J\n").empty());
  EXPECT_EQ(status, kFailed);
  EXPECT_EQ(
      errors,
      std::vector<std::string>{
          "kz47: unknown command: \\x1B]0;PWNED\\x07\\x1B[2J "
          "(use y, n, set NAME VALUE, preview FILE, drop X Y, add X Y, undo, preset save NAME "
          "or preset load NAME)"});

  EXPECT_TRUE(Run("set Edit2 " + std::string(10 << 20, 'x') + "\n").empty());
  EXPECT_EQ(status, kFailed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_LT(errors[0].size(), 200u);
  EXPECT_EQ(ReadBytes(Exchange()), sample);
  EXPECT_EQ(ReadBytes(Settings()), settings);
}

TEST_F(EndToEndTest, SettingsSplitByAnOlderBuildAreNotReadShifted) {
  // As an older build saved a prefix "a", CR, "b": one line more, every later
  // value one line down.
  std::vector<std::string> split = FirstRunDatLines({{"Edit2", "a"}, {"CheckBox5", "1"}});
  split.insert(split.begin() + static_cast<std::ptrdiff_t>(DatLine("Edit2")) + 1, "b");
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), SettingsBytes(split));
  EXPECT_EQ(Run("y\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())), FirstRunDatLines({{"CheckBox5", "1"}}));
}

TEST_F(EndToEndTest, NumbersTheHostCannotDrawWriteNothing) {
  const std::string notFinite =
      "寸法線の座標・寸法値・大きさが数値の範囲を超えるため作図できません。"
      "図面の縮尺と座標、設定値を確認して下さい。";
  std::string freeKind = sample;
  freeKind.replace(freeKind.find("cn3\r\n"), 5, "cn0 1e308 1e308 1e308 99\r\n");
  const struct {
    const char* name;
    std::string exchange;
    const char* script;
  } cases[] = {
      {"text gap", sample, "set Edit4 1e308\n"},
      {"overshoot", sample, "set Edit6 1e308\n"},
      {"marker scale", sample, "set ComboBox1 4\nset ComboBox2 4\nset Edit1 1e308\n"},
      {"free text kind", freeKind, ""},
      {"coordinates", "hp1 0 -1200\r\n-1e308 0 -1e308 3000\r\n1e308 0 1e308 3000\r\n", ""},
      // Finite, but not to be read back: a value of 309 digits, and a
      // coordinate whose 15 digits round past the largest double.
      {"value of 309 digits", "hp1 0 -1200\r\n0 0 0 3000\r\n1e308 0 1e308 3000\r\n", ""},
      {"coordinate at the largest double",
       "hp1 0 -10\r\npt 0 1.7976931348623157e308\r\npt 1820 1.7976931348623157e308\r\n",
       "set CheckBox7 1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string& exchange = c.exchange;
    WriteBytes(Exchange(), exchange);
    std::filesystem::remove(Settings());
    const auto out = Run(std::string("set ComboBox3 0\nset CheckBox5 1\n") + c.script + "y\n");
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.back(), notFinite);
    EXPECT_EQ(status, kNothingDrawn);
    EXPECT_EQ(ReadBytes(Exchange()), exchange);
    EXPECT_TRUE(std::filesystem::exists(Settings()));  // the closing goes on as after a message
  }
}

TEST_F(EndToEndTest, ScriptMistakesEndTheRunLikeCancel) {
  const struct {
    const char* name;
    const char* script;
  } cases[] = {
      {"invalid index", "set ComboBox3 0\nset CheckBox5 1\nset ComboBox4 99\ny\n"},
      {"unknown control", "set ComboBox3 0\nset CheckBox5 1\nset Edit17 1\ny\n"},
      {"unknown command", "set ComboBox3 0\nset CheckBox5 1\nyes\ny\n"},
      {"edit value too long", "set ComboBox3 0\nset CheckBox5 1\nset Edit7 1000.0001\ny\n"},
  };
  const std::string settings = SettingsBytes(FirstRunDatLines());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), settings);
    EXPECT_TRUE(Run(c.script).empty());
    EXPECT_EQ(status, kFailed);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(Settings()), settings);
  }
  // Leading blanks are no mistake, before any command.
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run("  set ComboBox3 0\n\tset CheckBox5 1\n  y\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  EXPECT_TRUE(errors.empty());
}

TEST_F(EndToEndTest, FailedSaveIsReportedAndLeavesNoCommandFile) {
  // Files beyond 1 KB cannot be written: the commands fail, the settings fit.
  WriteBytes(Exchange(), sample);
  Run("set ComboBox3 0\nset CheckBox5 1\ny\n", {}, false, "trap '' XFSZ; ulimit -f 1; ");
  EXPECT_EQ(status, kFailed);
  EXPECT_FALSE(std::filesystem::exists(Exchange()));
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[0], "ファイルを保存できませんでした。寸法線は作図されません。");
  EXPECT_EQ(errors[1], Exchange().string());
  EXPECT_EQ(errors[2], std::strerror(EFBIG));
  EXPECT_TRUE(std::filesystem::exists(Settings()));
}

TEST_F(EndToEndTest, StaleTemporariesOfAKilledRunAreRemoved) {
  const auto old = std::filesystem::file_time_type::clock::now() - std::chrono::hours(1);
  const auto stale = folder.path() / "JWC_TEMP.TXT.tmp2147483000-12";
  const auto other = folder.path() / "notes.txt.tmp2147483000-12";
  WriteBytes(stale, std::string(100000, 'x'));
  WriteBytes(other, "not ours");
  std::filesystem::last_write_time(stale, old);
  std::filesystem::last_write_time(other, old);
  WriteBytes(Exchange(), sample);
  EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n"), kEngineSteps);
  EXPECT_EQ(status, kDrawn);
  EXPECT_FALSE(std::filesystem::exists(stale));
  EXPECT_TRUE(std::filesystem::exists(other));
}

// kz47.dat is replaced only by a whole new file: a save that fails leaves
// the last good one for the next run, and the caller learns of it.
TEST_F(EndToEndTest, FailedSettingsSaveKeepsTheOldSettings) {
  const std::string settings = SettingsBytes(FirstRunDatLines({{"Edit2", "before"}}));
  // The disk takes no byte more; the sample with nothing picked draws nothing.
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), settings);
  RunOnAFullDisk("set Edit2 after\ny\n");
  EXPECT_EQ(status, kFailed);
  EXPECT_EQ(ReadBytes(Settings()), settings);
  EXPECT_EQ(ReadBytes(Exchange()), sample);
  const std::string failed = "設定ファイルを保存できませんでした。前回の設定はそのまま残ります。";
  // Both files in one message.
  EXPECT_EQ(errors, (std::vector<std::string>{failed, Settings().string(), std::strerror(EFBIG),
                                              (folder.path() / "kz47.ini").string(),
                                              std::strerror(EFBIG)}));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            3);  // the program, the exchange file and the settings: no temporary

  // The chain is drawn, the settings are not saved: an outcome of its own.
  std::filesystem::remove(Settings());
  std::filesystem::create_directory(Settings());
  EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n"), kEngineSteps);
  EXPECT_EQ(status, 3);
  EXPECT_NE(ReadBytes(Exchange()), sample);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_EQ(errors[1], Settings().string());
  EXPECT_TRUE(std::filesystem::is_directory(Settings()));
}

// kz47.ini as a hand edit or a later version left it. What the program reads
// as its own keeps its options and unknown lines; anything else is copied
// aside before OK replaces it, and the message names the copy. Leaving
// without OK changes no file.
TEST_F(EndToEndTest, IniFileIsNeverLostToDefaults) {
  const auto ini = folder.path() / "kz47.ini";
  const auto backup = folder.path() / "kz47.ini.bak";
  const struct {
    const char* name;
    const char* header;
    bool ours;
  } cases[] = {
      {"trailing blank after a hand edit", "# kz47 ini 1 ", true},
      {"version beyond 32 bits", "# kz47 ini 4294967297", true},
      {"version that is no whole number", "# kz47 ini 2.1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(backup);
    const std::string old = SettingsBytes({c.header, "CheckBox11=1", "Later=保つ"});
    WriteBytes(Exchange(), sample);
    WriteBytes(ini, old);
    Run("set ComboBox3 0\nset CheckBox5 1\nset CheckBox10 1\nn\n");
    EXPECT_EQ(status, kNothingDrawn);
    EXPECT_EQ(ReadBytes(ini), old);
    EXPECT_FALSE(std::filesystem::exists(backup));

    EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n"), kEngineSteps);
    EXPECT_EQ(status, kDrawn);
    if (c.ours) {
      EXPECT_EQ(ReadBytes(ini),
                SettingsBytes({"# kz47 ini 1", "CheckBox10=0", "Edit9=10", "CheckBox11=1",
                               "Edit10=", "ComboBox6=1", "Edit11=", "ComboBox7=0",
                               "Edit12=", "ComboBox8=0", "Edit13=", "ComboBox9=0",
                               "Edit14=", "Edit15=8", "Edit16=350", "CheckBox12=0", "ComboBox10=0",
                               "CheckBox13=0", "Later=保つ"}));
      EXPECT_TRUE(errors.empty());
      EXPECT_FALSE(std::filesystem::exists(backup));
    } else {
      EXPECT_EQ(ReadBytes(ini),
                SettingsBytes({"# kz47 ini 1", "CheckBox10=0", "Edit9=10", "CheckBox11=0",
                               "Edit10=", "ComboBox6=1", "Edit11=", "ComboBox7=0", "Edit12=",
                               "ComboBox8=0", "Edit13=", "ComboBox9=0", "Edit14=", "Edit15=8",
                               "Edit16=350", "CheckBox12=0", "ComboBox10=0", "CheckBox13=0"}));
      EXPECT_EQ(ReadBytes(backup), old);
      EXPECT_EQ(errors, (std::vector<std::string>{"設定ファイルの形式が分からないため、元のファイル"
                                                  "を別の名前で残して新しく保存しました。",
                                                  ini.string(), backup.string()}));
    }
  }
}

// kz47.ini saved by an editor without a mark: its lines come back as they
// were typed, and OK writes them back in UTF-8 with the mark.
TEST_F(EndToEndTest, IniFileWithoutAMarkKeepsItsText) {
  const auto ini = folder.path() / "kz47.ini";
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"UTF-8", "# kz47 ini 1\r\nCheckBox11=1\r\nメモ=寸法線 ｶﾞ ～\r\n"},
      {"Shift_JIS",
       "# kz47 ini 1\r\nCheckBox11=1\r\n\x83\x81\x83\x82=\x90\xA1\x96\x40\x90\xFC "
       "\xB6\xDE \x81\x60\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(ini, c.bytes);
    EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n"), kEngineSteps);
    EXPECT_EQ(status, kDrawn);
    EXPECT_EQ(ReadBytes(ini),
              SettingsBytes({"# kz47 ini 1", "CheckBox10=0", "Edit9=10", "CheckBox11=1", "Edit10=",
                             "ComboBox6=1", "Edit11=", "ComboBox7=0", "Edit12=", "ComboBox8=0",
                             "Edit13=", "ComboBox9=0", "Edit14=", "Edit15=8", "Edit16=350",
                             "CheckBox12=0", "ComboBox10=0", "CheckBox13=0", "メモ=寸法線 ｶﾞ ～"}));
  }
}

// Memory running out over a huge kz47.ini (a 100 MB line, as a later version
// might keep) is a settings file not saved, never an abort: the chain is
// drawn, the file stays as it was, and no temporary is left.
TEST_F(EndToEndTest, MemoryRunningOutOverTheIniFileIsASaveThatFailed) {
  if (kSanitized) GTEST_SKIP() << "the limit would stop the sanitizer itself";
  const auto ini = folder.path() / "kz47.ini";
  const std::string big = SettingsBytes({"# kz47 ini 1", "Later=" + std::string(100'000'000, 'x')});
  // About six times the line's size reads it, about ten times saves it.
  const struct {
    const char* name;
    const char* limit;  // ulimit -v, KiB
  } cases[] = {{"while saving", "800000"}, {"while reading", "450000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    WriteBytes(ini, big);
    EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n", {}, false,
                  std::string("ulimit -v ") + c.limit + "; "),
              kEngineSteps);
    EXPECT_EQ(status, kDrawnSettingsNotSaved);
    EXPECT_NE(ReadBytes(Exchange()), sample);
    EXPECT_TRUE(ReadBytes(ini) == big);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "設定ファイルを保存できませんでした。前回の設定はそのまま残ります。");
    EXPECT_EQ(errors[1], ini.string());
    EXPECT_NE(errors[2].find(std::strerror(ENOMEM)), std::string::npos) << errors[2];
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              4);  // the program, the exchange file and both settings: no temporary
  }
}

// Two runs at once in one folder: each saves kz47.dat and kz47.ini together,
// so the two files always come from the same run.
TEST_F(EndToEndTest, TwoRunsAtOnceNeverMixTheirSettings) {
  const auto ini = folder.path() / "kz47.ini";
  const auto scriptA = io.path() / "a.txt";
  const auto scriptB = io.path() / "b.txt";
  WriteBytes(scriptA, "set ComboBox3 0\nset CheckBox5 1\nset Edit2 A\nset Edit10 1\ny\n");
  WriteBytes(scriptB, "set ComboBox3 0\nset CheckBox5 1\nset Edit2 B\nset Edit10 2\ny\n");
  int mixed = 0;
  for (int pair = 0; pair < 100; ++pair) {
    WriteBytes(Exchange(), sample);
    std::filesystem::remove(Settings());
    std::filesystem::remove(ini);
    const pid_t a = Start(scriptA);
    const pid_t b = Start(scriptB);
    // Either may read the other's commands as its selection and draw
    // nothing; both save their settings all the same.
    const int statusA = Finish(a), statusB = Finish(b);
    ASSERT_TRUE(statusA == kDrawn || statusA == kNothingDrawn) << statusA;
    ASSERT_TRUE(statusB == kDrawn || statusB == kNothingDrawn) << statusB;
    const std::vector<std::string> dat = WrittenSettings(ReadBytes(Settings()));
    ASSERT_EQ(dat.size(), 27u);
    const std::string options = ReadBytes(ini);
    const bool fromA = options.find("\r\nEdit10=1\r\n") != std::string::npos;
    ASSERT_TRUE(fromA || options.find("\r\nEdit10=2\r\n") != std::string::npos) << options;
    if (dat[8] != (fromA ? "A" : "B")) ++mixed;
  }
  EXPECT_EQ(mixed, 0) << "pairs of the 100 whose kz47.dat and kz47.ini came from different runs";
}

// Another process holding the settings' lock (kz47.lock beside the program):
// a run waits a little for it, then saves neither file and says so; a holder
// that was killed blocks nothing.
TEST_F(EndToEndTest, SettingsLockHeldElsewhereIsWaitedForThenReported) {
  const auto lock = folder.path() / "kz47.lock";
  const auto ini = folder.path() / "kz47.ini";
  const struct {
    const char* name;
    int holdMilliseconds;  // how long the holder keeps it, from the start
    bool killed;           // the holder is killed before the run
    int status;
  } cases[] = {
      {"held all the run long", 60000, false, kDrawnSettingsNotSaved},
      {"released after a moment", 500, false, kDrawn},
      {"holder killed", 60000, true, kDrawn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Exchange(), sample);
    std::filesystem::remove(Settings());
    std::filesystem::remove(ini);
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t holder = ::fork();
    if (holder == 0) {
      const int fd = ::open(lock.c_str(), O_RDONLY | O_CREAT, 0666);
      if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
      if (::write(ready[1], "x", 1) != 1) ::_exit(1);
      ::usleep(static_cast<useconds_t>(c.holdMilliseconds) * 1000);
      ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the holder took the lock";
    ::close(ready[0]);
    if (c.killed) {
      ::kill(holder, SIGKILL);
      ::waitpid(holder, nullptr, 0);
    }
    EXPECT_EQ(Run("set ComboBox3 0\nset CheckBox5 1\ny\n"), kEngineSteps);
    EXPECT_EQ(status, c.status);
    EXPECT_NE(ReadBytes(Exchange()), sample);
    if (!c.killed) {
      ::kill(holder, SIGKILL);
      ::waitpid(holder, nullptr, 0);
    }
    const bool saved = c.status == kDrawn;
    EXPECT_EQ(std::filesystem::exists(Settings()), saved);
    EXPECT_EQ(std::filesystem::exists(ini), saved);
    if (saved) {
      EXPECT_TRUE(errors.empty());
      EXPECT_FALSE(std::filesystem::exists(lock)) << "removed once released";
    } else {
      EXPECT_EQ(errors, (std::vector<std::string>{
                            "設定ファイルを保存できませんでした。前回の設定はそのまま残ります。",
                            lock.string(), "別の kz47 が設定ファイルを使用中です。"}));
    }
    std::filesystem::remove(lock);
  }
}

// An exchange file that is there but cannot be read is a failure the caller
// hears of; one that is missing is the usual "nothing to measure".
TEST_F(EndToEndTest, ExchangeFileThatCannotBeReadIsAFailure) {
  std::filesystem::create_directory(Exchange());
  EXPECT_TRUE(Run("set ComboBox3 0\nset CheckBox5 1\ny\n").empty());
  EXPECT_EQ(status, kFailed);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"ファイルを読み込めませんでした。寸法線は作図されません。",
                                      Exchange().string(), "通常のファイルではありません"}));
  EXPECT_FALSE(std::filesystem::exists(Settings()));
  EXPECT_TRUE(std::filesystem::is_directory(Exchange()));
}

// A folder that takes no new file, the exchange and settings files in it
// writable or not there: nothing is written in place (a file could be left
// half-written), every file is named in one message with the system's reason,
// and the message asks for the folder to be made writable.
TEST_F(EndToEndTest, ReadOnlyFolderIsToldInOneMessage) {
  const auto ini = folder.path() / "kz47.ini";
  const std::string settings = SettingsBytes(FirstRunDatLines({{"Edit2", "before"}}));
  const std::string options = SettingsBytes({"# kz47 ini 1", "CheckBox11=1"});
  const struct {
    const char* name;
    bool settingsThere;  // both settings files, writable themselves
  } cases[] = {{"first run", false}, {"settings files that could be written", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    std::filesystem::remove(Settings());
    std::filesystem::remove(ini);
    WriteBytes(Exchange(), sample);
    if (c.settingsThere) {
      WriteBytes(Settings(), settings);
      WriteBytes(ini, options);
    }
    for (const auto& file : {Exchange(), Settings(), ini}) {
      if (std::filesystem::exists(file)) std::filesystem::permissions(file, kAllReadWrite);
    }
    std::filesystem::permissions(folder.path(), kAllReadExec);
    bool ran = false;
    const std::vector<std::string> shown =
        RunUnprivileged("set ComboBox3 0\nset CheckBox5 1\nset Edit2 after\ny\n", ran);
    std::filesystem::permissions(folder.path(), std::filesystem::perms::owner_all);
    if (!ran) GTEST_SKIP() << "no user whom the folder's permission bits stop";
    EXPECT_EQ(shown, kEngineSteps);
    EXPECT_EQ(status, kFailed);
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "ファイルを保存できませんでした。寸法線は作図されず、前回の設定はそのまま残ります。",
            Exchange().string(), std::strerror(EACCES), Settings().string(), std::strerror(EACCES),
            ini.string(), std::strerror(EACCES),
            "kz47 のあるフォルダ（" + folder.path().string() +
                "/）に新しいファイルを作れません。ファイルは書きかけで残らないよう新しく作った"
                "ファイルと置き換えて保存するため、フォルダを書き込み可能にして下さい。"}));
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(std::filesystem::exists(Settings()), c.settingsThere);
    if (c.settingsThere) {
      EXPECT_EQ(ReadBytes(Settings()), settings);
      EXPECT_EQ(ReadBytes(ini), options);
    }
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                            std::filesystem::directory_iterator()),
              c.settingsThere ? 4 : 2);  // nothing new, no temporary, no lock
  }
}

// Unreadable by its permissions: only where they bind (not for root).
TEST_F(EndToEndTest, ExchangeFileWithoutReadPermissionIsAFailure) {
  WriteBytes(Exchange(), sample);
  std::filesystem::permissions(Exchange(), std::filesystem::perms::none);
  if (std::ifstream(Exchange()).is_open()) {
    std::filesystem::permissions(Exchange(), std::filesystem::perms::owner_all);
    GTEST_SKIP() << "permission bits do not stop this user (root) from reading";
  }
  EXPECT_TRUE(Run("set ComboBox3 0\nset CheckBox5 1\ny\n").empty());
  std::filesystem::permissions(Exchange(), std::filesystem::perms::owner_all);
  EXPECT_EQ(status, kFailed);
  EXPECT_EQ(errors,
            (std::vector<std::string>{"ファイルを読み込めませんでした。寸法線は作図されません。",
                                      Exchange().string(), std::strerror(EACCES)}));
  EXPECT_FALSE(std::filesystem::exists(Settings()));
  EXPECT_EQ(ReadBytes(Exchange()), sample);
}

// Whether anyone reads the messages does not decide the run: with standard
// output a pipe nobody reads, the chain is drawn as always.
TEST_F(EndToEndTest, OutcomeDoesNotDependOnAReader) {
  WriteBytes(Exchange(), sample);
  const auto in = io.path() / "script.txt";
  WriteBytes(in, "set ComboBox3 0\nset CheckBox5 1\ny\n");
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  ::close(out[0]);  // nobody will ever read
  const std::string program = Program().string();
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(SIGPIPE, SIG_DFL);
    const int script = ::open(in.c_str(), O_RDONLY);
    ::dup2(script, 0);
    ::dup2(out[1], 1);
    if (::chdir("/") != 0) ::_exit(126);
    ::execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  int raw = 0;
  ASSERT_EQ(::waitpid(child, &raw, 0), child);
  ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << WTERMSIG(raw);
  EXPECT_EQ(WEXITSTATUS(raw), kDrawn);
  EXPECT_NE(ReadBytes(Exchange()), sample);
  EXPECT_TRUE(std::filesystem::exists(Settings()));
}

// The picture is written through a temporary file and a rename, and never
// replaces anything that is not a plain file.
TEST_F(EndToEndTest, PreviewReplacesOnlyAPlainFile) {
  const std::string settings = SettingsBytes(FirstRunDatLines());
  const auto target = io.path() / "picture.svg";
  const auto other = io.path() / "other.txt";
  const auto prepare = [&](const std::string& kind) {
    std::filesystem::remove_all(target);
    WriteBytes(other, "not a picture");
    if (kind == "link") std::filesystem::create_symlink(other, target);
    if (kind == "folder") std::filesystem::create_directory(target);
    if (kind == "pipe") ::mkfifo(target.c_str(), 0600);
  };
  for (const std::string kind : {"link", "folder", "pipe"}) {
    SCOPED_TRACE(kind);
    prepare(kind);
    WriteBytes(Exchange(), sample);
    WriteBytes(Settings(), settings);
    EXPECT_TRUE(Run("preview " + target.string() + "\ny\n").empty());
    EXPECT_EQ(status, kFailed);
    EXPECT_EQ(errors, std::vector<std::string>{
                          "kz47: the preview would replace something that is not a file: " +
                          target.string()});
    EXPECT_EQ(std::filesystem::symlink_status(target).type(),
              kind == "link"     ? std::filesystem::file_type::symlink
              : kind == "folder" ? std::filesystem::file_type::directory
                                 : std::filesystem::file_type::fifo);
    EXPECT_EQ(ReadBytes(other), "not a picture");
    EXPECT_EQ(ReadBytes(Exchange()), sample);
    EXPECT_EQ(ReadBytes(Settings()), settings);
  }

  // A picture that cannot be written leaves the one before as it was.
  prepare("");
  Run("set ComboBox3 0\nset CheckBox5 1\npreview " + target.string() + "\nn\n");
  const std::string picture = ReadBytes(target);
  ASSERT_NE(picture.find("</svg>"), std::string::npos);
  RunOnAFullDisk("preview " + target.string() + "\nn\n");
  EXPECT_EQ(status, kFailed);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0],
            "kz47: cannot write the preview to " + target.string() + ": " + std::strerror(EFBIG));
  EXPECT_EQ(ReadBytes(target), picture);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(io.path()),
                          std::filesystem::directory_iterator()),
            5);  // script, out, err, other, the picture, and no temporary
}

// The file of a preview line is bytes: a name that is no UTF-8 reaches the
// file system as written.
TEST_F(EndToEndTest, PreviewFileNameIsBytes) {
  const auto odd = io.path() / "\xff";
  std::filesystem::create_directory(odd);
  WriteBytes(Exchange(), sample);
  Run("preview " + (odd / "p\xe9.svg").string() + "\nn\n");
  EXPECT_EQ(status, kNothingDrawn);
  EXPECT_TRUE(errors.empty());
  EXPECT_NE(ReadBytes(odd / "p\xe9.svg").find("</svg>"), std::string::npos);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(odd),
                          std::filesystem::directory_iterator()),
            1);
  // A name that the script's own error shows keeps its bytes visible.
  Run("preview " + (io.path() / "no\xff" / "p.svg").string() + "\n");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find((io.path() / "no\\xFF" / "p.svg").string()), std::string::npos);
}

TEST(EndToEndFolderTest, FolderNameThatIsNoUtf8Works) {
  TempDir root;
  TempDir io;
  const auto folder = root.path() / "bad\xE9name";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(KZ47_PROGRAM, folder / "kz47");
  const std::string sample = ReadBytes(std::filesystem::path(KZ47_SAMPLES_DIR) / "JWC_TEMP.TXT");
  WriteBytes(folder / "JWC_TEMP.TXT", sample);
  WriteBytes(io.path() / "script.txt", "set ComboBox3 0\nset CheckBox5 1\ny\n");
  const std::string command = "cd / && '" + (folder / "kz47").string() + "' < '" +
                              (io.path() / "script.txt").string() + "' > /dev/null 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0);
  EXPECT_NE(ReadBytes(folder / "JWC_TEMP.TXT"), sample);
  EXPECT_TRUE(std::filesystem::exists(folder / "kz47.dat"));
  // Nothing else appeared: no file under a name of replaced characters.
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(root.path())) ++entries;
  EXPECT_EQ(entries, 1u);
}

// A folder name is shown as text, whatever it holds: its control characters
// never reach the terminal as such.
TEST(EndToEndFolderTest, FolderNameWithEscapesIsShownQuoted) {
  TempDir root;
  TempDir io;
  const auto folder = root.path() / "x\x1b]0;PWNED\x07\x1b[2J";
  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(KZ47_PROGRAM, folder / "kz47");
  WriteBytes(io.path() / "script.txt", "set ComboBox3 0\ny\n");
  const std::string command = "cd / && '" + (folder / "kz47").string() + "' < '" +
                              (io.path() / "script.txt").string() + "' > '" +
                              (io.path() / "out.txt").string() + "' 2>&1";
  const int raw = std::system(command.c_str());
  EXPECT_EQ(WEXITSTATUS(raw), 1);
  const std::string shown = ReadBytes(io.path() / "out.txt");
  EXPECT_NE(shown.find((root.path() / "x\\x1B]0;PWNED\\x07\\x1B[2J" / "JWC_TEMP.TXT").string()),
            std::string::npos)
      << shown;
  EXPECT_EQ(shown.find_first_of("\x1b\x07"), std::string::npos);
}

// The program on a terminal of its own (a pseudo-terminal), as a person runs it.
class InteractiveTest : public EndToEndTest {
 protected:
  // Starts the program, waits for its first screen, types keys and collects
  // everything it shows until it ends. Returns the exit status.
  int Type(const std::string& keys, const std::vector<std::string>& args = {}) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master, 0);
    EXPECT_EQ(::grantpt(master), 0);
    EXPECT_EQ(::unlockpt(master), 0);
    const std::string slaveName = ::ptsname(master);
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 80;
    ::ioctl(master, TIOCSWINSZ, &size);
    const std::string program = Program().string();
    const pid_t child = ::fork();
    if (child == 0) {
      ::setsid();
      const int slave = ::open(slaveName.c_str(), O_RDWR);
      ::ioctl(slave, TIOCSCTTY, 0);
      ::dup2(slave, 0);
      ::dup2(slave, 1);
      ::dup2(slave, 2);
      if (::chdir("/") != 0) ::_exit(126);
      std::vector<char*> argv = {const_cast<char*>(program.c_str())};
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      ::execv(program.c_str(), argv.data());
      ::_exit(127);
    }
    screen.clear();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    bool typed = false;
    for (;;) {
      // Keys typed before the program has set up its terminal would be discarded.
      if (!typed && screen.find("kz47") != std::string::npos) {
        EXPECT_EQ(::write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        typed = true;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the program did not end; screen so far:\n" << screen;
        ::kill(child, SIGKILL);
        break;
      }
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 100) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;  // the terminal closed: the program has ended
      screen.append(buf, static_cast<size_t>(n));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    return status;
  }

  std::string screen;
};

TEST_F(InteractiveTest, EscLeavesBothFilesAsTheyWere) {
  const std::string settings = SettingsBytes(FirstRunDatLines());
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), settings);
  EXPECT_EQ(Type("\t\x1b[C \x1b"), kNothingDrawn << 8);  // change the end mark, then Esc
  EXPECT_EQ(ReadBytes(Exchange()), sample);
  EXPECT_EQ(ReadBytes(Settings()), settings);
}

TEST_F(InteractiveTest, TitleNamesTheDirection) {
  const struct {
    const char* direction;
    const char* title;
  } cases[] = {{"v", "kz47－一括垂直寸法線の作図"}, {"45", "kz47－一括寸法線の作図（45°）"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.direction);
    WriteBytes(Exchange(), sample);
    EXPECT_EQ(Type("\x1b", {"0", c.direction}), kNothingDrawn << 8);
    EXPECT_NE(screen.find(c.title), std::string::npos);
    EXPECT_EQ(ReadBytes(Exchange()), sample);
  }
}

TEST_F(InteractiveTest, FailedCheckReturnsToItsControl) {
  // No text kind.
  const std::vector<std::string> saved = DatFileLines({{"ComboBox3", "11"}, {"CheckBox5", "1"}});
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), SettingsBytes(saved));
  // Enter: the check fails; any key closes its message; the focus is then on
  // the text-kind list, where Right picks its first item; Enter again.
  EXPECT_EQ(Type("\rx\x1b[C\r"), kDrawn << 8);
  EXPECT_NE(screen.find("寸法値の文字種類を指定して下さい"), std::string::npos);
  EXPECT_NE(ReadBytes(Exchange()), sample);
  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())), FirstRunDatLines({{"CheckBox5", "1"}}));
  // The progress stays readable after the full screen has gone.
  EXPECT_NE(screen.find(kEngineSteps.back()), std::string::npos);
}

TEST_F(InteractiveTest, EditsKeepTheirLimitAndTakeYAndNAsText) {
  WriteBytes(Exchange(), sample);
  // The arrow length empty.
  WriteBytes(Settings(), SettingsBytes(FirstRunDatLines({{"Edit7", ""}})));
  const std::string keys = std::string(8, '\t') +    // to Edit7, ninth in the keyboard order
                           "1234567890" +            // eight digits fit
                           "\x1b[Hn\x1b[F" +         // n is text, and refused: the edit is full
                           "\x1by" +                 // Alt+Y: OK, length check fails
                           "x" +                     // closes the message
                           std::string(7, '\x7f') +  // back in Edit7: 12345678 -> 1
                           "\x1by" +                 // OK: the engine finds no points
                           "x";
  EXPECT_EQ(Type(keys), kNothingDrawn << 8);
  EXPECT_NE(screen.find("矢印の長さを入力して下さい"), std::string::npos);
  EXPECT_NE(screen.find(kNoPoints), std::string::npos);
  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())), FirstRunDatLines({{"Edit7", "1"}}));
}

// A paste is text, never keys: its line break does not press OK, and what
// follows it does not reach the single-line edit.
TEST_F(InteractiveTest, PasteIntoAnEditPressesNoButton) {
  WriteBytes(Exchange(), sample);
  WriteBytes(Settings(), SettingsBytes(FirstRunDatLines({{"CheckBox5", "1"}})));
  const std::string keys = std::string(4, '\t') +               // to Edit2, the prefix
                           "\x1b[200~abc\ndef\x1by\x1b[201~" +  // a paste with a break and Alt+Y
                           "\r";                                // Enter, typed: OK
  EXPECT_EQ(Type(keys), kDrawn << 8);
  EXPECT_NE(screen.find("\x1b[?2004h"), std::string::npos);  // the terminal was asked to bracket
  EXPECT_NE(screen.find("\x1b[?2004l"), std::string::npos);  // and told to stop
  EXPECT_EQ(WrittenSettings(ReadBytes(Settings())),
            FirstRunDatLines({{"CheckBox5", "1"}, {"Edit2", "abc"}}));
}

}  // namespace

#endif  // KZ47_PROGRAM
