/*
 * Reads and writes two layout files made of "[key]=value" lines. A reader changes only the fields
 * whose keys it meets, so the caller's values stay for missing lines, and unknown keys are passed
 * over. Both files name their listing columns by the same numbered keys and differ in how many
 * they hold. The writers build all lines in memory, make the folder and then save; only the
 * monthly one turns a failure into false.
 */
#include "app/LayoutFiles.h"

#include "common/ConfFile.h"
#include "common/LightStringList.h"

#include <QDir>
#include <QFileInfo>
#include <exception>

namespace {

// A width that is no whole number (or a negative one, which no grid can take) gives the default.
int WidthOr(QStringView value, int fallback)
{
    // Zero is accepted: " 120 " gives 120 and "0" gives 0, while "-5", "12.5" and an empty value
    // give the fallback.
    bool ok = false;
    const int n = value.trimmed().toInt(&ok);
    return ok && n >= 0 ? n : fallback;
}

// Column 3 gives "[list_colwidths[3]]". Readers and writers share this so that their keys match.
QString ListColKey(int column)
{
    return QStringLiteral("[list_colwidths[%1]]").arg(column);
}

void MakeParentFolder(const QString& path)
{
    // Makes all missing levels and is content with a folder that exists.
    QDir().mkpath(QFileInfo(path).absolutePath());
}

} // namespace

bool ReadDisplayLayout(const QString& path, DisplayLayout& layout)
{
    return ReadConfFile(path, [&layout](QStringView key, QStringView value) {
        if (key == u"[left_panel_width]") {
            layout.leftPanelWidth = WidthOr(value, 100);
        } else if (key == u"[NOTESGRID[1]]") {
            layout.bookGridColumn1 = WidthOr(value, 100);
        } else if (key == u"[NOTESGRID[2]]") {
            layout.bookGridColumn2 = WidthOr(value, 50);
        } else if (key == u"[PageControl2]") {
            layout.leftPagesWidth = WidthOr(value, 255);
        } else {
            for (int c = 0; c < int(layout.listColWidths.size()); ++c) {
                if (key == ListColKey(c)) {
                    // The fallback of 50 replaces the width already in layout; it is not the
                    // column's initial value.
                    layout.listColWidths[size_t(c)] = WidthOr(value, 50);
                    break;
                }
            }
        }
    });
}

void WriteDisplayLayout(const QString& path, const DisplayLayout& layout)
{
    LightStringList lines;
    lines.Add(QStringLiteral("[Version]=1.00"));
    lines.Add(QStringLiteral("[left_panel_width]=%1").arg(layout.leftPanelWidth));
    for (int c = 0; c < int(layout.listColWidths.size()); ++c)
        lines.Add(ListColKey(c) + u'=' + QString::number(layout.listColWidths[size_t(c)]));
    lines.Add(QStringLiteral("[NOTESGRID[1]]=%1").arg(layout.bookGridColumn1));
    lines.Add(QStringLiteral("[NOTESGRID[2]]=%1").arg(layout.bookGridColumn2));
    // Twice, as every display.dat the program has ever written carries it.
    lines.Add(QStringLiteral("[PageControl2]=%1").arg(layout.leftPagesWidth));
    lines.Add(QStringLiteral("[PageControl2]=%1").arg(layout.leftPagesWidth));
    MakeParentFolder(path);
    lines.SaveToFile(path);
}

bool ReadMonthlyLayout(const QString& path, MonthlyLayout& layout)
{
    return ReadConfFile(path, [&layout](QStringView key, QStringView value) {
        // The line of column 15 is the grid's default width, written for the record only.
        for (int c = 0; c < int(layout.colWidths.size()); ++c) {
            if (key == ListColKey(c)) {
                layout.colWidths[size_t(c)] = WidthOr(value, 50);
                break;
            }
        }
    });
}

bool WriteMonthlyLayout(const QString& path, const MonthlyLayout& layout)
{
    LightStringList lines;
    lines.Add(QStringLiteral("[Version]=1.00"));
    for (int c = 0; c < int(layout.colWidths.size()); ++c)
        lines.Add(ListColKey(c) + u'=' + QString::number(layout.colWidths[size_t(c)]));
    // Index 15, one past the last column, so the loop in ReadMonthlyLayout does not match this
    // line.
    lines.Add(ListColKey(int(layout.colWidths.size())) + u'=' + QString::number(layout.defaultWidth));
    try {
        MakeParentFolder(path);
        lines.SaveToFile(path);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
