/*
 * Works out which column of a bank or card statement holds the date, description, amounts and
 * balance, and keeps such choices as named profiles in the work folder. A profile gives each role
 * either a fixed column number or a list of header names; FindColumns turns it into a ColumnMap by
 * looking for a header record, first by whole names, then by a date split over three columns, then
 * by contained words. Fixed numbers always win over what the header says. Columns count from 0 in
 * memory and from 1 in profile files and typed column lists, with a negative number for none.
 */
#include "import/StatementColumns.h"

#include "common/ConfFile.h"
#include "common/Errors.h"
#include "common/LightStringList.h"
#include "common/SearchText.h"
#include "import/StatementValues.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <vector>

namespace {

// The order counts: a header cell whose text a profile lists under two roles goes to the earlier
// one that is still free. WriteProfile writes its lines in this order too.
constexpr ColumnRole AllRoles[] = {ColumnRole::Date, ColumnRole::Text, ColumnRole::Out,
                                   ColumnRole::In, ColumnRole::Amount, ColumnRole::Balance};
constexpr int HeaderSearchRecords = 30;

// The key of a role's line in a profile file, such as "[DATE]". Reading and writing both use it,
// so a changed key would make saved profiles lose that column.
QString ProfileKey(ColumnRole role)
{
    return u'[' + ColumnRoleKey(role).toUpper() + u']';
}

// Banks spell their headers in many ways ("支払い金額", "お取り扱い内容", "受入金額", "入出金(円)"): a
// header cell no listed name matches is taken by the words it contains, the most telling first.
void FindByWords(const QStringList& cells, std::array<int, ColumnRoleCount>& found, std::vector<bool>& taken)
{
    struct Words {
        ColumnRole role;
        QStringList keys;
        // A statement gives either withdrawals and deposits or one signed amount: with the first, a
        // column merely named "…金額" is a payment or a total ("お支払い金額"), not the row's amount.
        bool onlyWithoutOutOrIn = false;
    };
    // Built once, with the words put through HeaderKey like the cells, since the two are compared
    // in that form.
    static const std::vector<Words> words = [] {
        // The order of the entries settles cells that contain words of several roles. "入出金(円)"
        // contains "出金" as well as "入出金", and would become the withdrawals column if Amount's
        // first entry came after Out.
        const std::vector<std::pair<ColumnRole, std::vector<const char16_t*>>> raw{
            {ColumnRole::Balance, {u"残高"}},
            // before the money words: "入出金先内容" is a description
            {ColumnRole::Text, {u"摘要", u"内容", u"取引名", u"明細", u"店名", u"利用先", u"備考"}},
            {ColumnRole::Amount, {u"入出金", u"入払"}},
            {ColumnRole::Out, {u"引出", u"引き出", u"支払", u"支出", u"出金", u"払出", u"払い出", u"払戻", u"利用金額"}},
            {ColumnRole::In, {u"預入", u"預け入", u"預か", u"預り", u"入金", u"受入", u"受け入"}},
            {ColumnRole::Date, {u"日付", u"年月日", u"取引日", u"取扱日", u"取り扱い日", u"利用日", u"勘定日"}},
            {ColumnRole::Amount, {u"金額"}},
        };
        std::vector<Words> folded;
        for (const auto& [role, list] : raw) {
            QStringList keys;
            for (const char16_t* w : list)
                keys << HeaderKey(QStringView(w));
            // Marks just the last entry, the bare "金額"; "入出金" and "入払" name a signed amount even
            // beside other money columns.
            folded.push_back({role, keys, role == ColumnRole::Amount && keys == QStringList{HeaderKey(u"金額")}});
        }
        return folded;
    }();
    // Reads `found` as it stands at the moment of the call, so the bare "金額" entry also sees
    // withdrawals or deposits that this same pass has found. It has to stay after the Out and In
    // entries.
    const auto has = [&](ColumnRole role) { return found[static_cast<size_t>(role)] >= 0; };
    for (const Words& w : words) {
        const size_t i = static_cast<size_t>(w.role);
        if (found[i] >= 0 || (w.onlyWithoutOutOrIn && (has(ColumnRole::Out) || has(ColumnRole::In))))
            continue;
        // The leftmost free column that contains one of the words wins; the loop ends once the
        // role has a column.
        for (int c = 0; c < cells.size() && found[i] < 0; ++c) {
            if (taken[static_cast<size_t>(c)])
                continue;
            const QString key = HeaderKey(cells[c]);
            for (const QString& word : w.keys) {
                if (key.contains(word)) {
                    found[i] = c;
                    taken[static_cast<size_t>(c)] = true;
                    break;
                }
            }
        }
    }
}

// A card statement's columns of what is paid in which month and what is carried on ("12月支払金額",
// "1月繰越残高", "支払手数料"): a row's use of the card is in its own column, so these are never taken.
bool IsPaymentSummaryColumn(const QString& key)
{
    // Only a month number at the start counts: "12月支払金額" matches, while the plain "月" of a split
    // date does not and stays available to FindSplitDate.
    static const QRegularExpression month(QStringLiteral("^\\d{1,2}月"));
    return month.match(key).hasMatch() || key.contains(u"繰越") || key.contains(u"手数料");
}

// The header keys of a date split over three columns: "操作日(年)", "操作日(月)", "操作日(日)", or
// "年", "月", "日". Their columns, or -1s.
std::array<int, 3> FindSplitDate(const QStringList& keys, const std::vector<bool>& taken)
{
    for (int y = 0; y < keys.size(); ++y) {
        if (taken[static_cast<size_t>(y)])
            continue;
        const QString& key = keys[y];
        QString prefix;
        const bool bracketed = key.endsWith(u"(年)");
        // Cuts the three characters "(年)", so "操作日(年)" leaves "操作日" and the month and day must be
        // "操作日(月)" and "操作日(日)". The shared prefix keeps the parts of two different dates from
        // being mixed.
        if (bracketed)
            prefix = key.chopped(3);
        else if (key == u"年")
            prefix.clear();
        else
            continue;
        const auto find = [&](QChar unit) {
            const QString wanted = bracketed ? prefix + u'(' + unit + u')' : QString(unit);
            for (int c = 0; c < keys.size(); ++c)
                if (!taken[static_cast<size_t>(c)] && keys[c] == wanted)
                    return c;
            return -1;
        };
        const int m = find(u'月'), d = find(u'日');
        if (m >= 0 && d >= 0)
            return {y, m, d};
    }
    return {-1, -1, -1};
}

// Whether column `column` holds text in any of the records after `header` (the first few hundred).
bool ColumnHasText(const StatementTable& table, int header, int column)
{
    // Looks at up to 300 records after the header. When the header is the last record the loop
    // does not run and the column counts as empty.
    const size_t last = std::min<size_t>(table.records.size(), static_cast<size_t>(header) + 1 + 300);
    for (size_t r = static_cast<size_t>(header) + 1; r < last; ++r)
        if (!table.records[r].cell(column).isEmpty())
            return true;
    return false;
}

// Card statements without a header: "date,shop,amount,payments,this payment,amount paid,…", with the
// holder's name line before and between the rows and a total line at the end. Most records whose
// first cell is a date must read so.
bool IsHeaderlessCardLayout(const StatementTable& table)
{
    int dated = 0, card = 0;
    for (const CsvRecord& record : table.records) {
        QDate date;
        if (!ReadStatementDate(record.cell(0), date))
            continue;
        ++dated;
        Currency amount;
        bool used = false, paid = false;
        // Column 2 is the amount used and column 5 the amount paid, so six cells are the least
        // that can hold both. Each flag must be set as well as the cell being readable.
        if (record.cells.size() >= 6 && ReadStatementAmount(record.cell(2), amount, used) && used
            && ReadStatementAmount(record.cell(5), amount, paid) && paid)
            ++card;
    }
    // A strict majority of the dated records: 6 of 10 pass, 5 of 10 do not. Name and total lines
    // have no date in the first cell and do not count either way.
    return card > 0 && card * 2 > dated;
}

} // namespace

