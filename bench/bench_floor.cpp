// The floor on its own: bench_floor FILE reads FILE as the floor does and
// prints its processor seconds and counts; with a second name it also writes
// FILE's bytes there with one fwrite and prints the seconds of that.
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "Floor.h"

namespace {

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: bench_floor FILE [OUTPUT]\n");
    return 2;
  }
  FloorCount count;
  double start = CpuSeconds();
  if (!FloorRead(argv[1], count)) {
    std::fprintf(stderr, "cannot read %s\n", argv[1]);
    return 1;
  }
  std::printf("read  %.3f s  %zu lines, %zu fields, %zu numbers (sum %g)\n", CpuSeconds() - start,
              count.lines, count.fields, count.numbers, count.sum);
  if (argc == 3) {
    std::ifstream in(argv[1], std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    start = CpuSeconds();
    if (!FloorWrite(argv[2], bytes)) {
      std::fprintf(stderr, "cannot write %s\n", argv[2]);
      return 1;
    }
    std::printf("write %.3f s  %zu bytes\n", CpuSeconds() - start, bytes.size());
  }
  return 0;
}
