/*
 * A mutex guards the queue only while it is appended to or swapped out; drained tasks run on the
 * caller's thread.
 */
#include "GameThreadTasks.h"

GameThreadTaskList& GameThreadTaskList::Process() {
    static GameThreadTaskList list;
    return list;
}

void GameThreadTaskList::Post(Task task) {
    std::lock_guard lock(mMutex);
    mTasks.push_back(std::move(task));
}

void GameThreadTaskList::Drain() {
    std::vector<Task> taken;
    {
        std::lock_guard lock(mMutex);
        taken.swap(mTasks);
    }
    for (Task& task : taken) {
        task();
    }
}