QString ColumnMap::dateText(const CsvRecord& record) const
{
    // The first part alone tells whether the date is split, as FindSplitDate gives either all
    // three columns or none.
    if (dateParts[0] < 0)
        return record.cell((*this)[ColumnRole::Date]);
    const QString year = record.cell(dateParts[0]), month = record.cell(dateParts[1]), day = record.cell(dateParts[2]);
    // Three empty parts must give an empty text and not "//", so that the record counts as one
    // without a date. With only some parts empty the text stays non-empty, as in "2024//1".
    if (year.isEmpty() && month.isEmpty() && day.isEmpty())
        return {};
    return year + u'/' + month + u'/' + day;
}

QString ColumnRoleName(ColumnRole role)
{
    switch (role) {
    case ColumnRole::Date: return QStringLiteral("日付");
    case ColumnRole::Text: return QStringLiteral("摘要");
    case ColumnRole::Out: return QStringLiteral("出金");
    case ColumnRole::In: return QStringLiteral("入金");
    case ColumnRole::Amount: return QStringLiteral("金額");
    case ColumnRole::Balance: return QStringLiteral("残高");
    }
    return {};
}

// These words are part of the profile file's format and of the text ParseColumnNumbers reads,
// unlike the names of ColumnRoleName, which are for display.
QString ColumnRoleKey(ColumnRole role)
{
    switch (role) {
    case ColumnRole::Date: return QStringLiteral("date");
    case ColumnRole::Text: return QStringLiteral("text");
    case ColumnRole::Out: return QStringLiteral("out");
    case ColumnRole::In: return QStringLiteral("in");
    case ColumnRole::Amount: return QStringLiteral("amount");
    case ColumnRole::Balance: return QStringLiteral("balance");
    }
    return {};
}

