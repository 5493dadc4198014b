/*
 * Resolves the queue, turns the job into CUPS options and submits the file, blocking until the
 * print service answers. A refusal leaves jobId at 0 and combines the service's error with the
 * queue's own state message, which takes a second request.
 */
#include "print/render/PrintQueue.h"

#include <QFile>
#include <cups/cups.h>
#include <vector>

QString DefaultQueueName()
{
    cups_dest_t* dests = nullptr;
    const int count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    // With no name given, cupsGetDest picks the default entry. It points into dests, so the name
    // is copied out before the list is freed.
    if (cups_dest_t* dest = cupsGetDest(nullptr, nullptr, count, dests))
        name = QString::fromUtf8(dest->name);
    cupsFreeDests(count, dests);
    return name;
}

namespace {

// What the queue itself says of its state ("用紙切れ", a reason given when it was stopped), if anything.
QString QueueStateMessage(const QByteArray& queue)
{
    char uri[HTTP_MAX_URI];
    // The queue name is percent-encoded here, so one with a space or Japanese characters still
    // makes a valid URI.
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     queue.constData());
    ipp_t* request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "printer-state-message");
    // cupsDoRequest frees the request itself; the response is ours to delete. When no answer comes
    // the response is null, the attribute is not found and the message stays empty.
    ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    QString message;
    if (ipp_attribute_t* attribute = ippFindAttribute(response, "printer-state-message", IPP_TAG_TEXT))
        message = QString::fromUtf8(ippGetString(attribute, 0, nullptr)).trimmed();
    ippDelete(response);
    return message;
}

} // namespace

QString QueueRefusedMessage(const QString& queue, const QString& reason)
{
    return QStringLiteral("印刷できませんでした。\nプリンター「%1」: %2").arg(queue, reason);
}

QueueOutcome SubmitToQueue(const QString& documentPath, const QueueJob& job)
{
    QueueOutcome outcome;
    outcome.queue = job.queue.isEmpty() ? DefaultQueueName() : job.queue;
    if (outcome.queue.isEmpty()) {
        outcome.problem = QStringLiteral("印刷できませんでした。\n既定のプリンターがありません。");
        return outcome;
    }
    std::vector<std::pair<QByteArray, QByteArray>> named;
    if (!job.media.isEmpty())
        named.emplace_back("media", job.media.toUtf8());
    // One copy or fewer adds no option, so the queue's own default applies.
    if (job.copies > 1)
        named.emplace_back("copies", QByteArray::number(job.copies));
    // Names and values alternate, so k + 1 must exist: of five entries two pairs are read and the
    // fifth is dropped. As cupsAddOption replaces an option of the same name, a "media" given here
    // wins over job.media.
    for (qsizetype k = 0; k + 1 < job.options.size(); k += 2)
        if (!job.options[k].isEmpty() && !job.options[k + 1].isEmpty())
            named.emplace_back(job.options[k].toUtf8(), job.options[k + 1].toUtf8());
    cups_option_t* options = nullptr;
    int optionCount = 0;
    for (const auto& [name, value] : named)
        optionCount = cupsAddOption(name.constData(), value.constData(), optionCount, &options);

    const QByteArray queue = outcome.queue.toUtf8();
    const QByteArray title = job.title.toUtf8();
    outcome.jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, queue.constData(), QFile::encodeName(documentPath).constData(),
                                   title.constData(), optionCount, options);
    cupsFreeOptions(optionCount, options);
    // cupsPrintFile2 returns 0 on failure. The error text has to be fetched before
    // QueueStateMessage, whose own request would overwrite it.
    if (outcome.jobId <= 0) {
        QString reason = QString::fromUtf8(cupsLastErrorString());
        if (reason.isEmpty())
            reason = QStringLiteral("印刷システムが理由を示しませんでした。");
        const QString state = QueueStateMessage(queue);
        if (!state.isEmpty() && !reason.contains(state))
            reason += QStringLiteral("（%1）").arg(state);
        outcome.problem = QueueRefusedMessage(outcome.queue, reason);
    }
    return outcome;
}
