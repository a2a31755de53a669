#pragma once
#include "designer/qrcode/QrCode.h"

#include <QByteArray>

#include <deque>
#include <map>
#include <memory>
#include <tuple>

class QThreadPool;

namespace tessaly {

// Encodes symbols on worker threads before they are needed: a merge asks for the codes of the
// pages ahead while it draws this one, so the encoder's work runs beside the drawing. Results
// are kept for the last `keep` requests (a two-sided job needs a contact's code twice).
class QrPrefetch {
public:
    explicit QrPrefetch(int keep);
    ~QrPrefetch();  // waits for the encodings under way
    QrPrefetch(const QrPrefetch &) = delete;
    QrPrefetch &operator=(const QrPrefetch &) = delete;

    // Starts encoding these bytes unless they were asked for already.
    void request(const QByteArray &payload, QrLevel level, int maxVersion);
    // What encodeQr gives for them: from a finished encoding, by waiting for one under way, or
    // encoded here when none was started.
    QrFault take(const QByteArray &payload, QrLevel level, int maxVersion, QrModules *out);

private:
    struct Job;
    using Key = std::tuple<QByteArray, int, int>;
    std::shared_ptr<Job> jobFor(const Key &key, bool *created);

    int keep_;
    std::map<Key, std::shared_ptr<Job>> jobs_;
    std::deque<Key> order_;
    std::unique_ptr<QThreadPool> pool_;
};

}  // namespace tessaly
