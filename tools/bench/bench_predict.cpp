// Times the prediction program's calculation run on 20 stations of 500
// readings each: the fits alone, and the whole run with its 60 report and
// drawing files; and one repaint of both graphs for a curve running to day
// 30001. Run through tools/bench_predict.sh.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <QFont>
#include <QGuiApplication>
#include <QImage>

#include "platform/message.hpp"
#include "predict/hyperbolic.hpp"
#include "platform/qt/picture_qt.hpp"
#include "platform/qt/screen_qt.hpp"
#include "predict/commands/calc_run.hpp"
#include "predict/commands/graphs.hpp"
#include "testing/fakes.hpp"
#include "platform/texts.hpp"

using namespace kova;
using namespace kova::predict;

namespace {

// Builds a fixed data set of kMaxStations stations with kMaxObservations readings each, indexed
// from 1 as the loops run, so every timed pass starts from the same input. Each station follows
// day / (day / rest + b), which rises towards rest, plus a small ripple from (i * 7919) % 5. For
// example, station 1 has rest 0.55 and b 85, so reading 2 (day 2) gives 2 / 88.64 ≈ 0.02256, and
// the ripple (15838 % 5 − 2 = 1) adds 0.0005.
ObsDataSet Stations() {
    ObsDataSet d;
    d.StationCount = kMaxStations;
    d.SettlementOption = 1;
    const Date base = *Date::FromYmd(2020, 4, 1);
    for (int k = 1; k <= kMaxStations; ++k) {
        StationRecord& s = d.Stations[k];
        s.Name = "No." + std::to_string(k);
        s.ResizeRows(kMaxObservations);
        const double rest = 0.5 + 0.05 * k, b = 80 + 5 * k;
        for (int i = 1; i <= kMaxObservations; ++i) {
            const int day = (i - 1) * 2;
            s.ObsDate[i] = Date{base.serial + day};
            s.Settlement[i] = day / (day / rest + b) + 0.0005 * ((i * 7919) % 5 - 2);
        }
        // Set to 1 and to the reading count, the first and last row the loop above filled.
        s.Sa = 1;
        s.SaPrime = kMaxObservations;
    }
    return d;
}

// Both graphs drawn once at their design sizes, as a refresh of the window
// draws them, for station 1 with a curve to day 30001 on a 30000-day axis.
double GraphRepaintMs() {
    ObsDataSet d = Stations();
    d.EndConditionPercent = 100;  // the curve runs to the end of the search
    RecordingMessages messages;
    CalcPrediction(d, 1, messages);
    const StationRecord& s = d.Stations[1];
    // Exits with status 1 when the curve ends anywhere else, because a shorter curve would time a
    // lighter repaint than the one named in the printout.
    if (s.LastDay != kLastSearchDay + 1) {
        std::fprintf(stderr, "curve ends on day %d\n", s.LastDay);
        std::exit(1);
    }
    const QFont font = FormFont(texts::kUiFace, 9);
    QImage p1(477, 219, QImage::Format_RGB32), p2(219, 219, QImage::Format_RGB32);
    const auto t0 = std::chrono::steady_clock::now();
    {
        QtPicture pic(p1, TwipsScale{}, font);
        DrawTimeGraph(pic, d, s, TimeGraphView{30000, 1.2, 1});
    }
    {
        QtPicture pic(p2, TwipsScale{}, font);
        DrawRegressionGraph(pic, s, s.Intercept, s.Slope);
    }
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Takes the vector by value, so sorting leaves the caller's order alone. With an even count it
// picks the upper middle value: 20 runs give index 10, the 11th smallest.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Set before QGuiApplication is built, so the run needs no display. A platform already named
    // in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication app(argc, argv);
    // The first argument gives the number of runs (default 20). The second gives the folder for
    // the report and drawing files (default: the system temp folder).
    const int runs = argc > 1 ? std::atoi(argv[1]) : 20;
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    using Clock = std::chrono::steady_clock;
    std::vector<double> fits, whole;
    // One recorder serves every run, so the check below counts the messages of all runs so far.
    RecordingMessages messages;
    for (int r = 0; r < runs; ++r) {
        // CalcPrediction writes its results into the station records. Each pass therefore gets a
        // fresh set, and the whole run below gets another of its own.
        ObsDataSet d = Stations();
        auto t0 = Clock::now();
        for (int k = 1; k <= d.StationCount; ++k) CalcPrediction(d, k, messages);
        fits.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());

        ObsDataSet e = Stations();
        t0 = Clock::now();
        RunOutcome out = RunCalculation(e, folder, messages, print::StampNow());
        whole.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        // Fails the benchmark when any station went unwritten or any message came up, so no time
        // is reported for a run that did not do the full work.
        if (out.stationsWritten != kMaxStations || messages.Count() != 0) {
            std::fprintf(stderr, "run wrote %d stations, %zu messages\n", out.stationsWritten, messages.Count());
            return 1;
        }
    }
    std::printf("prediction of 20 stations x 500 readings: median %.2f ms over %d runs\n", Median(fits), runs);
    std::printf("whole run with its 60 files: median %.2f ms over %d runs\n", Median(whole), runs);
    std::vector<double> graphs;
    // The repaints are timed in a loop of their own, after the calculation timings are printed.
    for (int r = 0; r < runs; ++r) graphs.push_back(GraphRepaintMs());
    std::printf("one repaint of both graphs, curve to day 30001: median %.2f ms over %d runs\n", Median(graphs),
                runs);
    return 0;
}