// One money column is enough, since a statement may list only withdrawals, as a card's does.
// Description and balance are optional.
bool ColumnMap::usable() const
{
    return (*this)[ColumnRole::Date] >= 0
        && ((*this)[ColumnRole::Out] >= 0 || (*this)[ColumnRole::In] >= 0 || (*this)[ColumnRole::Amount] >= 0);
}

// Sets names and no numbers, so FindColumns always searches for a header with this profile. These
// names must equal a whole cell after HeaderKey; looser spellings are left to FindByWords.
ColumnProfile BuiltInColumns()
{
    ColumnProfile p;
    p.name = QStringLiteral("自動");
    p[ColumnRole::Date].names = {
        QStringLiteral("日付"), QStringLiteral("お取引日"), QStringLiteral("取引日"), QStringLiteral("取引日付"),
        QStringLiteral("お取引日付"), QStringLiteral("年月日"), QStringLiteral("取扱日"), QStringLiteral("お取扱日"),
        QStringLiteral("取扱日付"), QStringLiteral("入出金日"), QStringLiteral("利用日"), QStringLiteral("ご利用日"),
        QStringLiteral("ご利用年月日"), QStringLiteral("勘定日")};
    p[ColumnRole::Text].names = {
        QStringLiteral("摘要"), QStringLiteral("お取引内容"), QStringLiteral("取引内容"), QStringLiteral("内容"),
        QStringLiteral("摘要内容"), QStringLiteral("お取引内容(摘要)"), QStringLiteral("取引名"), QStringLiteral("明細"),
        QStringLiteral("利用店名"), QStringLiteral("ご利用店名"), QStringLiteral("ご利用先"), QStringLiteral("利用先")};
    // The use of a card ("ご利用金額") counts as a withdrawal.
    p[ColumnRole::Out].names = {
        QStringLiteral("お引出し"), QStringLiteral("お引出"), QStringLiteral("引出し"), QStringLiteral("引出"),
        QStringLiteral("お引出し金額"), QStringLiteral("引出額"), QStringLiteral("引出金額"), QStringLiteral("支払金額"),
        QStringLiteral("お支払金額"), QStringLiteral("支払額"), QStringLiteral("出金額"), QStringLiteral("出金"),
        QStringLiteral("出金金額"), QStringLiteral("利用金額"), QStringLiteral("ご利用金額")};
    p[ColumnRole::In].names = {
        QStringLiteral("お預入れ"), QStringLiteral("お預入"), QStringLiteral("預入れ"), QStringLiteral("預入"),
        QStringLiteral("お預入れ金額"), QStringLiteral("預入額"), QStringLiteral("預入金額"), QStringLiteral("預り金額"),
        QStringLiteral("お預り金額"), QStringLiteral("入金額"), QStringLiteral("入金"), QStringLiteral("入金金額")};
    p[ColumnRole::Amount].names = {QStringLiteral("金額"), QStringLiteral("取引金額"), QStringLiteral("入出金額"),
                                   QStringLiteral("お取引金額")};
    p[ColumnRole::Balance].names = {QStringLiteral("残高"), QStringLiteral("差引残高"), QStringLiteral("現在残高"),
                                    QStringLiteral("取引後残高"), QStringLiteral("お取引後残高")};
    return p;
}

