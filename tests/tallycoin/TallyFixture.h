// A calculator window on a temporary data home: the data folder, a program folder holding the shipped
// template, a fixed date, and a record of the programs it starts.
#pragma once

#include "common/LightStringList.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"
#include "tallycoin/CalculatorWindow.h"
#include "tallycoin/logic/CalcFolder.h"

#include <QDir>
#include <QStringList>
#include <gtest/gtest.h>

// Gives a test its own data home, runtime folder and program folder inside one temporary folder,
// with the shipped template copied into the program folder. SetUp has to run before DataFolder()
// or Environment() is called, because the data folder is derived from XDG_DATA_HOME. TearDown
// removes both variables again, as they belong to the whole test process.
class TallyFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        qputenv("XDG_DATA_HOME", temp.path(QStringLiteral("home")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", temp.path(QStringLiteral("run")).toUtf8());
        QDir().mkpath(temp.path(QStringLiteral("run")));
        // The runtime folder must be accessible to its owner alone (mode 0700), which Qt checks
        // when it uses XDG_RUNTIME_DIR.
        QFile::setPermissions(temp.path(QStringLiteral("run")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programFolder = temp.path(QStringLiteral("program"));
        QDir().mkpath(programFolder + QStringLiteral("/style"));
        WriteFileAtomically(CalcPaths::ShippedTemplate(programFolder), ReadWholeFile(QStringLiteral(SHIPPED_TEMPLATE)));
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_RUNTIME_DIR");
    }

    TallycoinEnvironment Environment()
    {
        TallycoinEnvironment env;
        env.dataFolder = CalcPaths::DataFolder();
        env.programFolder = programFolder;
        env.programsFolder = temp.path(QStringLiteral("bin"));
        // The function holds a pointer to the fixture, so an environment must not start programs
        // after its test has ended.
        env.startProgram = [this](const QString& program) { started << program; };
        env.today = [] { return QDate(2026, 3, 10); };
        return env;
    }

    TempDir temp;
    QString programFolder;
    QStringList started;
    ScriptedMessages messages;
};
