// Handing a finished document to a print queue of the system's print service (CUPS), so that the
// program learns whether the queue took the job and, if not, why.
#pragma once

#include <QString>
#include <QStringList>

struct QueueJob {
    QString queue;       // empty: the system's default queue
    QString title;       // shown in the queue; a PDF printer names its file after it
    QString media;       // the paper's keyword ("A4", "B5" for JIS B5); empty leaves the queue's own
    int copies = 1;
    QStringList options; // further option names and values in turn, as the print dialog set them
};

struct QueueOutcome {
    int jobId = 0;
    QString queue;   // the queue the job went to (the default's name when none was named)
    QString problem; // empty when the queue took the job
    bool ok() const { return problem.isEmpty(); }
};

// The system's default queue; empty when there is none.
QString DefaultQueueName();

// Sends the document at `documentPath` (a PDF) to the job's queue. A queue that refuses it (not
// accepting jobs, unknown, the service unreachable) gives the reason the print service states.
QueueOutcome SubmitToQueue(const QString& documentPath, const QueueJob& job);

// "印刷できませんでした" with the queue and the print service's reason, for a refused job.
QString QueueRefusedMessage(const QString& queue, const QString& reason);
