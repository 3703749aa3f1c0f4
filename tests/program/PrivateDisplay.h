#pragma once
// An Xvfb of the test's own, on a display number it picks itself, with one screen of
// the size asked: the program's window can be as large as a screen the shared test
// server does not have. The server ends with the thread that started it, so that none
// outlives a test process killed outright or crashed: start it on the case's thread.
#include <string>
#include <sys/types.h>

namespace qztest {

struct ScreenSize {
    int width;
    int height;
};

class PrivateDisplay {
  public:
    // Started; Name() is empty when it could not start.
    PrivateDisplay(int width, int height);
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    // ":N".
    const std::string& Name() const { return mName; }
    // The server's process, which a case may stop to stand for a display that no
    // longer answers.
    pid_t Server() const { return mServer; }

  private:
    pid_t mServer = 0;
    std::string mName;
};

} // namespace qztest
