// The import readers' speed, each held against its parser alone.
//
// Each ratio row reads the same text at the import size limit (8 MiB) with
// the reader pelda-dates uses and with the bare parser underneath it, one
// after the other in the same iteration, and reports both and their
// quotient (counters project_ns, floor_ns, ratio). The floors:
//   CSV    libcsv's csv_parse over the text, its callbacks doing nothing
//   JSON   nlohmann::json::parse of the whole document
// The texts are a drip-like diary (a row a day, 49 columns, notes with
// quotes and line breaks) and a Clue-like array of dated records.
// Apple Health's export.xml is timed against xmllint by scripts/bench-import.
//
//   pelda_import_bench [--smoke] [benchmark options]
#include <benchmark/benchmark.h>
#include <csv.h>

#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/import_readers.h"
#include "tools/iso_date.h"

namespace {

using Clock = std::chrono::steady_clock;

std::string DiaryCsv(std::size_t size) {
  std::string text = "date,temperature.value,temperature.exclude,bleeding.value,bleeding.exclude,note.value";
  for (int c = 6; c < 49; ++c) text += ",extra." + std::to_string(c);
  text += "\n";
  const std::string empty(43, ',');
  for (int day = ParseIsoDate("1970-01-01").value(); text.size() < size; ++day) {
    const int inCycle = day % 28;
    text += FormatIsoDate(day % 40000) + ",36." + std::to_string(day % 9) + ",false," +
            (inCycle < 5 ? std::to_string(inCycle % 4) : std::string()) + ",false," +
            (day % 7 == 0 ? "\"cramps, \"\"bad\"\"\nbetter later\"" : "") + empty + "\n";
  }
  return text;
}

std::string ClueJson(std::size_t size) {
  std::string text = "[\n";
  for (int day = ParseIsoDate("1970-01-01").value(); text.size() < size; ++day) {
    const std::string date = FormatIsoDate(day % 40000);
    if (day % 28 < 5) text += "{\"date\":\"" + date + "\",\"type\":\"period\",\"value\":{\"option\":\"medium\"}},\n";
    text += "{\"date\":\"" + date + "\",\"type\":\"mood\",\"value\":[{\"option\":\"happy\"}]},\n";
  }
  text += "{\"date\":\"1970-01-01\",\"type\":\"period\"}\n]\n";
  return text;
}

void NoField(void*, std::size_t, void*) {}
void NoRecord(int, void*) {}

template <typename Project, typename Floor>
void RatioRow(benchmark::State& state, const std::string& text, Project project, Floor floor) {
  double projectNs = 0, floorNs = 0;
  for (auto _ : state) {
    const auto a = Clock::now();
    project();
    const auto b = Clock::now();
    floor();
    const auto c = Clock::now();
    projectNs += std::chrono::duration<double, std::nano>(b - a).count();
    floorNs += std::chrono::duration<double, std::nano>(c - b).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["project_ns"] = projectNs / n;
  state.counters["floor_ns"] = floorNs / n;
  state.counters["ratio"] = floorNs > 0 ? projectNs / floorNs : 0;
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}

void BM_CsvImport(benchmark::State& state, std::size_t size) {
  const std::string text = DiaryCsv(size);
  RatioRow(
      state, text,
      [&] {
        ImportedDays out;
        InputError error;
        if (!ReadCsvDays(text, {}, out, error)) state.SkipWithError(error.message.c_str());
        benchmark::DoNotOptimize(out.days.data());
      },
      [&] {
        csv_parser parser{};
        csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
        const std::size_t read = csv_parse(&parser, text.data(), text.size(), NoField, NoRecord, nullptr);
        csv_fini(&parser, NoField, NoRecord, nullptr);
        csv_free(&parser);
        benchmark::DoNotOptimize(read);
      });
}

void BM_JsonImport(benchmark::State& state, std::size_t size) {
  const std::string text = ClueJson(size);
  RatioRow(
      state, text,
      [&] {
        ImportedDays out;
        InputError error;
        if (!ReadJsonDays(text, {}, out, error)) state.SkipWithError(error.message.c_str());
        benchmark::DoNotOptimize(out.days.data());
      },
      [&] {
        const nlohmann::json document = nlohmann::json::parse(text, nullptr, false);
        benchmark::DoNotOptimize(document.size());
      });
}

}  // namespace

int main(int argc, char** argv) {
  // At the size limit; --smoke: a small text, only to keep the program working.
  std::size_t size = kLargestInput - (64u << 10);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--smoke") == 0) size = 64u << 10;
  }
  benchmark::RegisterBenchmark("BM_CsvImport", BM_CsvImport, size)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_JsonImport", BM_JsonImport, size)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