QString HeaderKey(QStringView cell)
{
    QString key = FoldForSearch(NarrowStatementText(cell));
    // Spaces go before the unit is cut, so "残高 (円)" and "残高(円)" both become "残高".
    key.remove(u' ');
    // "お引出し(円)" and "残高[円]" name the same columns as without the unit.
    for (const QStringView unit : {QStringView(u"(円)"), QStringView(u"[円]"), QStringView(u"【円】"), QStringView(u"(￥)"),
                                   QStringView(u"(¥)")})
        if (key.endsWith(unit))
            key.chop(unit.size());
    return key;
}

// Gives a map whenever a date column is known, even when no money column was found;
// ColumnMap::usable tells whether rows can be read with it.
std::optional<ColumnMap> FindColumns(const StatementTable& table, const ColumnProfile& profile)
{
    ColumnMap map;
    for (const ColumnRole role : AllRoles)
        if (profile[role].number >= 0)
            map[role] = profile[role].number;

    // A profile made of numbers alone needs no header and must not fail for lack of one, so the
    // search runs only when some role has names and no number. Without a search map.header stays
    // negative.
    bool wantsHeader = false;
    for (const ColumnRole role : AllRoles)
        wantsHeader = wantsHeader || (profile[role].number < 0 && !profile[role].names.isEmpty());
    if (wantsHeader) {
        std::array<QStringList, ColumnRoleCount> keys;
        for (const ColumnRole role : AllRoles)
            for (const QString& name : profile[role].names)
                keys[static_cast<size_t>(role)] << HeaderKey(name);
        const int last = std::min<int>(HeaderSearchRecords, static_cast<int>(table.records.size()));
        for (int r = 0; r < last && map.header < 0; ++r) {
            const QStringList& cells = table.records[static_cast<size_t>(r)].cells;
            std::array<int, ColumnRoleCount> found{-1, -1, -1, -1, -1, -1};
            std::vector<bool> taken(static_cast<size_t>(cells.size()), false);
            QStringList cellKeys;
            for (const QString& cell : cells)
                cellKeys << HeaderKey(cell);
            // Marking the payment summary columns as taken keeps them from all three ways of
            // matching below.
            for (int c = 0; c < cells.size(); ++c)
                taken[static_cast<size_t>(c)] = IsPaymentSummaryColumn(cellKeys[c]);
            // Whole names come before contained words, so an exact header is not lost to a cell
            // further left that merely contains a similar word. Of two cells with names of one
            // role, the left one is used.
            for (int c = 0; c < cells.size(); ++c) {
                if (taken[static_cast<size_t>(c)])
                    continue;
                for (const ColumnRole role : AllRoles) {
                    const size_t i = static_cast<size_t>(role);
                    if (found[i] < 0 && keys[i].contains(cellKeys[c])) {
                        found[i] = c;
                        taken[static_cast<size_t>(c)] = true;
                        break;
                    }
                }
            }
            const size_t date = static_cast<size_t>(ColumnRole::Date);
            std::array<int, 3> split{-1, -1, -1};
            // Must run before FindByWords: "取引日(年)" contains "取引日", so the word search would take
            // the year column alone as the date. A date already found by name or fixed by number
            // makes this unnecessary.
            if (found[date] < 0 && map[ColumnRole::Date] < 0) {
                split = FindSplitDate(cellKeys, taken);
                if (split[0] >= 0) {
                    found[date] = split[0];
                    for (const int c : split)
                        taken[static_cast<size_t>(c)] = true;
                }
            }
            FindByWords(cells, found, taken);
            // Without a fixed date column, a record is the header only if it names a date, which
            // passes over title lines above the table. With a fixed one, any recognised cell will
            // do.
            if (map[ColumnRole::Date] >= 0 ? std::any_of(found.begin(), found.end(), [](int c) { return c >= 0; })
                                           : found[date] >= 0) {
                map.header = r;
                map.dateParts = split;
                // An empty description column ("摘要" of a card statement) gives way to one with text.
                const size_t text = static_cast<size_t>(ColumnRole::Text);
                // Whether column c would be taken as a description on its own. All other columns
                // are marked taken and the word search runs afresh, so the priority of the words
                // still holds: "残高明細" goes to the balance and is refused here.
                const auto describes = [&](int c) {
                    if (keys[text].contains(cellKeys[c]))
                        return true;
                    std::array<int, ColumnRoleCount> alone{-1, -1, -1, -1, -1, -1};
                    std::vector<bool> others(static_cast<size_t>(cells.size()), true);
                    others[static_cast<size_t>(c)] = false;
                    FindByWords(cells, alone, others);
                    return alone[text] == c;
                };
                // If no other describing column has text either, the empty one stays.
                if (found[text] >= 0 && !ColumnHasText(table, r, found[text])) {
                    for (int c = 0; c < cells.size(); ++c) {
                        const bool assigned = std::find(found.begin(), found.end(), c) != found.end();
                        // `split` is checked separately because `found` holds only the year column
                        // of a split date, not the month and day.
                        if (!assigned && !IsPaymentSummaryColumn(cellKeys[c]) && std::find(split.begin(), split.end(), c) == split.end()
                            && describes(c) && ColumnHasText(table, r, c)) {
                            found[text] = c;
                            break;
                        }
                    }
                }
                // Fills only the roles without a fixed number, so the profile's own choice stands
                // even where the header names another column.
                for (const ColumnRole role : AllRoles)
                    if (map[role] < 0)
                        map[role] = found[static_cast<size_t>(role)];
            }
        }
        // The last resort, when no header was found and the profile fixes no date column. The
        // columns are those IsHeaderlessCardLayout has tested, with the shop in column 1, and
        // map.header stays negative.
        if (map.header < 0 && map[ColumnRole::Date] < 0 && IsHeaderlessCardLayout(table)) {
            map[ColumnRole::Date] = 0;
            map[ColumnRole::Text] = 1;
            map[ColumnRole::Out] = 2;
        }
    }
    if (map[ColumnRole::Date] < 0)
        return std::nullopt;
    return map;
}

