// Times OpenTempFile on a generated exchange file of 1,000,000 entities
// (lines, circles, arcs, texts, points) in the ANSI code page and in UTF-8.
// Usage: bench_reader [entities] [runs]
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>

#include "JwwGaibu.h"
#include "MyFunc.h"

namespace {

void AppendNumber(std::string& s, double v) {
  char buf[32];
  const auto res = std::to_chars(buf, buf + sizeof buf, v);
  s.append(buf, res.ptr);
}

void AppendNumbers(std::string& s, std::initializer_list<double> values) {
  for (double v : values) {
    s += ' ';
    AppendNumber(s, v);
  }
}

// The file as UTF-8 text without a byte-order mark.
std::string MakeExchangeText(int entities) {
  std::string s;
  s.reserve(static_cast<size_t>(entities) * 42 + 4096);
  s += "hk 0\r\nhs 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100 100\r\n";
  s += "hcw 2 2.5 3 3.5 4 5 6 7 8 10\r\nhch 2 2.5 3 3.5 4 5 6 7 8 10\r\n";
  s += "hcd 0 0 0 0 0 0 0 0 0 0\r\nhcc 1 2 3 4 5 6 7 8 9 10\r\n";
  s += "lg0 2\r\nly0 2\r\nlc1\r\nlt1\r\nlw0\r\ncn3\r\ncn\"$ＭＳ ゴシック\r\ncc0\r\npn1\r\n";
  s += "hp1 0 5000\r\n";
  for (int i = 0; i < entities; ++i) {
    if (i % 1000 == 999) {
      // A change of layer and colour now and then, as a real selection has.
      s += "ly";
      s += "0123456789ABCDEF"[(i / 1000) % 16];
      s += "\r\nlc";
      s += static_cast<char>('1' + (i / 1000) % 9);
      s += "\r\n";
    }
    // Millimetre coordinates with three decimals, as drawings usually have.
    const double x =
        static_cast<double>(static_cast<long long>(i) * 7919 % 99999991 - 50000000) / 1000.0;
    const double y =
        static_cast<double>(static_cast<long long>(i) * 104729 % 9999991 - 5000000) / 1000.0;
    switch (i % 10) {
      case 0:
        s += "ci";
        AppendNumbers(s, {x, y, 125.5});
        break;
      case 1:
        s += "ci";
        AppendNumbers(s, {x, y, 250.25, 15, 135, 1, 0});
        break;
      case 2:
        s += "ch";
        AppendNumbers(s, {x, y, 1, 0});
        s += " \"通り芯 X";
        AppendNumber(s, i % 100);
        break;
      case 3:
        s += "pt";
        AppendNumbers(s, {x, y});
        break;
      default:
        AppendNumber(s, x);
        AppendNumbers(s, {y, y + 1500.125, x - 750.5});
        break;
    }
    s += "\r\n";
  }
  return s;
}

bool WriteFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

struct Timing {
  double first = 0, firstCpu = 0;  // the run a real program makes, on fresh memory
  double best = 0, bestCpu = 0;    // best of all runs, once the allocator reuses memory
};

// Times step over the runs: wall clock, and processor time (std::clock), which
// a busy machine inflates less. prepare runs untimed before each step.
template <class Prepare, class Step>
Timing TimeRuns(int runs, Prepare prepare, Step step) {
  Timing t;
  for (int r = 0; r < runs; ++r) {
    prepare();
    const std::clock_t cpuStart = std::clock();
    const auto start = std::chrono::steady_clock::now();
    step();
    const auto stop = std::chrono::steady_clock::now();
    const std::clock_t cpuStop = std::clock();
    const double ms = std::chrono::duration<double, std::milli>(stop - start).count();
    const double cpu = 1000.0 * static_cast<double>(cpuStop - cpuStart) / CLOCKS_PER_SEC;
    if (r == 0) {
      t.first = t.best = ms;
      t.firstCpu = t.bestCpu = cpu;
    }
    t.best = std::min(t.best, ms);
    t.bestCpu = std::min(t.bestCpu, cpu);
  }
  return t;
}

void Print(const char* what, const Timing& t, int runs) {
  std::printf("  %-22s first %7.1f ms (cpu %7.1f)   best of %d %7.1f ms (cpu %7.1f)\n", what,
              t.first, t.firstCpu, runs, t.best, t.bestCpu);
}

}  // namespace

int main(int argc, char** argv) {
  const int entities = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;

  const auto dir =
      std::filesystem::temp_directory_path() /
      ("kz47-bench-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::cerr << "cannot create " << dir << "\n";
    return 1;
  }

  const std::string utf8 = MakeExchangeText(entities);
  const std::string ansi = MyFunc::EncodeAnsi(MyFunc::Utf8ToUtf16(utf8));
  struct Variant {
    const char* name;
    std::string bytes;
  };
  std::string withMark = "\xEF\xBB\xBF";
  withMark += utf8;
  const Variant variants[] = {{"ANSI (Shift_JIS)", ansi}, {"UTF-8 with BOM", withMark}};

  int status = 0;
  for (const Variant& v : variants) {
    const auto path = dir / "JWC_TEMP.TXT";
    if (!WriteFile(path, v.bytes)) {
      std::cerr << "cannot write " << path << "\n";
      status = 1;
      break;
    }
    const std::u16string fn = path.u16string();
    std::printf("%s, %.1f MB\n", v.name, static_cast<double>(v.bytes.size()) / 1e6);
    std::unique_ptr<TJGdata> jg;
    Print("OpenTempFile",
          TimeRuns(
              runs, [&] { jg = std::make_unique<TJGdata>(); }, [&] { jg->OpenTempFile(fn); }),
          runs);
    std::printf("  entities %d: lines %d, circles %d, arcs %d, texts %d, points %d\n", jg->EntN,
                jg->EntLineN, jg->EntCircN, jg->EntArcN, jg->EntTextN, jg->EntPntN);
    jg.reset();
    // The two halves of it: loading and decoding the file, then the fields.
    MyFunc::LoadedText loaded;
    Print("of which ReadTextFile",
          TimeRuns(
              runs, [&] { loaded = MyFunc::LoadedText(); },
              [&] { MyFunc::ReadTextFile(fn, loaded); }),
          runs);
    Print("of which ParseTempText",
          TimeRuns(
              runs, [&] { jg = std::make_unique<TJGdata>(); },
              [&] { jg->ParseTempText(loaded.text); }),
          runs);
    jg.reset();
  }
  std::filesystem::remove_all(dir, ec);
  return status;
}
