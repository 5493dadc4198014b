// The rule table "取込ルール" of the work folder ("import/取込ルール.dat"): a text a statement's
// description contains gives the category and the description to store.
#pragma once

#include <QString>
#include <vector>

struct ImportRule {
    QString contains;    // found in the statement's description, width and case ignored
    QString category;
    QString description; // stored in place of the statement's description; empty keeps it
};

// The category of a row no rule or pick gives one.
inline const QString DefaultImportCategory = QStringLiteral("未分類");

QString ImportRulesPath(const QString& workFolder);

// Why `rule` cannot be kept: no text to look for, no category, or "未分類", which a row gets without
// any rule. Empty when it can.
QString ImportRuleRefusal(const ImportRule& rule);
// Puts `rule` into `rules` in place of the rule for the same text (width and case ignored, as rules
// match), or after the last; its index. Two rules for one text would leave the later one dead.
int PutImportRule(std::vector<ImportRule>& rules, const ImportRule& rule);
// Rule `at` edited into `rule`; another rule for the same text gives way. The edited rule's index.
int ReplaceImportRule(std::vector<ImportRule>& rules, int at, const ImportRule& rule);

// One rule a line, "contains,category,description," in code page 932. A missing file is no rules; a
// line without a text or a category is passed over. Throws IoError for a file that cannot be read.
std::vector<ImportRule> ReadImportRules(const QString& path);
// Writes the rules whole or not at all; commas and double quotes, which would cut a line, are left out
// of the texts. Throws IoError (also for a character code page 932 cannot hold, naming its line).
void WriteImportRules(const QString& path, const std::vector<ImportRule>& rules);

// The first rule whose text `description` contains, half-width kana, full-width letters and case as
// their ordinary forms; -1 for none.
int MatchImportRule(const std::vector<ImportRule>& rules, const QString& description);
