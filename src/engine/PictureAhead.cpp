/*
 * Reads and decodes one picture on a worker thread before it is needed. A job moves from asked_ to
 * current_ to done_, each a single slot guarded by mutex_, with changed_ announcing moves. Ask
 * queues a job and returns; Take hands over its result, waiting if need be; a newer job displaces
 * the older one.
 */
#include "PictureAhead.h"

#include "../ui/Handles.h"

namespace engine {

PictureAhead::~PictureAhead() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        asked_.reset();
        cancel_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

PictureAhead::FileStamp PictureAhead::StampOf(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return {};
    // Joins two 32-bit halves: size high 1, low 5 gives 4294967301.
    return {true,
            (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime,
            (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow};
}

// Called with mutex_ held, so a new worker blocks in Work until the caller lets go.
bool PictureAhead::StartWorker() {
    if (worker_.joinable()) return true;
    try {
        // Counted from before it starts until its function has ended, with the function itself.
        worker_ = std::thread([this, live = ui::LiveMark(ui::HandleKind::Thread)] { Work(); });
        return true;
    } catch (...) {
        return false;  // no thread to be had: frames decode their own pictures
    }
}

// Needs mutex_ held. Worker and Take wait on the same changed_, so all are woken.
void PictureAhead::Queue(const Job& job) {
    asked_ = job;
    done_.reset();
    if (current_ && !(*current_ == job)) cancel_ = true;
    changed_.notify_all();
}

void PictureAhead::Ask(const Job& job) {
    std::lock_guard lock(mutex_);
    // A running job with another queued behind it is already cancelled, so asking for it again
    // must queue it anew.
    if ((done_ && done_->job == job) || (current_ && *current_ == job && !asked_) || (asked_ && *asked_ == job))
        return;
    if (!StartWorker()) return;
    Queue(job);
}

void PictureAhead::Cancel() {
    std::unique_lock lock(mutex_);
    asked_.reset();
    std::optional<Done> dropped = std::move(done_);
    done_.reset();
    if (current_) cancel_ = true;
    // On return no decode is running.
    changed_.wait(lock, [&] { return !current_; });
}

bool PictureAhead::Holding() const {
    std::lock_guard lock(mutex_);
    return asked_ || current_ || done_;
}

// True for a failed decode too; its error comes out in Take.
bool PictureAhead::Ready() const {
    std::lock_guard lock(mutex_);
    return done_.has_value();
}

Picture PictureAhead::Take(const Job& job, bool& waited) {
    waited = false;
    std::unique_lock lock(mutex_);
    if (!StartWorker()) {
        lock.unlock();
        waited = true;
        return LoadPicture(job.path, job.kind, &job.drawing);
    }
    for (;;) {
        if (done_ && done_->job == job) {
            Done done = std::move(*done_);
            done_.reset();
            lock.unlock();
            // A file missing both times gives equal stamps, so its read error is rethrown here.
            if (done.stamp == StampOf(job.path)) {
                if (done.error) std::rethrow_exception(done.error);
                return std::move(done.picture);
            }
            lock.lock();  // the file changed since it was read: read it again
            Queue(job);
        } else if (!(current_ && *current_ == job) && !(asked_ && *asked_ == job)) {
            Queue(job);
        }
        waited = true;
        changed_.wait(lock);
    }
}

void PictureAhead::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return quit_ || asked_; });
        if (quit_) break;
        current_ = std::move(asked_);
        // A moved-from optional still holds a value; left so, the job would run again.
        asked_.reset();
        cancel_ = false;
        const Job job = *current_;
        lock.unlock();
        // Stamped before reading, so a change during the read shows up in Take.
        Done done{job, StampOf(job.path), {}, nullptr};
        try {
            done.picture = DecodePicture(ReadPictureFile(job.path), job.kind, &job.drawing, &cancel_);
        } catch (...) {
            done.error = std::current_exception();
        }
        lock.lock();
        current_.reset();
        if (!cancel_ && !asked_ && !quit_) done_ = std::move(done);
        changed_.notify_all();
    }
}

}  // namespace engine
