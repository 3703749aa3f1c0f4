#pragma once
// The flags the game host's two loops share, private to the host.

// The calling thread is the game thread from now on.
void GameHost_EnterGameThread();
// Sets the finished flag; answers whether it was set already.
bool GameHost_MarkGameThreadFinished();
bool GameHost_IsGameThreadFinished();
// The frame-drawn flag of the current game-thread turn.
void GameHost_ClearFrameDrawn();
bool GameHost_WasFrameDrawn();
