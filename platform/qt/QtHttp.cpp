/*
 * Serves HTTP requests through one QNetworkAccessManager per client, and opens local files with
 * the desktop's default handler. RequestOf builds every request with the shared inactivity timeout
 * and a redirect policy. Head blocks in a local event loop until the reply finishes or a timer of
 * the same length aborts it, then returns status and reason or throws. Get returns at once: the
 * body streams through readyRead into the caller's sink with progress, and the finished handler
 * reads what remains, fills the outcome and calls Done. The returned request lets the caller abort
 * the transfer and mark the outcome cancelled.
 */
#include "platform/qt/QtHttp.h"

#include <QDesktopServices>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include "platform/Http.h"

namespace {

QNetworkRequest RequestOf(const std::string& Url) {
    QNetworkRequest R(QUrl(QString::fromStdString(Url)));
    // An inactivity bound: the transfer is aborted when no data moves for this long, however long
    // it runs in all.
    R.setTransferTimeout(HttpTimeoutMs);
    // Redirects are followed, except from HTTPS down to HTTP.
    R.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    return R;
}

// The handle Get returns. Reply is a QPointer, so it turns null once the finished reply has
// deleted itself, and a Cancel after that only sets the flag.
class TQtHttpRequest : public THttpRequest {
public:
    explicit TQtHttpRequest(QNetworkReply* R) : Reply(R) {}
    void Cancel() override {
        // The flag is set before abort, because abort makes the reply finish and the finished
        // handler reads the flag to tell a cancel from a network error.
        Cancelled = true;
        if (Reply) Reply->abort();
    }
    QPointer<QNetworkReply> Reply;
    bool Cancelled = false;
};

class TQtHttpClient : public THttpClient {
public:
    THttpHead Head(const std::string& Url) override {
        QNetworkReply* R = Net.head(RequestOf(Url));
        // A nested loop keeps Head synchronous: it returns only after finished fires, by
        // completion or by the Deadline's abort.
        QEventLoop Loop;
        QObject::connect(R, &QNetworkReply::finished, &Loop, &QEventLoop::quit);
        // A head has no body: the inactivity timeout bounds it in all, so that a server
        // that sends its head a byte at a time is not waited on for ever.
        QTimer Deadline;
        Deadline.setSingleShot(true);
        QObject::connect(&Deadline, &QTimer::timeout, R, &QNetworkReply::abort);
        Deadline.start(HttpTimeoutMs);
        Loop.exec();
        // deleteLater defers deletion to the event loop, so R stays readable for the lines below.
        R->deleteLater();
        const QVariant Status = R->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        // No status means no HTTP response came at all, through a network failure or the
        // deadline's abort, so the reply's error text is thrown.
        if (!Status.isValid()) throw EHttpError(R->errorString().toStdString());
        // A 404, for example, returns {404, reason} without throwing: only a missing status is an
        // error here.
        return {Status.toInt(), R->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().toStdString()};
    }

    std::shared_ptr<THttpRequest> Get(const std::string& Url, std::function<bool(const char*, size_t)> Sink,
                                      std::function<void(int64_t, int64_t)> Progress,
                                      std::function<void(const THttpOutcome&)> Done) override {
        const QUrl U(QString::fromStdString(Url));
        // An unparsable address throws before any reply exists, so Done is never called for it.
        if (!U.isValid()) throw EHttpError("invalid address " + Url);
        QNetworkReply* R = Net.get(RequestOf(Url));
        // Qt holds no more of a body than this while the sink has not taken it: a server
        // that sends faster than the program takes fills no memory.
        R->setReadBufferSize(1 << 20);
        // The handle owns nothing of the reply. The lambdas hold R itself, and Weak lets the
        // finished handler read Cancelled without keeping the handle alive.
        auto Req = std::make_shared<TQtHttpRequest>(R);
        // Out is shared by both handlers: readyRead adds to Received and may set Error, and
        // finished completes it.
        auto Out = std::make_shared<THttpOutcome>();
        std::weak_ptr<TQtHttpRequest> Weak = Req;
        // R is the context object, so both connections end with the reply.
        QObject::connect(R, &QNetworkReply::readyRead, R, [R, Sink, Progress, Out] {
            const QByteArray Piece = R->readAll();
            // readyRead can fire with nothing left to read; an empty piece neither reaches the
            // sink nor reports progress.
            if (Piece.isEmpty()) return;
            // A sink returning false stops the download. The error is noted before the abort, so
            // the finished handler keeps it instead of the abort's error.
            if (!Sink(Piece.constData(), size_t(Piece.size()))) {
                Out->Error = "the file could not be written";
                R->abort();
                return;
            }
            Out->Received += Piece.size();
            const QVariant Len = R->header(QNetworkRequest::ContentLengthHeader);
            // The total is -1 when the server sent no Content-Length, as with chunked transfer.
            Progress(Len.isValid() ? Len.toLongLong() : -1, Out->Received);
        });
        QObject::connect(R, &QNetworkReply::finished, R, [R, Sink, Done, Out, Weak] {
            // A reply aborted by the sink is closed: nothing more to read.
            const QByteArray Rest = R->isOpen() ? R->readAll() : QByteArray();
            // The rest reaches the sink only when no error was noted, so nothing is written after
            // a failed write.
            if (!Rest.isEmpty() && Out->Error.empty()) {
                if (Sink(Rest.constData(), size_t(Rest.size())))
                    Out->Received += Rest.size();
                else
                    Out->Error = "the file could not be written";
            }
            const QVariant Status = R->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // Status is 0 when no response arrived.
            Out->Status = Status.isValid() ? Status.toInt() : 0;
            const QVariant Len = R->header(QNetworkRequest::ContentLengthHeader);
            Out->ContentLength = Len.isValid() ? Len.toLongLong() : -1;
            // When the caller has already released the handle, Cancelled stays false.
            if (auto Q = Weak.lock()) Out->Cancelled = Q->Cancelled;
            // The abort error of a cancel is not reported, and a sink error already noted takes
            // precedence over the network's.
            if (R->error() != QNetworkReply::NoError && Out->Error.empty() && !Out->Cancelled)
                Out->Error = R->errorString().toStdString();
            R->deleteLater();
            Done(*Out);
        });
        return Req;
    }

private:
    QNetworkAccessManager Net;
};

}  // namespace

std::unique_ptr<THttpClient> MakeQtHttpClient() { return std::unique_ptr<THttpClient>(new TQtHttpClient()); }

bool QtOpenDocument(const std::string& Path) {
    // openUrl hands the file URL to the desktop's default application and returns false when none
    // could be started.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(Path)));
}
