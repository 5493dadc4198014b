// Synthetic year files for benchmarks: many entries over a fiscal year, many books, some transfers.
#pragma once

#include "common/LightStringList.h"
#include "ledger/Entries.h"
#include "ledger/LedgerData.h"

struct YearShape {
    int entries = 10000;
    int pettyBooks = 10;
    int bankBooks = 10;
    int startMonth = 4;
    int fiscalYear = 2024;
    unsigned seed = 1;
};

// The lines of a year file in file order (entries, book lines, periods, header); balances left empty.
LightStringList GenerateYearLines(const YearShape& shape);

// The benchmarks' year: `entries` entries over `books` books (half petty-cash, half bank), generated
// once per shape and saved by the program, so that it holds what a real year file holds.
const QString& BenchYearFile(int entries, int books = 20);
// The same year as another program may write it: every balance field empty.
const QString& BenchYearFileWithoutBalances(int entries, int books = 20);
// The first year opened as the program opens it.
LedgerData LoadBenchYear(int entries, int books = 20);
// The entry the store benchmarks type: a small main-book expense in October of the year.
EntryInput OctoberExpense(const LedgerData& ld);
