/*
 * Keeps the table of texts that give a statement row its category and description: the file is
 * read into a vector, edited there and written back whole. The vector's order is both the file's
 * order and the order of matching, so replacing a rule keeps its place. The edits compare texts in
 * folded form and do not check the rule themselves; ImportRuleRefusal does that for the caller.
 */
#include "import/ImportRules.h"

#include "common/Cp932.h"
#include "common/Fields.h"
#include "common/LightStringList.h"
#include "common/SearchText.h"

#include <QDir>
#include <QFileInfo>

QString ImportRulesPath(const QString& workFolder)
{
    return workFolder + QStringLiteral("/import/取込ルール.dat");
}

std::vector<ImportRule> ReadImportRules(const QString& path)
{
    std::vector<ImportRule> rules;
    if (!QFileInfo(path).isFile())
        return rules;
    LightStringList lines;
    lines.LoadFromFile(path);
    for (int i = 0; i < lines.Count(); ++i) {
        // The last field may lack its comma.
        const QStringList parts = lines[i].split(u',');
        // A missing field reads as empty, and whatever follows the third comma is ignored:
        // "電気,水道光熱費" gives a rule with an empty description.
        const auto part = [&](int n) { return n < parts.size() ? TrimWide(parts[n]) : QString(); };
        const ImportRule rule{part(0), part(1), part(2)};
        if (!rule.contains.isEmpty() && !rule.category.isEmpty())
            rules.push_back(rule);
    }
    return rules;
}

void WriteImportRules(const QString& path, const std::vector<ImportRule>& rules)
{
    LightStringList lines;
    // The length cut follows the cleaning, so characters that are removed do not use up the limit.
    for (const ImportRule& r : rules)
        lines.Add(CleanRecordText(r.contains).left(MaxRecordTextChars) + u','
                  + CleanRecordText(r.category).left(MaxRecordTextChars) + u','
                  + CleanRecordText(r.description).left(MaxRecordTextChars) + u',');
    QDir().mkpath(QFileInfo(path).absolutePath());
    lines.SaveToFile(path);
}

QString ImportRuleRefusal(const ImportRule& rule)
{
    if (rule.contains.trimmed().isEmpty())
        return QStringLiteral("摘要に含まれる文字を入力してください。");
    const QString category = rule.category.trimmed();
    if (category.isEmpty())
        return QStringLiteral("科目を選んでください。");
    if (category == DefaultImportCategory)
        return QStringLiteral("「%1」は規則のない行の科目です。ほかの科目を選んでください。").arg(DefaultImportCategory);
    return {};
}

namespace {

QString RuleKey(const ImportRule& rule)
{
    return FoldForSearch(rule.contains.trimmed());
}

} // namespace

int PutImportRule(std::vector<ImportRule>& rules, const ImportRule& rule)
{
    const QString key = RuleKey(rule);
    for (size_t i = 0; i < rules.size(); ++i) {
        if (RuleKey(rules[i]) == key) {
            rules[i] = rule;
            return static_cast<int>(i);
        }
    }
    rules.push_back(rule);
    return static_cast<int>(rules.size()) - 1;
}

int ReplaceImportRule(std::vector<ImportRule>& rules, int at, const ImportRule& rule)
{
    rules[static_cast<size_t>(at)] = rule;
    const QString key = RuleKey(rule);
    // Goes from the end so that an erase moves only entries already looked at. An erase before the
    // edited rule shifts it down: with at = 2 and the same text at 0, the result is 1.
    for (int i = static_cast<int>(rules.size()) - 1; i >= 0; --i) {
        if (i != at && RuleKey(rules[static_cast<size_t>(i)]) == key) {
            rules.erase(rules.begin() + i);
            if (i < at)
                --at;
        }
    }
    return at;
}

int MatchImportRule(const std::vector<ImportRule>& rules, const QString& description)
{
    // The first hit wins, not the longest: with "電気" before "電気料", the description "電気料 4月" gets
    // the rule for "電気".
    for (size_t i = 0; i < rules.size(); ++i) {
        const FoldedNeedle needle(rules[i].contains);
        if (!needle.isEmpty() && needle.foundIn(description))
            return static_cast<int>(i);
    }
    return -1;
}
