#pragma once
// The running program against the tests' own room server on 127.0.0.1: the server
// started, the program's configuration naming it and a room, the menu open on its
// co-op page over a flat map, and the client enabled with the pointer.
#include "SizedScreen.h"

#include "support/KelstoTestServer.h"

#include <memory>
#include <string>
#include <vector>

namespace qztest {

// Over the flat map (pure green and blue under a black sky), the only light grey is a
// toast's text, and the only pale red its "Server:" before a server message; the edges
// of the scaled glyphs blend, so a shade counts by its hue.
bool IsToastText(Rgb pixel);
bool IsServerPrefix(Rgb pixel);

class CoopProgramHarness : public SizedDisplayHarness {
  protected:
    void TearDown() override;

    // Starts the room server on the clock (which times its joins), then the program with
    // the menu on its co-op page, the server's address and the room filled in.
    void StartWithTheCoopPage(const std::string& room, std::shared_ptr<HostOs::Clock> clock = HostOs::SteadyClock());

    // Presses "Enable" on the co-op page (turning the wheel over the page until it is in
    // view), then closes the menu with Escape so that the game shows whole.
    void EnableTheClient();

    // Opens connections that never join until the server holds as many as it serves.
    void FillTheServer();

    void StopTheProgram();

    std::unique_ptr<KelstoTestServer> mServer;

  private:
    std::vector<int> mIdle;
};

} // namespace qztest
