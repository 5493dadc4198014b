// Many short strings written one after another into shared blocks instead of a heap block each.
#pragma once

#include <QString>
#include <QStringView>

// Each string handed out is an ordinary QString that shares its block, as a copy shares its text:
// changing one copies it out first, and a block is freed with the last string in it. A year of a
// million lines is thereby read with a few hundred allocations instead of a million.
class StringPacker {
public:
    // Blocks double from a small first one, so that a few strings take little room, up to this many
    // units; a longer string gets a block of its own size.
    static constexpr qsizetype FirstBlockUnits = 128;
    static constexpr qsizetype BlockUnits = 32 * 1024 - 64; // with its header, under malloc's mmap threshold

    // Room to write up to `units` units, valid until the next room() or take().
    char16_t* room(qsizetype units);
    // The first `units` units written into the last room() as a string.
    QString take(qsizetype units);
    QString pack(QStringView text);

private:
    QString::DataPointer m_block; // keeps the block alive while strings are still added to it
    qsizetype m_used = 0;
    qsizetype m_nextBlock = FirstBlockUnits;
};
