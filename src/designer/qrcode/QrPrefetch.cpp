#include "designer/qrcode/QrPrefetch.h"

#include <QThreadPool>

#include <condition_variable>
#include <mutex>

namespace tessaly {

// One encoding: queued for a worker, running (on a worker or on the thread that needs it) or
// done. Whoever finds it queued first does it, so a wait never depends on a busy pool.
struct QrPrefetch::Job {
    enum class State { Queued, Running, Done };
    QByteArray payload;
    QrLevel level;
    int maxVersion;
    std::mutex lock;
    std::condition_variable done;
    State state = State::Queued;
    QrFault fault = QrFault::None;
    QrModules modules;

    // Encodes unless someone else has begun; true when this call did it.
    bool run()
    {
        {
            std::lock_guard<std::mutex> g(lock);
            if (state != State::Queued)
                return false;
            state = State::Running;
        }
        QrModules m;
        const QrFault f = encodeQr(payload, level, maxVersion, &m);
        {
            std::lock_guard<std::mutex> g(lock);
            fault = f;
            modules = std::move(m);
            state = State::Done;
        }
        done.notify_all();
        return true;
    }
};

QrPrefetch::QrPrefetch(int keep) : keep_(std::max(1, keep)), pool_(std::make_unique<QThreadPool>())
{
    pool_->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

QrPrefetch::~QrPrefetch()
{
    pool_->clear();
    pool_->waitForDone();
}

std::shared_ptr<QrPrefetch::Job> QrPrefetch::jobFor(const Key &key, bool *created)
{
    *created = false;
    auto found = jobs_.find(key);
    if (found != jobs_.end())
        return found->second;
    auto job = std::make_shared<Job>();
    job->payload = std::get<0>(key);
    job->level = QrLevel(std::get<1>(key));
    job->maxVersion = std::get<2>(key);
    jobs_.emplace(key, job);
    order_.push_back(key);
    // The oldest results go first; one still wanted is encoded again, which costs only time.
    while (int(order_.size()) > keep_) {
        jobs_.erase(order_.front());
        order_.pop_front();
    }
    *created = true;
    return job;
}

void QrPrefetch::request(const QByteArray &payload, QrLevel level, int maxVersion)
{
    bool created = false;
    std::shared_ptr<Job> job = jobFor(Key(payload, int(level), maxVersion), &created);
    if (created)
        pool_->start([job] { job->run(); });
}

QrFault QrPrefetch::take(const QByteArray &payload, QrLevel level, int maxVersion, QrModules *out)
{
    bool created = false;
    std::shared_ptr<Job> job = jobFor(Key(payload, int(level), maxVersion), &created);
    job->run();
    std::unique_lock<std::mutex> g(job->lock);
    job->done.wait(g, [&] { return job->state == Job::State::Done; });
    if (job->fault == QrFault::None)
        *out = job->modules;
    return job->fault;
}

}  // namespace tessaly
