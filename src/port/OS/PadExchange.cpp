/*
 * Carries controller state from the deck to the game in three steps: RequestRead sets a flag,
 * Service answers it by filling mBuffer, and CopyPadReads copies that out. The mutex keeps a copy
 * from seeing a half-filled buffer.
 */
#include "PadExchange.h"

#include "corran/Context.h"
#include "corran/controller/controldeck/ControlDeck.h"

#include <cstring>

namespace HostOs {

PadExchange::PadExchange(DeckSource deck) : mDeck(std::move(deck)) {}

void PadExchange::RequestRead() {
    mReadRequested.store(true);
}

bool PadExchange::Service() {
    // Set even when no read is pending, so the first turn already counts as active.
    mServiceActive.store(true);
    if (!mReadRequested.exchange(false)) {
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mPadMutex);
        std::memset(mBuffer, 0, sizeof(mBuffer));
        if (std::shared_ptr<Corran::ControlDeck> deck = mDeck()) {
            deck->WriteToPad(mBuffer);
        }
        mPadsValid = true;
    }
    // Posted after the buffer is filled and the mutex released, so a thread woken by it finds the
    // new read and need not wait for this lock.
    OS_SendEventMesg(OS_EVENT_SI);
    return true;
}

void PadExchange::CopyPadReads(OSContPad* pads) {
    std::lock_guard<std::mutex> lock(mPadMutex);
    if (!mPadsValid) {
        std::memset(pads, 0, sizeof(mBuffer));
        return;
    }
    std::memcpy(pads, mBuffer, sizeof(mBuffer));
}

std::shared_ptr<Corran::ControlDeck> ContextControlDeck() {
    Corran::Context* context = Corran::Context::GetInstance();
    return context == nullptr ? nullptr : context->GetControlDeck();
}

PadExchange& Pads() {
    // Never destroyed, like the other OS services.
    static PadExchange* exchange = new PadExchange(ContextControlDeck);
    return *exchange;
}

} // namespace HostOs
