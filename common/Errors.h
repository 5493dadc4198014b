// Error types raised by the shared utilities and the ledger; each carries a message for the user.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

class AppError : public std::exception {
public:
    explicit AppError(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// An index outside a list's range.
class EListError : public AppError {
    using AppError::AppError;
};

// A file that cannot be opened, read, encoded or written.
class IoError : public AppError {
    using AppError::AppError;
};

// A text that should hold a number or a date and does not.
class ConvertError : public AppError {
    using AppError::AppError;
};

// A text read from a file as a message quotes it: a long one is cut, so that a 10 MB field does not
// become a 10 MB message, and a control character is shown as its code ("\x00"), since a NUL would
// end the message and a line break would break it.
inline QString TextForMessage(QStringView text)
{
    constexpr qsizetype Keep = 40;
    qsizetype n = text.size();
    if (n > Keep)
        n = text[Keep - 1].isHighSurrogate() ? Keep - 1 : Keep;
    QString shown;
    shown.reserve(n + 1);
    for (const QChar c : text.first(n)) {
        static constexpr char16_t Hex[] = u"0123456789ABCDEF";
        const char16_t u = c.unicode();
        if (u < u' ' || u == 0x7F) {
            shown += QStringView(u"\\x");
            shown += QChar(Hex[u >> 4]);
            shown += QChar(Hex[u & 15]);
        } else {
            shown += c;
        }
    }
    if (n < text.size())
        shown += QChar(u'…');
    return shown;
}
