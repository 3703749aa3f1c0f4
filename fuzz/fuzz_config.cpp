// The configuration file: any bytes as "quorvane.cfg.json", loaded, read, changed and
// saved.
#include "FuzzSupport.h"

#include "corran/config/Config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qzfuzz::ScratchDir();
    qzfuzz::WriteBytes("quorvane.cfg.json", data, size);
    Corran::Config config("quorvane.cfg.json");
    config.GetInt("Window.Width", 0);
    config.GetString("Game.Main Archive", ".");
    config.SetInt("Window.Height", 240);
    config.Save();
    config.EraseBlock("CVars.gSettings");
    config.SetBlock("Window.Fullscreen", nlohmann::json::object());
    return 0;
}
