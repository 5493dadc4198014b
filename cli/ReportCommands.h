// The report commands of zenicho5-cli: the monthly summary with the graph figures, the CSV export,
// the detailed search, the tax return's statement, and the change history with its undo.
#pragma once

#include "cli/CliCommands.h"
#include "cli/CliSupport.h"
#include "summary/logic/CsvExport.h"

#include <QDate>
#include <QStringList>
#include <functional>

// args[0] is the command. Each returns the exit code; `usage` prints a problem with the usage text.
int SummaryCommand(const QStringList& args, const QDate& today, CliStreams io,
                   const std::function<int(const QString& problem)>& usage);
int CsvCommand(const QStringList& args, const QDate& today, CliStreams io,
               const std::function<int(const QString& problem)>& usage);
// The CSV export's choices --columns, --no-title and --codes (CsvCommand.cpp); false with `problem`
// for columns that cannot be read.
bool ReadCsvChoices(const CliOptions& o, CsvOptions& options, QString& problem);
// The category codes of the work folder's "in_code.dat" when the options ask for codes.
QHash<QString, QString> CsvCodes(const CsvOptions& options);
int SearchCommand(const QStringList& args, const QDate& today, CliStreams io,
                  const std::function<int(const QString& problem)>& usage);
// tax-summary IN: the year on the lines of the tax return's income statement (TaxCommand.cpp).
int TaxCommand(const QStringList& args, const QDate& today, CliStreams io,
               const std::function<int(const QString& problem)>& usage);
// history FILE [--verify] and undo IN OUT (HistoryCommands.cpp).
int HistoryCommand(const QStringList& args, const QDate& today, CliStreams io,
                   const std::function<int(const QString& problem)>& usage);
int UndoCommand(const QStringList& args, const QDate& today, CliStreams io,
                const std::function<int(const QString& problem)>& usage);
// import IN OUT: a statement CSV stored into a book (ImportCommand.cpp).
int ImportCommand(const QStringList& args, const QDate& today, CliStreams io,
                  const std::function<int(const QString& problem)>& usage);
