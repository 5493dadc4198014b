// The window's steps the ledger and scale benchmarks both time.
#pragma once

#include "bench/YearGenerator.h"
#include "ledger/Entries.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"

#include <benchmark/benchmark.h>

// The main book's October, as the window shows it.
struct OctoberOfMainBook {
    explicit OctoberOfMainBook(LedgerData& ld) : view(ld, vs)
    {
        view.switchBook(BookSwitch::Main);
        view.selectMonth(10);
    }
    ViewState vs;
    ViewController view;
};

// October relisted as after every change: book balances, recalculation, the month's rows.
inline void RelistOctober(benchmark::State& state, LedgerData& ld)
{
    OctoberOfMainBook october(ld);
    for (auto _ : state) {
        Listing l = october.view.relist();
        benchmark::DoNotOptimize(l.rows.data());
    }
}

// One entry stored in October from the entry dialog, and the relisting that follows it.
inline void StoreInOctoberAndRelist(benchmark::State& state, LedgerData& ld)
{
    OctoberOfMainBook october(ld);
    october.view.relist();
    const EntryInput in = OctoberExpense(ld);
    for (auto _ : state) {
        const StoreResult r = StoreEntry(ld, in, {}, {});
        Listing l = october.view.relist();
        benchmark::DoNotOptimize(r.lineIndex);
        benchmark::DoNotOptimize(l.rows.data());
    }
}
