/*
 * Sets a year's month tables and title. ResetPeriods puts monthOrder back to 1..12 whatever
 * startMonth says, so RebuildMonthOrder has to come after it, once startMonth holds its final
 * value.
 */
#include "ledger/LedgerData.h"

QString BookTitleForMode(int bookMode)
{
    return bookMode == 1 ? CashBookTitle : AllowanceBookTitle;
}

void LedgerData::ResetPeriods(int year)
{
    for (int m = 1; m <= 12; ++m) {
        periodStart[m] = QDate(year, m, 1);
        periodEnd[m] = QDate(year, m, periodStart[m].daysInMonth());
        monthLock[m] = 0;
        monthOrder[m] = m;
    }
}

void LedgerData::RebuildMonthOrder()
{
    for (int k = 1; k <= 12; ++k)
        monthOrder[k] = FiscalToCalendarMonth(k, startMonth);
}

void LedgerData::ClearMonthFigures()
{
    monthIncome.fill(Currency());
    monthExpense.fill(Currency());
    monthCarry.fill(Currency());
}
