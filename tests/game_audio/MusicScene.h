#pragma once
// The audio manager with its six music players, driven tick by tick by the test: the
// host has nothing queued, submitted frames are dropped and each audio task is
// answered at once, as the scheduler does.
#include "core1/audiomgr.h"
#include "core1/music.h"

namespace audiotest {

class MusicScene {
  public:
    MusicScene() {
        const AudioOutputHooks hooks { NothingQueued, Discard, ReplyAtOnce };
        audio_manager_set_output_hooks(&hooks);
        audio_heap_create();
        audio_manager_init();
        music_init_players();
    }
    ~MusicScene() {
        synth_uninstall();
        audio_manager_set_output_hooks(nullptr);
    }
    MusicScene(const MusicScene&) = delete;
    MusicScene& operator=(const MusicScene&) = delete;

  private:
    static uint32_t NothingQueued() { return 0; }
    static int32_t Discard(const int16_t*, uint32_t) { return 0; }
    static void ReplyAtOnce(const void*, const void*, MesgQueue* reply, OSMesg message) {
        osSendMesg(reply, message, OS_MESG_NOBLOCK);
    }
};

} // namespace audiotest
