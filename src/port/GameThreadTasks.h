#pragma once
// Work that any thread queues for the game thread, which runs it at the start of its
// next turn, in the order it was queued.
#include <functional>
#include <mutex>
#include <vector>

class GameThreadTaskList {
  public:
    using Task = std::function<void()>;

    // The process-wide list.
    static GameThreadTaskList& Process();

    void Post(Task task);
    // Takes the whole list (leaving it empty) and runs it outside the lock, so a task
    // may queue another one, which runs at the next drain.
    void Drain();

  private:
    std::mutex mMutex;
    std::vector<Task> mTasks;
};
