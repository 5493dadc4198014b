// Text matching for searches that ignore width and case: "ｶﾞｽ" finds "ガス", "ＡＢＣ" finds "abc".
#pragma once

#include <QString>
#include <QStringView>

// `text` with the half-width and full-width forms brought to their ordinary width (half-width kana
// with their sound marks become full-width kana, full-width letters, digits and the ideographic space
// become ASCII) and then case-folded. Other characters stay as they are, so that folding a part of a
// text gives a part of the folded text.
QString FoldForSearch(QStringView text);

// A search text folded once, matched against many texts without allocating for each.
class FoldedNeedle {
public:
    explicit FoldedNeedle(QStringView needle);
    bool isEmpty() const { return m_needle.isEmpty(); }
    // True when the folded `text` contains the folded needle (always for an empty needle).
    bool foundIn(QStringView text) const;
    // True when the needle holds a blank or one of 《》, which a match may share with the text around
    // a part of a longer text.
    bool spansMarks() const;

private:
    QString m_needle;
    mutable QString m_buffer;
};
