// Times a piece of work next to a plain baseline in the same iterations, so the reported ratio compares the two
// under the same machine load; absolute times on a shared machine do not hold from one run to the next.
#pragma once

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace bench {

// A copy between two cache-line-aligned buffers of one size: the memory-bound floor a pass over that many bytes
// cannot beat.
class AlignedCopy {
 public:
  explicit AlignedCopy(std::size_t bytes)
      : bytes_(bytes), from_(Allocate(bytes)), to_(Allocate(bytes)) {
    std::memset(from_.get(), 0x5a, bytes_);
    std::memset(to_.get(), 0, bytes_);
  }
  void operator()() {
    std::memcpy(to_.get(), from_.get(), bytes_);
    benchmark::DoNotOptimize(to_.get());
    benchmark::ClobberMemory();
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  struct Free {
    void operator()(std::uint8_t* p) const { std::free(p); }
  };
  static std::uint8_t* Allocate(std::size_t bytes) {
    const std::size_t rounded = (std::max<std::size_t>(bytes, 1) + 63) / 64 * 64;
    return static_cast<std::uint8_t*>(std::aligned_alloc(64, rounded));
  }
  std::size_t bytes_;
  std::unique_ptr<std::uint8_t, Free> from_, to_;
};

// One open, read and close of a file into a buffer its size, with the page cache warm: the floor of a loader
// that reads it.
inline void ReadFile(const char* path, std::vector<char>* buffer) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return;
  benchmark::DoNotOptimize(read(fd, buffer->data(), buffer->size()));
  close(fd);
  benchmark::ClobberMemory();
}

inline double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

// Each iteration runs `work` once and then `baseline` once, timing both. The iteration time reported is the
// work's (register the benchmark with ->UseManualTime()); the counter "ratio" is the median work time over the
// median baseline time. Work too short to time alone is batched inside the lambda.
template <class Work, class Baseline>
void TimeWithRatio(benchmark::State& state, Work&& work, Baseline&& baseline) {
  using Clock = std::chrono::steady_clock;
  std::vector<double> workTimes, baseTimes;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    work();
    const auto t1 = Clock::now();
    baseline();
    const auto t2 = Clock::now();
    const double workSeconds = std::chrono::duration<double>(t1 - t0).count();
    workTimes.push_back(workSeconds);
    baseTimes.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(workSeconds);
  }
  const double base = Median(baseTimes);
  state.counters["ratio"] = base > 0 ? Median(workTimes) / base : 0;
}

}  // namespace bench
