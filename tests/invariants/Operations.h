// The operations of a random session on one year, as data: drawn from a seeded generator, written out
// for a replay, and carried out the way the main window carries them out (the shared logic in the same
// order, with the relisting that follows each), while the model records what each should have done.
#pragma once

#include "YearModel.h"
#include "common/Currency.h"
#include "common/Messages.h"
#include "ledger/Backups.h"
#include "ledger/Entries.h"
#include "ledger/LedgerData.h"
#include "views/logic/Listing.h"
#include "views/logic/ViewController.h"
#include "views/logic/ViewState.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <cstdint>
#include <optional>

enum class OpKind { NewYear, View, Store, Edit, Delete, MoveDown, AddBook, ChangeBook, DeleteBook, Settings, NextYear };
enum class ViewPick { Book, AllBooks, CategoryAllMonths };
enum class SettingsChange { StartMonth, ClosingDay, MovePeriodDay, Locks, Opening, BookMode };

struct Op {
    OpKind kind = OpKind::View;
    // The view the user brings up before the operation.
    ViewPick view = ViewPick::Book;
    int bookKind = 0;  // 0 the main book, 1 a petty-cash book, 2 a bank book
    int bookIndex = 0; // in that kind's list, modulo its length
    int tab = 1;       // month tab 1..12
    int row = 0;       // grid row, modulo the rows listed
    int pick = 0;      // the category searched or the partner book chosen, modulo the choices
    // The entry dialog.
    int day = 0;       // days after the first day of the year
    EntryPage page = EntryPage::Category;
    QString item, description;
    Currency income, expense;
    unsigned editFields = 0; // Edit: 1 the date, 2 the item, 4 the description, 8 the amounts
    bool yes = true;         // the answer to the operation's question
    // The book dialog.
    QString name;
    bool keepName = false, keepOpening = false;
    qint64 openingYen = 0;
    // The settings dialog.
    SettingsChange change = SettingsChange::Locks;
    int month = 1;      // the new start month, or the month whose period moves
    int amount = 0;     // years moved, closing day, days moved, or lock bits
    bool atEnd = false; // the period's last day moves, else its first
};

// Kinds of draws that a run may leave out, to see which faults remain behind the frequent ones.
namespace Family {
inline const QString Controls = QStringLiteral("controls");     // CR, LF, TAB in texts and names
inline const QString Edge = QStringLiteral("edge");             // amounts near the limit
inline const QString Fraction = QStringLiteral("fraction");     // amounts below a yen
inline const QString Negative = QStringLiteral("negative");     // negative amounts
inline const QString Case = QStringLiteral("case");             // labels that differ only in letter case
inline const QString Titles = QStringLiteral("titles");         // book names equal to the main book's titles
inline const QString Gaps = QStringLiteral("gaps");             // a period's first or last day moved by hand
inline const QString AllBooks = QStringLiteral("allbooks");     // the all-books view
inline const QString AllMonths = QStringLiteral("allmonths");   // the all-months view of a category search
inline const QString NextYear = QStringLiteral("nextyear");     // the next year
QStringList All();
} // namespace Family

// A small deterministic generator: the same seed gives the same session on every machine.
class Rng {
public:
    explicit Rng(uint64_t seed);
    uint64_t next();
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<uint64_t>(n)); }
    bool chance(int percent) { return below(100) < percent; }

private:
    uint64_t m_state;
};

struct DrawOptions {
    QSet<QString> avoid; // families left out
};

// What an operation did. A refused one must leave the year as it was before its change was tried.
struct OpOutcome {
    bool refused = false;
    QString note;            // what happened, for the log
    bool changesEntries = false; // store, edit, delete or move: no line of a locked month may change
    bool canonicalCompare = false; // the window relists the main book after it, refused or not
    QByteArray before;       // the year's bytes just before the change was tried
    QStringList lockedBefore; // the lines of locked months then
};

class Session {
public:
    explicit Session(const QString& folder);
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    LedgerData ld;
    ViewState vs;
    ViewController view{ld, vs};
    Listing listing; // what the grid shows
    YearModel model;
    QString folder;
    BackupList backups;

    // The next operation, drawn for the year as it stands.
    static Op Draw(Rng& rng, const Session& s, const DrawOptions& options);
    OpOutcome apply(const Op& op);

private:
    std::optional<QString> relist();
    void bringUpView(const Op& op, OpOutcome& out);
    BookId bookOf(int kind, int index) const;
    QDate dayOfYear(int day) const;

    OpOutcome newYear(const Op& op);
    OpOutcome store(const Op& op);
    OpOutcome editOrDelete(const Op& op);
    OpOutcome moveDown(const Op& op);
    OpOutcome addBook(const Op& op);
    OpOutcome changeBook(const Op& op);
    OpOutcome deleteBook(const Op& op);
    OpOutcome settings(const Op& op);
    OpOutcome nextYear(const Op& op);
};

QString Describe(const Op& op);

// The bytes a save writes of the year as it stands; a year that cannot be written gives the message.
QByteArray SavedBytes(LedgerData& ld);
// The bytes a save writes after every book is recalculated as an open does (the main book last).
QByteArray CanonicalBytes(const LedgerData& ld);
// The lines of locked months in ledger order, without their balance field.
QStringList LockedLines(const LedgerData& ld, const YearModel& model);
