// The next picture of the folder, read and decoded on a worker thread while the frame before it
// waits for its slot, so that its own frame only copies it. The worker reads the file and makes
// a bitmap; it touches neither the screen nor a window.
#pragma once
#include "../core/engine/FrameGeometry.h"
#include "PictureLoad.h"
#include "../core/engine/PictureKinds.h"

#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace engine {

class PictureAhead {
public:
    // One picture decoded for one way of drawing it.
    struct Job {
        std::wstring path;
        PictureKind kind = PictureKind::None;
        PictureDrawing drawing;
        bool operator==(const Job&) const = default;
    };

    PictureAhead() = default;
    PictureAhead(const PictureAhead&) = delete;
    PictureAhead& operator=(const PictureAhead&) = delete;
    // Cancels what is under way and waits for the worker to end.
    ~PictureAhead();

    // Decode this picture next. Whatever else is under way is cancelled and what was ready for
    // another picture dropped; the same picture asked again changes nothing.
    void Ask(const Job& job);
    // Nothing more to decode: cancels what is under way, waits for it, drops what was ready.
    void Cancel();
    // The picture of this job, as a load on the spot would give it: the one decoded ahead when
    // it is this job and its file has not changed since it was read; otherwise decoded now on
    // the worker and waited for. A load's error is rethrown here. `waited` tells whether the
    // picture was not ready yet.
    Picture Take(const Job& job, bool& waited);

    // A job under way or a picture ready, and a picture ready, for the tests.
    bool Holding() const;
    bool Ready() const;

private:
    // What identifies a file's contents without reading it: a changed, replaced or deleted file
    // is decoded again, so its frame shows or reports what a load at the frame would.
    struct FileStamp {
        bool found = false;
        unsigned long long written = 0, size = 0;
        bool operator==(const FileStamp&) const = default;
    };
    static FileStamp StampOf(const std::wstring& path);
    struct Done {
        Job job;
        FileStamp stamp;
        Picture picture;
        std::exception_ptr error;
    };

    void Queue(const Job& job);  // with mutex_ held
    bool StartWorker();          // with mutex_ held; false when no thread can be had
    void Work();

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<Job> asked_;    // waiting for the worker
    std::optional<Job> current_;  // under way
    std::optional<Done> done_;    // ready
    std::atomic<bool> cancel_{false};
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace engine
