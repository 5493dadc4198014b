// The main window on a temporary work folder with a scripted message layer and a fixed today (2024/05/10).
#pragma once

#include "app/MainWindow.h"
#include "ledger/Backups.h"
#include "ledger/YearFile.h"
#include "support/LedgerFixture.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

#include <QDir>
#include <QTabBar>
#include <gtest/gtest.h>
#include <memory>

struct MainWindowFixture : ::testing::Test {
    TempDir tmp;
    ScriptedMessages msgs;
    QString work = tmp.path("work");
    QDateTime clock{QDate(2024, 5, 10), QTime(9, 0, 0)};
    std::unique_ptr<MainWindow> w;

    AppEnvironment env()
    {
        AppEnvironment e;
        e.workFolder = work;
        e.programFolder = QStringLiteral(ZENICHO_PROGRAM_DATA);
        e.today = [] { return QDate(2024, 5, 10); };
        // Every save a second later, so that each has its own backup copy.
        e.now = [this] { return clock = clock.addSecs(1); };
        return e;
    }

    MainWindow& start(const QString& startFile = {})
    {
        AppEnvironment e = env();
        e.startFile = startFile;
        w = std::make_unique<MainWindow>(e);
        w->show();
        w->startUp();
        return *w;
    }

    // A fiscal year from April 2024 with a petty-cash book and a bank book.
    QString yearFile(const QString& name = QStringLiteral("year.exv"))
    {
        LedgerData ld;
        SetFiscalYear(ld, 2024, 4);
        ld.openingBalance = TextToAmount(QStringLiteral("100000"));
        ld.pettyBooks.Add(QStringLiteral("z,小口,予備,5000,"));
        ld.bankBooks.Add(QStringLiteral("z,預金,B1,200000,"));
        ld.dataLines.Add(Entry("2024/04/02", "0", "30000", BookKind::Main, CashBookTitle, BookKind::Bank, "B1", "預金"));
        ld.dataLines.Add(Entry("2024/05/07", "0", "1200", BookKind::Main, CashBookTitle, {}, {}, "消耗品費"));
        ld.dataLines.Add(Entry("2024/05/09", "0", "800", BookKind::Petty, "予備", {}, {}, "旅費交通費"));
        RetagLines(ld);
        const QString path = tmp.path(name);
        WriteYearFile(ld, path);
        return path;
    }

    // Starts with the year file as the last file opened.
    MainWindow& startWithYear()
    {
        const QString path = yearFile();
        QDir().mkpath(work + "/ini");
        backUpListSave(work, BackupList{}, path);
        MainWindow& win = start();
        drain();
        return win;
    }

    QStringList tabs() const
    {
        QStringList out;
        for (int i = 0; i < w->monthTabs()->count(); ++i)
            out << w->monthTabs()->tabText(i);
        return out;
    }

    // Texts of the task messages shown since the last call.
    QStringList drain()
    {
        QStringList out = msgs.texts_shown();
        msgs.shown.clear();
        return out;
    }
};
