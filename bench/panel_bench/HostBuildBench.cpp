// The resource column built whole, its library panels reading the asset
// library laid out beside the benchmark (the tests' generated tree): the
// time from nothing to the column shown, in milliseconds. The aim: under
// 1.5 s.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>

#include "editor/library/EachGroupWidget.h"

using KYZUVideoEngine::Cutbench::EachGroupWidget;

namespace {

void BM_ResourceColumnBuilt(benchmark::State& state) {
    if (!QDir(QApplication::applicationDirPath() + "/EditAsset").exists())
        return state.SkipWithError("no asset library beside the benchmark");
    for (auto _ : state) {
        EachGroupWidget column;
        column.resize(700, 900);
        column.show();
        QApplication::processEvents();
    }
}

BENCHMARK(BM_ResourceColumnBuilt)->Unit(benchmark::kMillisecond);

}  // namespace
