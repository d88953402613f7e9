// The main of every benchmark here: runs them as benchmark_main does, and exits 1 when any could
// not measure (it called SkipWithError: its scene did not load, its steady frame allocated, what
// it times did not happen), so a broken build never reads as a fast one. benchmark_main itself
// exits 0 then.

#include <cstdio>
#include <vector>

#include <benchmark/benchmark.h>

namespace {

// Passes every run on to the reporter the command line asks for, noting those that failed.
class FailureWatch : public benchmark::BenchmarkReporter {
public:
    explicit FailureWatch(benchmark::BenchmarkReporter* shown) : shown_(shown) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.error_occurred) {
                ++failed_;
                std::fprintf(stderr, "FAILED %s: %s\n", run.benchmark_name().c_str(), run.error_message.c_str());
            }
        shown_->ReportRuns(runs);
    }
    void Finalize() override { shown_->Finalize(); }

    int failed() const { return failed_; }

private:
    benchmark::BenchmarkReporter* shown_;
    int failed_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    FailureWatch watch(benchmark::CreateDefaultDisplayReporter());
    benchmark::RunSpecifiedBenchmarks(&watch);
    benchmark::Shutdown();
    if (watch.failed() > 0) std::fprintf(stderr, "%d benchmark(s) could not measure\n", watch.failed());
    return watch.failed() > 0 ? 1 : 0;
}
