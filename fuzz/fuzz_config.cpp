// The configuration file: any bytes as "quorvane.cfg.json", loaded, read, changed and
// saved; the first bytes also make a key, set with a longer key beside it (a value and
// names that continue it by a dot), saved and read back.
#include "FuzzSupport.h"

#include "corran/config/Config.h"

#include <algorithm>
#include <string>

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

    const std::string key(reinterpret_cast<const char*>(data), std::min<size_t>(size, 64));
    config.SetInt(key + ".x", 2);
    config.SetInt(key, 1);
    config.SetString("CVars." + key, key);
    config.Save();
    Corran::Config reloaded("quorvane.cfg.json");
    reloaded.GetInt(key, 0);
    reloaded.GetInt(key + ".x", 0);
    reloaded.GetString("CVars." + key, "");
    return 0;
}
