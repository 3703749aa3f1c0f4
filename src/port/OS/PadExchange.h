#pragma once
// The host side of the controller read behind osContStartReadData and its siblings
// (see OSCont.h). Tests make their own exchange over a deck they own.
#include "OSCont.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Corran {
class ControlDeck;
}

namespace HostOs {

constexpr size_t kPadBufferSize = OS_MAX_CONTROLLERS * sizeof(OSContPad);

class PadExchange {
  public:
    // The deck to read, asked for at each service; may answer empty.
    using DeckSource = std::function<std::shared_ptr<Corran::ControlDeck>()>;

    explicit PadExchange(DeckSource deck);

    void RequestRead();
    // Answers a pending read: zeroes the buffer, lets the deck write it, marks the pads
    // valid and posts OS_EVENT_SI. False when no read was pending.
    bool Service();
    bool IsServiceActive() const { return mServiceActive.load(); }
    void CopyPadReads(OSContPad* pads);

  private:
    DeckSource mDeck;
    std::mutex mPadMutex; // guards the buffer and the valid flag
    OSContPad mBuffer[OS_MAX_CONTROLLERS] = {};
    bool mPadsValid = false;
    std::atomic<bool> mReadRequested { false };
    std::atomic<bool> mServiceActive { false };
};

// The context's controller deck; empty without a context or a deck.
std::shared_ptr<Corran::ControlDeck> ContextControlDeck();

// The exchange behind the plain functions, over the context's deck; lives until the
// process ends.
PadExchange& Pads();

} // namespace HostOs
