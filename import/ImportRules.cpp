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
    for (const ImportRule& r : rules)
        lines.Add(CleanRecordText(r.contains).left(MaxRecordTextChars) + u','
                  + CleanRecordText(r.category).left(MaxRecordTextChars) + u','
                  + CleanRecordText(r.description).left(MaxRecordTextChars) + u',');
    QDir().mkpath(QFileInfo(path).absolutePath());
    lines.SaveToFile(path);
}

int MatchImportRule(const std::vector<ImportRule>& rules, const QString& description)
{
    for (size_t i = 0; i < rules.size(); ++i) {
        const FoldedNeedle needle(rules[i].contains);
        if (!needle.isEmpty() && needle.foundIn(description))
            return static_cast<int>(i);
    }
    return -1;
}
