// kill -9 at a random moment of the real program's import of three changed bases, 200 times: the
// figures are how many runs left the old file, the new one, a mix of both (the floor, and the
// only right figure, is 0) and temporaries for the next run to remove.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/temp_dir.h"

namespace kistwart::bench {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRuns = 200;

std::string contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// `kistwart` with these arguments in `directory`, its output to `output` (or nowhere).
pid_t start(const fs::path& directory, const std::vector<std::string>& arguments, const fs::path& output = "/dev/null") {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  const int out = ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int null = ::open("/dev/null", O_RDWR);
  if (out < 0 || null < 0 || ::chdir(directory.c_str()) != 0) ::_exit(127);
  ::dup2(null, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(null, STDERR_FILENO);
  std::vector<char*> argv = {const_cast<char*>(KISTWART_BIN)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execv(KISTWART_BIN, argv.data());
  ::_exit(127);
}

int finish(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The export with item 0's count of bases 1, 2 and 3 set to 200.
std::string changed_csv(const std::string& csv) {
  std::istringstream lines(csv);
  std::string changed;
  for (std::string line; std::getline(lines, line);) {
    for (const std::string base : {"1,", "2,", "3,"}) {
      const std::size_t item = line.find(',', line.find(',') + 1);
      if (line.starts_with(base) && line.compare(item, 3, ",0,") == 0) line = line.substr(0, line.rfind(',')) + ",200";
    }
    changed += line + "\n";
  }
  return changed;
}

void BM_KillDuringImport(benchmark::State& state) {
  testing::TempDir scratch;
  const fs::path game = scratch.path();
  fs::copy(fs::path(KISTWART_EXAMPLES) / "GAME_1", game / "GAME_1", fs::copy_options::recursive);
  if (finish(start(game, {"--export", "1"}, game / "old.csv")) != 0) {
    state.SkipWithError("the export failed");
    return;
  }
  std::ofstream(game / "new.csv") << changed_csv(contents(game / "old.csv"));
  const fs::path data = game / "GAME_1/BASE.DAT";
  const std::string old_file = contents(data);
  finish(start(game, {"--import", "1", "new.csv"}));
  const std::string new_file = contents(data);
  finish(start(game, {"--import", "1", "old.csv"}));

  const auto began = Clock::now();
  finish(start(game, {"--import", "1", "new.csv"}));
  const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began) * 3 / 2;
  std::mt19937 chance(kRuns);
  std::uniform_int_distribution<long> moment(0, whole.count());
  long olds = 0, news = 0, mixes = 0, leftovers = 0;
  for (auto _ : state) {
    const bool was_old = contents(data) == old_file;
    const pid_t pid = start(game, {"--import", "1", was_old ? "new.csv" : "old.csv"});
    std::this_thread::sleep_for(std::chrono::microseconds(moment(chance)));
    ::kill(pid, SIGKILL);
    finish(pid);
    const std::string now = contents(data);
    (now == old_file ? olds : now == new_file ? news : mixes) += 1;
    for (const auto& entry : fs::directory_iterator(game / "GAME_1")) leftovers += entry.path().filename().string()[0] == '.';
  }
  state.counters["old_file"] = static_cast<double>(olds);
  state.counters["new_file"] = static_cast<double>(news);
  state.counters["mixed"] = static_cast<double>(mixes);
  state.counters["temporaries_left"] = static_cast<double>(leftovers);
  state.counters["import_us"] = static_cast<double>(whole.count()) * 2 / 3;
}

BENCHMARK(BM_KillDuringImport)->Iterations(kRuns)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kistwart::bench
