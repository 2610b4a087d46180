// The progress store's cost by number of entries: the file encoding, the
// init record, a save as the page makes it (its text decoded, the file
// written and flushed to disk) and a load at start-up, each over a real file
// in a temporary folder; then a run of kill -9 during a burst of saves.
//   store_bench [kills]        (run by bench/store.mjs)
// Prints milliseconds (median of 5 runs) and microseconds per entry.
#include <signal.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/fileio.h"
#include "core/paths.h"
#include "core/store.h"

namespace fs = std::filesystem;

namespace {

// Keys shaped like the app's: kana, then course words.
vl::ProgressMap makeMap(int n) {
  static const char* kana[] = {"あ", "い", "う", "え", "お", "か", "き", "く", "け", "こ", "ア", "イ", "ウ", "エ", "オ"};
  vl::ProgressMap m;
  for (int i = 0; i < n; ++i) {
    std::string key = i < 15 ? std::string(kana[i]) : "vl:" + std::string(i % 3 ? "en" : "fr") + ":lesson-" +
                                                          std::to_string(i / 40) + ":word-" + std::to_string(i) + ":ことば";
    m[key] = {i % 2 == 0, i % 4, (i * 37) % 101, i % 5 == 0};
  }
  return m;
}

std::string pageText(const vl::ProgressMap& m) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [k, e] : m)
    entries[k] = {{"learned", e.learned}, {"stars", e.stars}, {"last_score", e.lastScore}, {"favorite", e.favorite}};
  return nlohmann::json{{"entries", entries}}.dump();
}

double cpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// Median wall-clock milliseconds of `runs` calls; `cpu` receives the median
// of the process's CPU time, which a shared machine stretches less, and which
// leaves out waiting for the disk to flush.
double medianMs(const std::function<void()>& f, double* cpu = nullptr, int runs = 5) {
  std::vector<double> t, c;
  for (int i = 0; i < runs; ++i) {
    auto a = std::chrono::steady_clock::now();
    double c0 = cpuMs();
    f();
    c.push_back(cpuMs() - c0);
    t.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - a).count());
  }
  std::sort(t.begin(), t.end());
  std::sort(c.begin(), c.end());
  if (cpu) *cpu = c[c.size() / 2];
  return t[t.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const int kills = argc > 1 ? std::atoi(argv[1]) : 200;
  char tmpl[] = "/tmp/vl-store-bench-XXXXXX";
  const std::string home = mkdtemp(tmpl);

  std::printf("%8s %9s | %-17s %-17s %-17s %-17s | %-17s %-17s\n", "entries", "file MB", "encode", "init record",
              "save (page)", "load (start-up)", "save CPU", "load CPU");
  std::printf("%8s %9s | %-17s %-17s %-17s %-17s | %-17s %-17s\n", "", "", "ms  (us/entry)", "ms  (us/entry)",
              "ms  (us/entry)", "ms  (us/entry)", "ms  (us/entry)", "ms  (us/entry)");
  for (int n : {1000, 2238, 10000, 40000, 100000, 360000}) {
    const auto map = makeMap(n);
    const std::string text = pageText(map);
    vl::Store store(home);
    std::string file;
    double encode = medianMs([&] { file = vl::encodeProgressFile(map); });
    store.bridgeSaveProgress(text);
    double init = medianMs([&] { (void)store.bridgeInit(); });
    double saveCpu = 0, loadCpu = 0;
    double save = medianMs([&] { store.bridgeSaveProgress(text); }, &saveCpu);
    double load = medianMs([&] {
      vl::Store fresh(home);
      fresh.loadProgress();
      if (fresh.progress()->size() != map.size()) std::abort();
    }, &loadCpu);
    auto cell = [n](double ms) {
      static char buf[6][32];
      static int k = 0;
      char* b = buf[k++ % 6];
      std::snprintf(b, 32, "%7.2f (%5.2f)", ms, ms * 1000 / n);
      return b;
    };
    std::printf("%8d %9.1f | %-17s %-17s %-17s %-17s | %-17s %-17s\n", n, static_cast<double>(file.size()) / (1 << 20),
                cell(encode), cell(init), cell(save), cell(load), cell(saveCpu), cell(loadCpu));
    std::fflush(stdout);
  }

  // The progress file after a year of daily reviews: every item of the three
  // languages with a card per skill (2,500 items, 5 skills), beside the
  // entries. The cards hold what the scheduler keeps of those reviews.
  {
    const auto map = makeMap(2238);
    nlohmann::json page = nlohmann::json::parse(pageText(map));
    nlohmann::json review = nlohmann::json::object();
    static const char* skills[] = {"read", "write", "meaning", "recall", "listen"};
    for (int i = 0; i < 2500; ++i)
      for (const char* s : skills)
        review["vl:en:lesson-" + std::to_string(i / 40) + ":word-" + std::to_string(i) + ":ことば|" + s] =
            std::to_string(1766000000 + i * 97) + " 41.2317 5.8124 " + std::to_string(20 + i % 9) + " " +
            std::to_string(i % 4) + " 2 " + std::to_string(1765000000 + i * 13) + " 0 " + std::to_string(30 + i % 60);
    page["review"] = review;
    const std::string text = page.dump();
    // A fresh home: a store merges a save into what the file already holds.
    fs::remove(vl::progressPathIn(home));
    vl::Store store(home);
    store.loadProgress();
    store.bridgeSaveProgress(text);
    double saveCpu = 0, loadCpu = 0;
    double save = medianMs([&] { store.bridgeSaveProgress(text); }, &saveCpu);
    double load = medianMs([&] {
      vl::Store fresh(home);
      fresh.loadProgress();
      if (fresh.review()->size() != 12500 || fresh.progress()->size() != map.size()) std::abort();
    }, &loadCpu);
    // The same save when another copy of the program wrote the file since:
    // the file is read again and the page's change merged card by card.
    double mergeCpu = 0;
    double merge = medianMs([&] {
      vl::Store other(home);
      other.loadProgress();
      other.bridgeSaveProgress(text);  // rewrites the file: a new identity for `store`
      store.bridgeSaveProgress(text);
    }, &mergeCpu);
    double otherCpu = 0;
    double other = medianMs([&] {
      vl::Store o(home);
      o.loadProgress();
      o.bridgeSaveProgress(text);
    }, &otherCpu);
    std::printf("\nwith review cards: %zu entries + %zu cards, file %.2f MB: save %.2f ms (CPU %.2f), load %.2f ms (CPU %.2f)\n",
                map.size(), review.size(), static_cast<double>(fs::file_size(store.progressPath())) / (1 << 20), save,
                saveCpu, load, loadCpu);
    std::printf("  a save merged into a file another copy wrote: %.2f ms (CPU %.2f)\n", merge - other, mergeCpu - otherCpu);
    std::fflush(stdout);
  }

  // kill -9 at random moments of a burst of saves of every kana and word.
  const std::string path = vl::progressPathIn(home);
  std::vector<std::string> texts;
  std::vector<std::string> files;
  for (int g = 0; g < 4; ++g) {
    auto m = makeMap(2238);
    for (auto& [k, e] : m) e.lastScore = g;
    texts.push_back(pageText(m));
    files.push_back(vl::encodeProgressFile(m));
  }
  vl::writeFileAtomic(path, files[0]);
  std::mt19937 random(7);
  int whole = 0;
  for (int k = 0; k < kills; ++k) {
    pid_t child = fork();
    if (child == 0) {
      vl::Store s(home);
      for (size_t i = 0;; ++i) s.bridgeSaveProgress(texts[i % texts.size()]);
    }
    usleep(static_cast<useconds_t>(std::uniform_int_distribution<int>(1000, 30000)(random)));
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    auto text = vl::readFile(path);
    if (text && std::find(files.begin(), files.end(), *text) != files.end()) ++whole;
  }
  int left = 0;
  for (const auto& e : fs::directory_iterator(home)) left += e.path().filename().string().find(".tmp-") != std::string::npos;
  int removed = vl::removeStaleTemporaries(path, std::chrono::seconds(0));
  std::printf("kill -9 during saves: %d of %d kills left a whole file; %d temporary files left, %d removed by the start-up clean-up\n",
              whole, kills, left, removed);
  fs::remove_all(home);
  return whole == kills ? 0 : 1;
}
