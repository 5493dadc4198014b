// Small ledgers built in code: whole-month periods of a fiscal year and entry lines in file form.
#pragma once

#include "ledger/LedgerData.h"
#include "ledger/LineFields.h"
#include "ledger/Recalc.h"

#include <QStringList>

// Whole calendar months of the fiscal year `fy` that starts in `startMonth`.
inline void SetFiscalYear(LedgerData& ld, int fy, int startMonth)
{
    ld.startMonth = startMonth;
    ld.fiscalYear = fy;
    for (int m = 1; m <= 12; ++m) {
        const int y = m >= startMonth ? fy : fy + 1;
        ld.periodStart[m] = QDate(y, m, 1);
        ld.periodEnd[m] = QDate(y, m, ld.periodStart[m].daysInMonth());
        ld.monthLock[m] = 0;
    }
    ld.RebuildMonthOrder();
}

// One entry line; partner defaults to the own book.
inline QString Entry(const QString& date, const QString& income, const QString& expense,
                     const QString& kind = BookKind::Main, const QString& name = CashBookTitle,
                     QString partnerKind = {}, QString partnerName = {}, const QString& category = "科目")
{
    if (partnerKind.isEmpty()) {
        partnerKind = kind;
        partnerName = name;
    }
    const QDate d = QDate::fromString(date, "yyyy/MM/dd");
    return MonthTag(d.month()) + ',' + date + ",0," + category + ",摘要," + income + ',' + expense + ",," + kind + ','
         + name + ',' + partnerKind + ',' + partnerName + ',';
}

inline QString Field(const QString& line, int n)
{
    LineFields s;
    SplitLine(line, s);
    return s[n].toString();
}

inline QStringList Lines(const LightStringList& l)
{
    QStringList out;
    l.CopyTo(out);
    return out;
}
