#include "common/StringPacker.h"

#include <algorithm>

char16_t* StringPacker::room(qsizetype units)
{
    // One unit more for the null that ends every QString's text.
    const qsizetype needed = units + 1;
    if (!m_block.d_ptr() || m_block.d_ptr()->constAllocatedCapacity() - m_used < needed) {
        m_block = QString::DataPointer(QTypedArrayData<char16_t>::allocate(std::max(m_nextBlock, needed)));
        Q_CHECK_PTR(m_block.data());
        m_used = 0;
        m_nextBlock = std::min(2 * m_nextBlock, BlockUnits);
    }
    return m_block.data() + m_used;
}

QString StringPacker::take(qsizetype units)
{
    char16_t* text = m_block.data() + m_used;
    text[units] = u'\0';
    m_used += units + 1;
    m_block.d_ptr()->ref();
    return QString(QString::DataPointer(m_block.d_ptr(), text, units));
}

QString StringPacker::pack(QStringView text)
{
    std::copy_n(text.utf16(), text.size(), room(text.size())); // a view's utf16() is only its pointer
    return take(text.size());
}