// Reads a list such as "date=1,text=3,out=4", which gives columns 0, 2 and 3. The result is built
// aside, so `out` is unchanged on failure; on success it keeps its name but loses its header
// names. A role given twice takes the last number.
bool ParseColumnNumbers(const QString& text, ColumnProfile& out, QString& problem)
{
    ColumnProfile p;
    p.name = out.name;
    for (const QString& part : text.split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = part.indexOf(u'=');
        const QString key = part.left(eq).trimmed();
        bool ok = false;
        const int number = eq > 0 ? part.mid(eq + 1).trimmed().toInt(&ok) : 0;
        const ColumnRole* role = std::find_if(std::begin(AllRoles), std::end(AllRoles),
                                              [&](ColumnRole r) { return ColumnRoleKey(r) == key; });
        // The role is checked here before it is dereferenced below. A part without "=" or with
        // nothing before it is refused, while an empty part, as after a trailing comma, has
        // already been skipped.
        if (eq <= 0 || !ok || number < 1 || number > 1000 || role == std::end(AllRoles)) {
            problem = QStringLiteral("列の指定が読めません (date=N,text=N,out=N,in=N,amount=N,balance=N): %1").arg(part);
            return false;
        }
        p[*role].number = number - 1;
    }
    if (p[ColumnRole::Date].number < 0) {
        problem = QStringLiteral("列の指定に date=N がありません: %1").arg(text);
        return false;
    }
    out = p;
    return true;
}

// Fixes the columns of a map by number and leaves the names empty, so FindColumns makes no header
// search with the resulting profile.
ColumnProfile ProfileOfMap(const QString& name, const ColumnMap& map)
{
    ColumnProfile p;
    p.name = name;
    for (const ColumnRole role : AllRoles)
        p[role].number = map[role];
    return p;
}

QString ProfilesFolder(const QString& workFolder)
{
    return workFolder + QStringLiteral("/import/profiles");
}

// The name becomes a file name in the profiles folder, hence no separators, colon, control
// characters or leading dot. Spaces at the ends are refused rather than cut, so the name shown and
// the file's name stay the same.
bool IsValidProfileName(const QString& name)
{
    if (name.isEmpty() || name.size() > 40 || name.startsWith(u'.') || name.trimmed() != name)
        return false;
    for (const QChar c : name)
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}

QStringList ProfileNames(const QString& workFolder)
{
    QStringList names;
    const QDir dir(ProfilesFolder(workFolder));
    // A missing folder gives an empty list. Files whose names ReadProfile would refuse are left
    // out, so each name listed passes its name check.
    for (const QString& file : dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
        const QString name = file.chopped(4);
        if (IsValidProfileName(name))
            names << name;
    }
    return names;
}

namespace {

// Both reading and writing get their path here, so neither touches a file before the name has been
// checked.
QString ProfilePath(const QString& workFolder, const QString& name)
{
    if (!IsValidProfileName(name))
        throw IoError(QStringLiteral("列の設定の名前に使えない文字があります: %1").arg(TextForMessage(name)));
    return ProfilesFolder(workFolder) + u'/' + name + QStringLiteral(".dat");
}

} // namespace

ColumnProfile ReadProfile(const QString& workFolder, const QString& name)
{
    const QString path = ProfilePath(workFolder, name);
    ColumnProfile p;
    p.name = name;
    if (!QFileInfo(path).isFile())
        throw IoError(QStringLiteral("列の設定がありません: %1").arg(name));
    // A value that is a whole number from 1 up is a column, so "[OUT]=4" means column 3; anything
    // else is a list of header names separated by "|". Keys of no role are ignored.
    ReadConfFile(path, [&](QStringView key, QStringView value) {
        for (const ColumnRole role : AllRoles) {
            if (key != ProfileKey(role))
                continue;
            bool number = false;
            const int n = value.trimmed().toInt(&number);
            if (number && n >= 1)
                p[role].number = n - 1;
            else
                p[role].names = value.toString().split(u'|', Qt::SkipEmptyParts);
        }
    });
    return p;
}

// The counterpart of ReadProfile. A number goes before names when a role has both, and a role with
// neither gets no line.
void WriteProfile(const QString& workFolder, const ColumnProfile& profile)
{
    const QString path = ProfilePath(workFolder, profile.name);
    LightStringList lines;
    for (const ColumnRole role : AllRoles) {
        const ColumnSpec& choice = profile[role];
        if (choice.number >= 0)
            lines.Add(ProfileKey(role) + u'=' + QString::number(choice.number + 1));
        else if (!choice.names.isEmpty())
            lines.Add(ProfileKey(role) + u'=' + choice.names.join(u'|'));
    }
    QDir().mkpath(ProfilesFolder(workFolder));
    lines.SaveToFile(path);
}
